/*
 * Parses tab-separated engine-definition lines into typed lists, one per tag, and finds the
 * definition files of a folder. addText splits a text into lines, DispatchElement cuts each line
 * at its tabs, and CreerCollection appends the fields to the list its tag names. Lines with an
 * unknown tag, including empty lines, are dropped without notice.
 */
#include "EngineDefinitions.h"

#include "core/base/TextFile.h"

#include <QDir>

namespace keo {

// Assigning a default object empties all eleven lists, the default engines included.
void EngineDefinitions::clear()
{
    *this = EngineDefinitions();
}

qsizetype EngineDefinitions::count() const
{
    // RechercheParDefaut is left out of the sum.
    return UrlValide.size() + UrlElimine.size() + AppelSimple.size() + AppelThematique.size() +
           AppelAvance.size() + AppelIndirect.size() + RechercheSimple.size() +
           RechercheThematique.size() + RechercheAvance.size() + AvanceComplexe.size();
}

EngineLine EngineDefinitions::DispatchElement(const QString& line)
{
    EngineLine ligne;
    std::size_t field = 0;
    qsizetype from = 0;
    // Fields fill left to right, and the last field reached takes the rest of the line. "[URL
    // VALIDE]\tA\tb" fills fields 0 to 2 and leaves six empty; text after a ninth tab is dropped.
    while (field < ligne.size()) {
        const qsizetype tab = line.indexOf(u'\t', from);
        if (tab < 0) {
            ligne[field] = line.mid(from);
            break;
        }
        ligne[field++] = line.mid(from, tab - from);
        from = tab + 1;
    }
    return ligne;
}

bool EngineDefinitions::CreerCollection(const EngineLine& l)
{
    const QString& tag = l[0];
    // Tags are compared exactly, with case. Every default-engine line is appended here in file
    // order; addText ignores the return value.
    if (tag == QLatin1String("[RECHERCHE PAR DEFAUT]")) {
        RechercheParDefaut.append({l[1], l[2]});
        return false;
    }
    if (tag == QLatin1String("[URL VALIDE]"))
        UrlValide.append({l[1], l[2], l[3]});
    else if (tag == QLatin1String("[URL ELIMINE]"))
        UrlElimine.append({l[1], l[2], l[3]});
    else if (tag == QLatin1String("[APPEL SIMPLE]"))
        AppelSimple.append({l[1], l[2], l[3]});
    else if (tag == QLatin1String("[APPEL THEMATIQUE]"))
        AppelThematique.append({l[1], l[2], l[3]});
    else if (tag == QLatin1String("[APPEL AVANCE]"))
        AppelAvance.append({l[1], l[2], l[3]});
    else if (tag == QLatin1String("[APPEL INDIRECT]"))
        AppelIndirect.append({l[1], l[2], l[3], l[4], l[5], l[6]});
    else if (tag == QLatin1String("[RECHERCHE SIMPLE]"))
        RechercheSimple.append({l[1], l[2], l[3], l[4], l[5], l[6]});
    else if (tag == QLatin1String("[RECHERCHE THEMATIQUE]"))
        RechercheThematique.append({l[1], l[2], l[3], l[4], l[5], l[6]});
    else if (tag == QLatin1String("[RECHERCHE AVANCE]"))
        RechercheAvance.append({l[1], l[2], l[3], l[4], l[5], l[6]});
    else if (tag == QLatin1String("[AVANCE COMPLEXE]"))
        AvanceComplexe.append({l[1], l[2], l[3], l[4], l[5], l[6], l[7], l[8]});
    else
        return false;
    return true;
}

void EngineDefinitions::addText(const QString& text)
{
    for (const QString& line : textfile::splitLines(text))
        CreerCollection(DispatchElement(line));
}

QStringList EngineDefinitions::EngineFiles(const QString& folder)
{
    // Name order, as the folder listing of the other platform gives it.
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    QStringList files;
    for (const QFileInfo& entry : entries) {
        // Only the name prefix is tested, without regard to case; other files of the folder are
        // ignored.
        if (entry.fileName().startsWith(QLatin1String("Moteur_"), Qt::CaseInsensitive))
            files.append(entry.filePath());
    }
    return files;
}

} // namespace keo

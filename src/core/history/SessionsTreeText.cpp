/*
 * Builds the text of each node of the history viewer's sessions tree, and the whole tree as
 * indented lines. TreeText walks sessions, their searches, sites and pages in stored order and
 * calls the per-node functions for each. Those functions add copy counts to bold nodes and, in the
 * administrator mode, durations and visit counts. Bold is decided by local copies, and the direct
 * and local consultation pseudo-engines show their name only.
 */
#include "SessionsTreeText.h"

#include "Histo.h"
#include "SessionRows.h"
#include "listes.h"

namespace keo::sessionstreetext {
namespace {

const QString kConsultationDirecte = QStringLiteral("Consultation directe");
const QString kConsultationLocale = QStringLiteral("Consultation locale");

// Singular for 0 and 1: a count of 1 gives " - 1 copie", and 3 gives " - 3 copies".
QString copies(int count)
{
    return QStringLiteral(" - ") + QString::number(count) + QStringLiteral(" copie") +
           (count >= 2 ? QStringLiteral("s") : QString());
}

QString duree(int seconds)
{
    return QString::number(seconds) + QStringLiteral(" s");
}

QString node(int level, const QString& text, bool marque)
{
    // Two spaces per level: a page, at level 4, starts with eight spaces.
    return QString(2 * level, u' ') + text + (marque ? QStringLiteral(" [marqué]") : QString());
}

} // namespace

QString SessionText(const Session& session)
{
    // The colon and the added space leave two spaces before the start; a session with no start day
    // keeps only this prefix.
    const QString text = QStringLiteral("session : ") + u' ';
    if (session.DebutJour.isEmpty())
        return text;
    return text + ShownSessionStart(session.DebutJour, session.DebutHeure);
}

QString SearchText(const Recherche& recherche, bool modeProf)
{
    QString text = recherche.NomMoteur;
    const bool pseudo =
        recherche.NomMoteur == kConsultationDirecte || recherche.NomMoteur == kConsultationLocale;
    // Direct and local consultations show only the engine name, with no search part and no copy
    // count.
    if (!pseudo) {
        const QString& type = recherche.TypeRech;
        if (type == QStringLiteral("Simple")) {
            text +=
                QStringLiteral(" rech ") + type + QStringLiteral(" - equ : ") + recherche.Equation;
            if (!recherche.Paquet.isEmpty())
                text += QStringLiteral(" - ") + recherche.Paquet;
        } else if (type != QStringLiteral("Appel")) {
            // Any type but Appel shows its type and category, with "***" written as "?"; an Appel
            // shows nothing after the engine name.
            text += QStringLiteral(" rech ") +
                    (type == QStringLiteral("***") ? QStringLiteral("?") : type) + u' ' +
                    recherche.Categorie;
            if (!recherche.Equation.isEmpty())
                text += QStringLiteral(" - equ : ") + recherche.Equation;
            if (!recherche.Paquet.isEmpty())
                text += QStringLiteral(" - ") + recherche.Paquet;
        }
        if (IsSearchBold(recherche))
            text += copies(recherche.NombreCopiesLocales);
    }
    if (modeProf && recherche.DureeVisite != 0)
        text += QStringLiteral(" durée : ") + duree(recherche.DureeVisite);
    return text;
}

QString SiteText(const Site& site, bool modeProf)
{
    QString text = site.NomServeur;
    if (modeProf && site.DureeVisite != 0)
        text += QStringLiteral(" durée : ") + duree(site.DureeVisite);
    return text;
}

QString PageText(const PageVue& page, bool modeProf)
{
    QString text = page.Reste;
    if (IsPageBold(page))
        text += copies(page.NombreCopiesLocales);
    if (modeProf) {
        if (page.NVisites >= 2)
            text +=
                QStringLiteral(" - ") + QString::number(page.NVisites) + QStringLiteral(" visites");
        // Unlike searches and sites, a page's duration is written even when zero; visits are
        // written only from two on.
        text += QStringLiteral(" - durée : ") + duree(page.DureeVisite);
    }
    return text;
}

bool IsSearchBold(const Recherche& recherche)
{
    const bool pseudo =
        recherche.NomMoteur == kConsultationDirecte || recherche.NomMoteur == kConsultationLocale;
    return !pseudo && recherche.CopieLocale;
}

bool IsPageBold(const PageVue& page)
{
    return page.CopieLocale();
}

QStringList TreeText(const Histo& histo, bool modeProf)
{
    QStringList lines{QStringLiteral("Sessions")};
    const QString vides = histo.ListeIndexSessionsVides();
    for (const auto& session : histo.SessionsColl) {
        // Sessions whose number stands in the list of empty sessions are skipped; the list matches
        // whole identifiers, so "3" does not skip session 13.
        if (listes::Present(QString::number(session->Numero), vides))
            continue;
        lines.append(node(1, SessionText(*session), false));
        for (const auto& recherche : session->Searches()) {
            lines.append(node(2, SearchText(*recherche, modeProf), false));
            for (const auto& site : recherche->Sites()) {
                // A deleted site hides its pages too; searches are never skipped.
                if (site->Suppr)
                    continue;
                lines.append(node(3, SiteText(*site, modeProf), site->Marque));
                for (const auto& page : site->Pages()) {
                    if (!page->Suppr)
                        lines.append(node(4, PageText(*page, modeProf), page->Marque()));
                }
            }
        }
    }
    return lines;
}

} // namespace keo::sessionstreetext

/*
 * Sets up and reads the note templates kept in the templates folder. ModeleDefault copies the
 * missing delivered files from the program folder and, when it copied any, rewrites the default
 * description file. Read_Modele takes the "NOM=" line of the configuration section and hands its
 * file name to Read_File_Modele. Read_File_Modele validates a four-line description file and only
 * then stores the template's path, description and file names in the settings, which
 * ReadDescriptionModele later reads back. Every file name is checked so that it cannot lead
 * outside the templates folder.
 */
#include "TemplateConfig.h"

#include "core/base/Dialogs.h"
#include "core/base/ErrorHandler.h"
#include "core/base/KeoError.h"
#include "core/base/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <optional>

namespace keo {
namespace {

const QString kDefaultDescription = QStringLiteral("Modèle par défaut");
const QString kDescriptionKey = QStringLiteral("DESCRIPTION=");
const QString kExtraitKey = QStringLiteral("EXTRAIT=");
const QString kNoteKey = QStringLiteral("NOTE=");
const QString kImageKey = QStringLiteral("IMAGE=");

const QString kDefaultDescriptionFile = QStringLiteral("modele_defaut.txt");
const QString kDefaultExtraitFile = QStringLiteral("extrait_defaut.htm");
const QString kDefaultFragmentFile = QStringLiteral("fragment_defaut.htm");
const QString kDefaultPicture = QStringLiteral("modele_defaut.gif");

// A delivered template file: its name in the program folder and the name it takes in the templates
// folder.
struct DeliveredFile
{
    const char* delivered;
    const char* target;
};

// digest.htm keeps its name; the four others are copied under the "_defaut" names that the
// rewritten description file lists.
const DeliveredFile kDeliveredFiles[] = {
    {"digest.htm", "digest.htm"},          {"modele.txt", "modele_defaut.txt"},
    {"extrait.htm", "extrait_defaut.htm"}, {"fragment.htm", "fragment_defaut.htm"},
    {"modele.gif", "modele_defaut.gif"},
};

// The names come from KEO.ini and from the description files: a name that could leave the
// templates folder is not a file of that folder.
bool isPlainFileName(const QString& name)
{
    // Any "..", even inside a name such as "a..b.htm", is refused, as are both kinds of slash and
    // the empty name.
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') &&
           !name.contains(QStringLiteral(".."));
}

// The text after the key when the line holds it, or nothing.
std::optional<QString> valueAfter(const QString& line, const QString& key)
{
    // The key may appear anywhere in the line and in any case: "Mon extrait=a.htm" gives "a.htm"
    // for "EXTRAIT=".
    const qsizetype at = line.indexOf(key, 0, Qt::CaseInsensitive);
    if (at < 0)
        return std::nullopt;
    return line.mid(at + key.size());
}

} // namespace

TemplateConfig::TemplateConfig(ErrorHandler& errors, Dialogs& dialogs, TemplateChoice templates)
    : m_errors(errors), m_dialogs(dialogs), m_templates(std::move(templates))
{
}

bool TemplateConfig::isTemplateFile(const QString& name) const
{
    // The name check runs first, so no path with a separator ever reaches the file system test.
    return isPlainFileName(name) && QFileInfo(m_templates.folder() + u'/' + name).isFile();
}

void TemplateConfig::ModeleDefault()
{
    Procedure proc(m_errors, "Config", "ModeleDefault");
    const QString folder = m_templates.folder();

    proc.step(1, [&] {
        // errno is cleared so that the error built on failure reflects this mkpath call alone.
        errno = 0;
        if (!QDir().mkpath(folder))
            throw KeoError::fromErrno(errno, folder);
    });

    bool copied = false;
    for (const DeliveredFile& file : kDeliveredFiles) {
        const QString target = folder + u'/' + QLatin1String(file.target);
        const QString source = m_templates.delivered(QLatin1String(file.delivered));
        // A delivered file that is gone leaves its part of the default template missing;
        // the rest is still laid out.
        if (QFileInfo::exists(target) || !QFileInfo(source).isFile())
            continue;
        proc.step(2, [&] {
            QFile from(source);
            errno = 0;
            // A copy made meanwhile by another program starting at the same time is kept.
            if (!from.copy(target) && !QFileInfo(target).isFile())
                throw KeoError::fromFile(from, errno);
            copied = true;
        });
    }
    // When every file was already present, or none was delivered, the description file is left as
    // it is.
    if (!copied)
        return;

    const QString descriptionPath = folder + u'/' + kDefaultDescriptionFile;
    const QStringList lines = textfile::splitLines(textfile::tryRead(descriptionPath).value_or(""));
    // The first line's text is kept and the key added if missing: "Mon modèle" becomes
    // "DESCRIPTION=Mon modèle", and an empty or missing line becomes "DESCRIPTION=Modèle par
    // défaut". Lines two to four are always replaced by the default file names.
    QString first = lines.isEmpty() ? QString() : lines.first().trimmed();
    if (first.isEmpty())
        first = kDefaultDescription;
    if (!first.contains(kDescriptionKey, Qt::CaseInsensitive))
        first.prepend(kDescriptionKey);

    const QString text =
        textfile::joinLines({first, kExtraitKey + kDefaultExtraitFile,
                             kNoteKey + kDefaultFragmentFile, kImageKey + kDefaultPicture});
    proc.step(3, [&] { textfile::writeWhole(descriptionPath, text); });
}

bool TemplateConfig::Read_Modele(const QString& sectionText)
{
    Procedure proc(m_errors, "Config", "Read_Modele");
    const QString nomKey = QStringLiteral("NOM=");
    // Only the first line is used: "nom= perso.txt" selects "perso.txt". The result is true even
    // when Read_File_Modele then rejects the file.
    if (sectionText.startsWith(nomKey, Qt::CaseInsensitive)) {
        const QStringList lines = textfile::splitLines(sectionText);
        Read_File_Modele(lines.first().mid(nomKey.size()).trimmed());
        return true;
    }
    m_dialogs.information(
        QStringLiteral("La description du modèle dans le fichier de configuration est inexacte.") +
        kCrLf +
        QStringLiteral("Le modèle pour les prises de notes est donc le modèle par défaut."));
    return false;
}

bool TemplateConfig::Read_File_Modele(const QString& name)
{
    Procedure proc(m_errors, "Config", "Read_File_Modele", {name});
    // A bad name, an unreadable file or fewer than four lines fail silently; only bad keys or
    // missing files, from here on, show the dialog.
    if (!isPlainFileName(name))
        return false;
    const QString path = m_templates.folder() + u'/' + name;
    const std::optional<QString> text = textfile::tryRead(path);
    if (!text)
        return false;
    QStringList lines = textfile::splitLines(*text);
    if (lines.size() < 4)
        return false;
    for (QString& line : lines)
        line = line.trimmed();

    const auto refuse = [&] {
        m_dialogs.information(
            QStringLiteral("Le modèle précisé est incomplet ou indique des fichiers inexistants") +
            kCrLf + QStringLiteral("dans le sous-répertoire \\modeles\\ de KEO"));
        return false;
    };

    // The lines must come in this fixed order: description, fragment layout, note layout, picture.
    const std::optional<QString> description = valueAfter(lines.at(0), kDescriptionKey);
    if (!description)
        return refuse();
    const std::optional<QString> extrait = valueAfter(lines.at(1), kExtraitKey);
    if (!extrait || !isTemplateFile(*extrait))
        return refuse();
    const std::optional<QString> note = valueAfter(lines.at(2), kNoteKey);
    if (!note || !isTemplateFile(*note))
        return refuse();
    const std::optional<QString> picture = valueAfter(lines.at(3), kImageKey);
    if (!picture)
        return refuse();

    // Settings change only after all four checks pass, so a rejected file leaves the current
    // template untouched.
    AppSettings& settings = m_templates.settings();
    settings.TemplateFile = path;
    settings.TemplateDescription = *description;
    settings.TemplateExtraitFile = *extrait;
    settings.TemplateFragmentFile = *note;
    // A template may go without its preview.
    settings.TemplatePicture = isTemplateFile(*picture) ? *picture : QString();
    return true;
}

QString TemplateConfig::ReadDescriptionModele() const
{
    Procedure proc(m_errors, "FormUsers", "ReadDescriptionModele");
    const QString& file = m_templates.settings().TemplateFile;
    if (file.isEmpty())
        return QString();
    const QStringList lines = textfile::splitLines(textfile::tryRead(file).value_or(QString()));
    // Unlike Read_File_Modele, the key must start the first line, which is not trimmed; the text
    // after the key is returned untrimmed.
    if (lines.isEmpty() || !lines.first().startsWith(kDescriptionKey, Qt::CaseInsensitive))
        return QString();
    return lines.first().mid(kDescriptionKey.size());
}

} // namespace keo

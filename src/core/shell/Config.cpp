/*
 * Reads KEO.ini at start-up into AppSettings. ReadPrivateIniString loads the file and, when it
 * cannot be read, writes a default one first. It then normalises the text to known headers and
 * keys and appends the template and archiving sections when they are missing. GetPrivateIniString
 * sets the defaults and walks the normalised lines, handing each known header to a reader that
 * moves a shared position past the key lines it consumes. Folders go through Read_Path and
 * Nom_de_Dossier, each resolved against the folder read before it. The users folder is created
 * level by level, with a fallback to Users in the program folder.
 */
#include "Config.h"

#include "ConfigSections.h"
#include "core/base/AppSettings.h"
#include "core/base/Dialogs.h"
#include "core/base/ErrorHandler.h"
#include "core/base/ItemReader.h"
#include "core/base/KeoError.h"
#include "core/base/ProgramFolder.h"
#include "core/base/SharedFileLock.h"
#include "core/base/TextFile.h"
#include "core/notes/ModelsView.h"
#include "core/notes/TemplateConfig.h"
#include "core/shell/AccessCode.h"
#include "core/shell/UserSession.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <optional>
#include <sys/stat.h>

namespace keo {
namespace {

using inisections::kFolderKey;

// Items kept whole rather than by key. The two mode items are the lines that come before a folder
// line.
const QStringList kWholeItems{QStringLiteral("VALUE=TRUE"), QStringLiteral("VALUE=FALSE"),
                              inisections::kModeAbsolute, inisections::kModeRelative};

// Keys whose items survive normalisation. Each key includes its "=", matching what keyOf returns.
const QStringList kKeys{QStringLiteral("CODE="),    kFolderKey,
                        QStringLiteral("URL="),     QStringLiteral("MODE="),
                        QStringLiteral("NOM="),     QStringLiteral("MO="),
                        QStringLiteral("SECONDES=")};

const QString kUsersBoxTitle = QStringLiteral("Dossier des utilisateurs");

bool isHeader(const QString& line)
{
    return inisections::kHeaders.contains(line);
}

// The item up to and including its first "=", or empty.
QString keyOf(const QString& item)
{
    // An item with no "=" gets an empty key, which is in neither list, so it is dropped unless it
    // is a whole item.
    const qsizetype eq = item.indexOf(u'=');
    return eq < 0 ? QString() : item.left(eq + 1);
}

// Only recognised headers and keys survive; of two consecutive items with the same key the
// first wins.
QStringList normalise(const QString& content)
{
    QStringList kept;
    QString lastKey;
    ItemReader reader(content);
    while (!reader.atEnd()) {
        const QString item = reader.next().trimmed();
        if (isHeader(item)) {
            // A header repeated straight after itself is kept once.
            if (item != lastKey) {
                kept.append(item);
                lastKey = item;
            }
            continue;
        }
        // Items before the first header are dropped.
        if (kept.isEmpty())
            continue;
        const QString key = keyOf(item);
        if (!kWholeItems.contains(item) && !kKeys.contains(key))
            continue;
        // Compared with the last kept key, so "CODE=a" then "CODE=b" keeps "CODE=a". VALUE=TRUE
        // followed by VALUE=FALSE also keeps only the first, since both have the key "VALUE=". A
        // header in between resets lastKey.
        if (key == lastKey)
            continue;
        kept.append(item);
        lastKey = key;
    }
    return kept;
}

QString lineAt(const QStringList& lines, qsizetype pos)
{
    // An empty line past the end lets each reader treat a missing line like a line with the wrong
    // key.
    return pos < lines.size() ? lines.at(pos) : QString();
}

QString rest(const QString& line, const QString& key)
{
    // Only the key's length is used; callers check the prefix first.
    return line.mid(key.size());
}

// VALUE=TRUE or VALUE=FALSE; anything else, even nothing, means true.
bool readValue(const QStringList& lines, qsizetype& pos)
{
    const QString line = lineAt(lines, pos);
    // Only VALUE=FALSE gives false. The position moves only past a VALUE= line, so any other line
    // is left for the main loop.
    const bool value = !line.startsWith(QLatin1String("VALUE=FALSE"));
    if (line.startsWith(QLatin1String("VALUE=")))
        ++pos;
    return value;
}

// MO= and a whole number of MiB, at least 1; anything else, even nothing, leaves the default.
int readPositive(const QStringList& lines, qsizetype& pos, const QString& key, int byDefault)
{
    const QString line = lineAt(lines, pos);
    if (!line.startsWith(key))
        return byDefault;
    ++pos;
    bool number = false;
    // "MO=0" or "MO=abc" consumes the line but keeps the default; "MO= 12 " gives 12.
    const int value = line.mid(key.size()).trimmed().toInt(&number);
    return number && value > 0 ? value : byDefault;
}

int readMegabytes(const QStringList& lines, qsizetype& pos, int byDefault)
{
    return readPositive(lines, pos, QStringLiteral("MO="), byDefault);
}

// The sections KEO adds at the end of a file that lacks them, each after a blank line.
QStringList missingSections(const QStringList& lines)
{
    // The check is a case-insensitive search over the whole joined text, so the header text found
    // anywhere counts as present.
    const QString text = textfile::joinLines(lines);
    QStringList appended;
    // The leading empty string becomes the blank line before the section when appended to the
    // file.
    if (!text.contains(inisections::kModele, Qt::CaseInsensitive))
        appended << QString() << inisections::kModele << QStringLiteral("NOM=modele_defaut.txt");
    if (!text.contains(inisections::kArchivageSeance, Qt::CaseInsensitive))
        appended << QString() << inisections::kArchivageSeance << QStringLiteral("MODE=NON");
    return appended;
}

} // namespace

Config::Config(ErrorHandler& errors, Dialogs& dialogs, AppSettings& settings,
               ProgramFolder& program, UserSession& session)
    : m_errors(errors), m_dialogs(dialogs), m_settings(settings), m_program(program),
      m_session(session)
{
}

QString Config::iniPath() const
{
    return m_program.file(QStringLiteral("KEO.ini"));
}

bool Config::GetPrivateIniString()
{
    Procedure proc(m_errors, "Config", "GetPrivateIniString");
    AppSettings& s = m_settings;

    // The defaults come first, so every setting the file leaves out keeps its default.
    Init_Default();
    const QString text = ReadPrivateIniString();
    // The text is empty only when nothing could be read, even after a default file was written. No
    // code is asked, and true lets the program go on with the defaults.
    if (text.isEmpty()) {
        m_dialogs.okBox(QStringLiteral("Difficulté rencontré à la lecture du fichier") + kCrLf +
                        QStringLiteral("de configuration KEO.ini."));
        if (m_usersFolderGiven.isEmpty())
            AssurePresenceDuDossier(s.UsersFolder);
        else
            s.UsersFolder = m_usersFolderGiven;
        return true;
    }

    const QStringList lines = textfile::splitLines(text);
    bool passwordMet = false;
    qsizetype pos = 0;
    while (pos < lines.size()) {
        // pos is moved past the header here, so each reader starts at the line after it. Lines
        // that are not a known header are skipped one at a time.
        const QString line = lines.at(pos++);
        if (line == inisections::kSavePathUsers) {
            // Read even when a folder was given, so pos still moves past the section's lines and
            // the base folder still follows the file.
            const QString folder = Read_Path(lines, pos);
            if (!m_usersFolderGiven.isEmpty())
                continue;
            if (!folder.isEmpty())
                s.UsersFolder = folder;
            // An invalid folder gives an empty result, which keeps the previous users folder; that
            // folder is then checked or created.
            AssurePresenceDuDossier(s.UsersFolder);
        } else if (line == inisections::kPubPath) {
            const QString folder = Read_Path(lines, pos);
            if (!folder.isEmpty())
                s.PubFolder = folder;
        } else if (line == inisections::kStartingUrl) {
            Read_Starting_URL(lines, pos);
        } else if (line == inisections::kModele) {
            Read_Modele(lines, pos);
        } else if (line == inisections::kArchivageSeance) {
            Read_ArchivageAuto(lines, pos);
        } else if (line == inisections::kPassword) {
            passwordMet = true;
            // Nothing more is read, created or asked once the person has been refused.
            if (!Read_Password(lines, pos))
                return false;
        } else if (line == inisections::kAccesGestion) {
            Read_AccesGestion(lines, pos);
        } else if (line == inisections::kTraceMode) {
            Read_List_Mode(lines, pos);
        } else if (line == inisections::kSavePage) {
            s.SavePage = Read_Save_page(lines, pos);
        } else if (line == inisections::kReloadPage) {
            s.ReloadPage = Read_Reload_page(lines, pos);
        } else if (line == inisections::kTailleMaxRessource) {
            s.CopyResourceLimit = readMegabytes(lines, pos, AppSettings::kCopyResourceLimitDefault);
        } else if (line == inisections::kTailleMaxCopie) {
            s.CopyLimit = readMegabytes(lines, pos, AppSettings::kCopyLimitDefault);
        } else if (line == inisections::kReserveDisque) {
            s.DiskReserveMiB = readMegabytes(lines, pos, AppSettings::kDiskReserveDefault);
        } else if (line == inisections::kAttenteVerrou) {
            s.LockWaitSeconds = readPositive(lines, pos, QStringLiteral("SECONDES="),
                                             AppSettings::kLockWaitDefault);
        }
    }
    // Applied again after the loop, so the given folder wins even when the file has no
    // users-folder section.
    if (!m_usersFolderGiven.isEmpty())
        s.UsersFolder = m_usersFolderGiven;
    return passwordMet;
}

void Config::Init_Default()
{
    Procedure proc(m_errors, "Config", "Init_Default");
    // The settings are set first because the template choice is built from them.
    setDefaultValues();
    const TemplateChoice templates(m_settings, m_program);
    TemplateConfig(m_errors, m_dialogs, templates).ModeleDefault();
    CopyDeliveredTemplates(m_errors, templates);
}

void Config::setDefaultValues()
{
    AppSettings& s = m_settings;
    s.UsersFolder = m_program.file(QStringLiteral("Users"));
    s.PubFolder = m_program.path();
    s.BaseFolder = m_program.path();
    s.TemplatesFolder = m_program.file(QStringLiteral("modeles"));
    s.StartingURL.clear();
    s.SavePage = true;
    s.ReloadPage = false;
    s.CopyResourceLimit = AppSettings::kCopyResourceLimitDefault;
    s.CopyLimit = AppSettings::kCopyLimitDefault;
    s.DiskReserveMiB = AppSettings::kDiskReserveDefault;
    s.LockWaitSeconds = AppSettings::kLockWaitDefault;
    s.AutoArchive = false;
    s.AdminCode.clear();
    s.TraceModeDefault = QStringLiteral("Intermédiaire");
    s.TraceMode.clear();
    s.TemplateFile.clear();
    s.TemplateDescription = QStringLiteral("Modèle par défaut");
    s.TemplateExtraitFile = QStringLiteral("extrait_defaut.htm");
    s.TemplateFragmentFile = QStringLiteral("fragment_defaut.htm");
    s.TemplatePicture = QStringLiteral("modele_defaut.gif");
    m_session.AdminMode = false;
}

QString Config::ReadPrivateIniString()
{
    Procedure proc(m_errors, "Config", "ReadPrivateIniString");
    const QString path = iniPath();

    std::optional<QString> content = textfile::tryRead(path);
    if (!content) {
        m_dialogs.okBox(QStringLiteral("Difficulté rencontré à la lecture du fichier") + kCrLf +
                        QStringLiteral("de configuration KEO.ini.") + kCrLf + kCrLf +
                        QStringLiteral("Les initialisations seront prises par défaut."));
        // If another program wrote the file in the meantime, that file is kept and read.
        writeDefaultFileQuietly();
        content = textfile::tryRead(path);
        // Nothing at all could be read: the caller goes on with the defaults.
        if (!content)
            return QString();
    }

    // Comment lines and blank lines do not survive normalise, since their keys are in neither
    // list.
    QStringList lines = normalise(*content);
    const QStringList missing = missingSections(lines);
    if (!missing.isEmpty()) {
        // Under the lock and from the file as it is then: two programs starting at once add
        // each section once.
        proc.step(10, [&] {
            const SharedFileLock lock(path);
            // Computed again from the file as it is under the lock, so a section another program
            // has just added is not appended twice.
            const QStringList appended = missingSections(normalise(textfile::read(path)));
            if (!appended.isEmpty())
                textfile::appendLines(path, appended);
        });
        // The in-memory lines get the same sections without the blank separators, which normalise
        // would have dropped anyway.
        for (const QString& line : missing) {
            if (!line.isEmpty())
                lines << line;
        }
    }

    return textfile::joinLines(lines);
}

QStringList Config::defaultFileLines() const
{
    const AppSettings& s = m_settings;
    // The "' CODE=" line under the password header is dropped by normalise, so the default file
    // has the header but no start-up code. The "' MODE=" lines are dropped in the same way and
    // only list the choices.
    return {QStringLiteral("'KEO - fichier de configuration par défaut"),
            QString(),
            inisections::kSavePathUsers,
            inisections::kModeAbsolute,
            kFolderKey + s.UsersFolder,
            QString(),
            inisections::kStartingUrl,
            QStringLiteral("URL=") + s.StartingURL,
            QString(),
            inisections::kModele,
            QStringLiteral("NOM=modele_defaut.txt"),
            QString(),
            inisections::kArchivageSeance,
            QStringLiteral("MODE=NON"),
            QString(),
            inisections::kPassword,
            QStringLiteral("' CODE="),
            QString(),
            inisections::kAccesGestion,
            QStringLiteral("CODE="),
            QString(),
            inisections::kPubPath,
            kFolderKey + s.PubFolder,
            QString(),
            inisections::kTraceMode,
            QStringLiteral("MODE=") + s.TraceModeDefault,
            QStringLiteral("' MODE=Complet"),
            QStringLiteral("' MODE=Intermédiaire"),
            QStringLiteral("' MODE=Minimum")};
}

void Config::Make_ConfigFile()
{
    Procedure proc(m_errors, "Config", "Make_ConfigFile");
    // Overwrites any existing file, unlike writeDefaultFileQuietly.
    proc.step(10, [&] {
        const SharedFileLock lock(iniPath());
        textfile::writeWhole(iniPath(), textfile::joinLines(defaultFileLines()));
    });
}

bool Config::WriteNewConfigFile()
{
    // Resets the settings first, so the file holds the default folders and not values from a file
    // read earlier.
    setDefaultValues();
    return writeDefaultFileQuietly();
}

// At start-up a default file that cannot be written is not reported: the reader goes on.
bool Config::writeDefaultFileQuietly()
{
    Procedure proc(m_errors, "Config", "Make_ConfigFile");
    try {
        const SharedFileLock lock(iniPath());
        // Written meanwhile by another program starting at the same time: it is kept.
        if (textfile::tryRead(iniPath()))
            return true;
        textfile::writeWhole(iniPath(), textfile::joinLines(defaultFileLines()));
        return true;
    } catch (const KeoError&) {
        return false;
    }
}

bool Config::Read_Password(const QStringList& lines, qsizetype& pos)
{
    // No arguments in the label: the call stack goes to the error log, the code must not.
    Procedure proc(m_errors, "Config", "Read_Password");
    const QString line = lineAt(lines, pos);
    // A section without a CODE= line has no start-up code, and access is granted.
    if (!line.startsWith(QLatin1String("CODE=")))
        return true;
    ++pos;
    // A clear code is upper-cased and a hash is kept as it is, which is the form matches expects.
    const QString code = accesscode::normalizeStored(rest(line, QStringLiteral("CODE=")));
    if (code.isEmpty())
        return true;

    QString error;
    // The prompt is prefilled with one space at first and with the last wrong answer afterwards.
    // Only an empty answer ends the loop with a refusal.
    QString previous = QStringLiteral(" ");
    for (;;) {
        const QString answer = m_dialogs.input(
            {kApplicationTitle, error + kCrLf + kCrLf + QStringLiteral("Tapez le code d'accès :"),
             previous});
        if (answer.isEmpty())
            return false;
        if (accesscode::matches(code, answer))
            return true;
        error = QStringLiteral("Code d'accès NON VALIDE !!!");
        m_dialogs.beep();
        previous = answer;
    }
}

void Config::Read_AccesGestion(const QStringList& lines, qsizetype& pos)
{
    Procedure proc(m_errors, "Config", "Read_AccesGestion");
    const QString line = lineAt(lines, pos);
    // With no CODE= line, any administrator code is cleared.
    if (!line.startsWith(QLatin1String("CODE="))) {
        m_settings.AdminCode.clear();
        return;
    }
    ++pos;
    m_settings.AdminCode = accesscode::normalizeStored(rest(line, QStringLiteral("CODE=")));
}

bool Config::Read_Save_page(const QStringList& lines, qsizetype& pos)
{
    Procedure proc(m_errors, "Config", "Read_Save_page");
    return readValue(lines, pos);
}

bool Config::Read_Reload_page(const QStringList& lines, qsizetype& pos)
{
    Procedure proc(m_errors, "Config", "Read_Reload_page");
    return readValue(lines, pos);
}

void Config::Read_Starting_URL(const QStringList& lines, qsizetype& pos)
{
    Procedure proc(m_errors, "Config", "Read_Starting_URL");
    const QString line = lineAt(lines, pos);
    if (!line.startsWith(QLatin1String("URL=")))
        return;
    ++pos;
    m_settings.StartingURL = rest(line, QStringLiteral("URL="));
}

void Config::Read_List_Mode(const QStringList& lines, qsizetype& pos)
{
    Procedure proc(m_errors, "Config", "Read_List_Mode");
    const QString line = lineAt(lines, pos);
    if (!line.startsWith(QLatin1String("MODE=")))
        return;
    ++pos;
    m_settings.TraceModeDefault = rest(line, QStringLiteral("MODE="));
}

void Config::Read_ArchivageAuto(const QStringList& lines, qsizetype& pos)
{
    Procedure proc(m_errors, "Config", "Read_ArchivageAuto");
    const QString line = lineAt(lines, pos);
    if (!line.startsWith(QLatin1String("MODE=")))
        return;
    ++pos;
    // Only exactly "OUI" turns archiving on; the default file writes NON.
    m_settings.AutoArchive = rest(line, QStringLiteral("MODE=")) == QLatin1String("OUI");
}

void Config::Read_Modele(const QStringList& lines, qsizetype& pos)
{
    // The template reader only looks at the section's own lines.
    qsizetype end = pos;
    // The section ends at the next header or at the end of the lines.
    while (end < lines.size() && !isHeader(lines.at(end)))
        ++end;
    const QString section = textfile::joinLines(lines.mid(pos, end - pos));
    // At most one line is consumed. The main loop skips the section's other lines because they are
    // not headers.
    if (TemplateConfig(m_errors, m_dialogs, {m_settings, m_program}).Read_Modele(section) &&
        pos < end)
        ++pos;
}

QString Config::Read_Path(const QStringList& lines, qsizetype& pos)
{
    Procedure proc(m_errors, "Config", "Read_Path");
    const QString mode = lineAt(lines, pos);
    // Without a mode line, nothing is consumed and the result is empty, so the caller keeps its
    // previous folder.
    if (mode != inisections::kModeAbsolute && mode != inisections::kModeRelative)
        return QString();
    ++pos;
    const QString line = lineAt(lines, pos);
    if (!line.startsWith(kFolderKey))
        return QString();
    ++pos;

    QString folder = rest(line, kFolderKey);
    folder.replace(u'\\', u'/');
    // "/opt/keo/" becomes "/opt/keo" here, since Nom_de_Dossier refuses a trailing "/".
    if (folder.endsWith(u'/'))
        folder.chop(1);
    const QString result = Nom_de_Dossier(folder, mode, m_settings.BaseFolder);
    // Each result becomes the base for the next relative folder, so the order of sections in the
    // file matters; an invalid folder empties the base as well.
    m_settings.BaseFolder = result;
    return result;
}

QString Config::Nom_de_Dossier(const QString& folderAsWritten, const QString& modeLine,
                               const QString& baseFolder)
{
    QString folder = folderAsWritten;
    folder.replace(u'\\', u'/');

    // "//" is accepted only at the very start, as in a network folder "//server/share".
    if (folder.indexOf(QLatin1String("//"), 1) >= 0)
        return QString();
    for (const QChar c : {u'"', u'|', u'*', u'?', u'<', u'>'}) {
        if (folder.contains(c))
            return QString();
    }
    if (folder.endsWith(u'/'))
        return QString();

    if (modeLine == inisections::kModeAbsolute) {
        // A ":" at index 2 or later, or any "..", is refused. "C:/x" passes this test but fails
        // the check below that the folder starts with "/".
        if (folder.indexOf(u':', 2) >= 0 || folder.contains(QLatin1String("..")))
            return QString();
        if (folder.startsWith(QLatin1String("//"))) {
            // A network folder is refused if it contains "/." or "./", and is otherwise returned
            // as written.
            if (folder.contains(QLatin1String("/.")) || folder.contains(QLatin1String("./")))
                return QString();
            return folder;
        }
        return folder.startsWith(u'/') ? folder : QString();
    }

    if (modeLine != inisections::kModeRelative)
        return QString();
    if (folder.contains(u':') || folder.contains(QLatin1String("//")))
        return QString();
    // A relative folder must start with "../" or "/".
    if (!folder.startsWith(QLatin1String("../")) && !folder.startsWith(u'/'))
        return QString();
    if (folder.startsWith(u'/') &&
        !(folder.contains(QLatin1String("..")) && folder.contains(QLatin1String("./")) &&
          folder.contains(QLatin1String("/."))))
        return baseFolder + folder;

    // Each "../" removes one trailing component of the base. With base /opt/keo, "../data" gives
    // /opt/data, and "/Users" above gives /opt/keo/Users.
    QString base = baseFolder;
    while (folder.contains(QLatin1String("../")) && base.contains(u'/')) {
        folder = folder.mid(folder.indexOf(QLatin1String("../")) + 3);
        base = base.left(base.lastIndexOf(u'/'));
    }
    // More "../" than the base has levels gives an empty result. With base /opt, "../../x" stops
    // once the base has no "/" left.
    if (folder.contains(QLatin1String("../")))
        return QString();
    return base + u'/' + folder;
}

void Config::AssurePresenceDuDossier(const QString& folder)
{
    Procedure proc(m_errors, "Config", "AssurePresenceDuDossier", {folder});

    // The root is not checked: nothing before the first "/" of a local folder, the server
    // of a network folder.
    const qsizetype rootEnd =
        folder.startsWith(QLatin1String("//")) ? folder.indexOf(u'/', 2) : folder.indexOf(u'/');
    // A folder without "/", or a network folder with only its server, is not checked.
    if (rootEnd < 0)
        return;

    QString current = folder.left(rootEnd);
    const QStringList components = folder.mid(rootEnd + 1).split(u'/', Qt::SkipEmptyParts);
    bool created = false;
    bool failed = false;
    for (const QString& component : components) {
        current += u'/' + component;
        // created is reset on each existing level, so the message appears only when the last level
        // was made.
        if (QFileInfo(current).isDir()) {
            created = false;
            continue;
        }
        // mkdir with mode 0777, which the process umask narrows. The first failure stops the walk.
        if (::mkdir(QFile::encodeName(current).constData(), 0777) != 0) {
            failed = true;
            break;
        }
        created = true;
    }

    if (!failed) {
        if (created)
            m_dialogs.information(QStringLiteral("Le dossier des utilisateurs : ") + folder +
                                      kCrLf + QStringLiteral("a été créé"),
                                  kUsersBoxTitle);
        return;
    }

    MessageALert();
    // After the alert, the users folder becomes Users in the program folder, whether or not that
    // folder already exists.
    const QString fallback = m_program.file(QStringLiteral("Users"));
    m_settings.UsersFolder = fallback;
    if (QFileInfo(fallback).isDir())
        return;
    // A failure is thrown as a KeoError built from errno for the step to handle. The creation
    // message appears only when the step reports success.
    const bool made = proc.step(20, [&] {
        errno = 0;
        if (::mkdir(QFile::encodeName(fallback).constData(), 0777) != 0)
            throw KeoError::fromErrno(errno, fallback);
    });
    if (made)
        m_dialogs.information(QStringLiteral("Le dossier des utilisateurs par défaut : ") +
                                  fallback + kCrLf + QStringLiteral("a été créé"),
                              kUsersBoxTitle);
}

void Config::MessageALert()
{
    Procedure proc(m_errors, "Config", "MessageALert");
    m_dialogs.beep();
    m_dialogs.okBox(
        QStringLiteral("Le disque de sauvegarde des utilisateurs (précisé dans Trace.ini)") +
        kCrLf +
        QStringLiteral("n'existe pas ou n'est pas spécifié. Les traces des utilisateurs seront") +
        kCrLf + QStringLiteral("donc sauvegardées dans le répertoire par défaut :") + kCrLf +
        kCrLf + QStringLiteral("Répertoire_de_l'application\\Users"));
}

} // namespace keo

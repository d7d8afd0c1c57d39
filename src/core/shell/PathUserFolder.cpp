/*
 * Checks whether a folder can be written, lies on a network mount, and can be stored in KEO.ini,
 * and drives the users folder dialog's buttons over a candidate folder. PathUserFolder starts from
 * the current users folder and changes m_folder only after a button's checks pass; a failure shows
 * a warning instead. Ok copies the candidate into the caller's string. When the folder lies on a
 * network mount, read from mountsFile, refusals add a hint about rights.
 */
#include "PathUserFolder.h"

#include "core/base/Dialogs.h"
#include "core/base/TextFile.h"
#include "core/shell/Config.h"
#include "core/shell/ConfigSections.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryFile>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace keo {
namespace {

const QString kSelectionTitle = QStringLiteral("Sélection d'un dossier");

// A mount point of /proc/mounts writes a space, a tab, a new line and a backslash in octal.
QString unescapeMount(const QString& field)
{
    QString out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        // Needs three characters after the backslash. For example "a\040b" becomes "a b", since
        // octal 040 is 32, a space. A backslash without three octal digits after it is copied as
        // it is.
        if (field.at(i) == u'\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out += QChar(code);
                // Skips the three digits; the loop's increment then moves past the last one.
                i += 3;
                continue;
            }
        }
        out += field.at(i);
    }
    return out;
}

bool isUnder(const QString& folder, const QString& root)
{
    // A network file system mounted on "/" would otherwise make every folder count as network.
    if (root == QLatin1String("/"))
        return false;
    // Requires a "/" after the root, so "/mnt" covers "/mnt/usb" but not "/mntx".
    return folder == root || folder.startsWith(root + u'/');
}

bool isNetworkType(const QString& type)
{
    // The "nfs" prefix covers nfs and nfs4.
    return type == QLatin1String("cifs") || type == QLatin1String("smbfs") ||
           type == QLatin1String("smb3") || type.startsWith(QLatin1String("nfs"));
}

QString readMounts(const QString& path)
{
    QFile mounts(path);
    // The mount table announces no size: it is read to its end.
    return mounts.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(mounts.readAll()) : QString();
}

// The folder without a final "/" (the root stays "/").
QString withoutSlash(QString folder)
{
    // For example "/a/b//" becomes "/a/b"; "/" alone is kept as it is.
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
}

} // namespace

bool IsWritableFolder(const QString& folder)
{
    if (!QFileInfo(folder).isDir())
        return false;
    QFile probe(folder + QStringLiteral("/test.tst"));
    // NewOnly fails when test.tst already exists, so someone's file is never truncated.
    if (probe.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        probe.close();
        // A probe that can be created but not removed counts as not writable.
        return probe.remove();
    }
    // Opening failed although no file was in the way, so the folder refuses new files.
    if (!probe.exists())
        return false;
    // Someone's own test.tst: it stays, and another file is tried.
    QTemporaryFile other(folder + QStringLiteral("/test.tst.XXXXXX"));
    // The XXXXXX part gets a unique suffix, and QTemporaryFile removes the file when `other` goes
    // out of scope.
    return other.open();
}

bool IsNetworkFolder(const QString& folder, const QString& mountsText)
{
    const QString path = withoutSlash(QDir::cleanPath(folder));
    // Tested on the path as given, before cleanPath has changed it.
    if (folder.startsWith(QLatin1String("//")))
        return true;
    for (const char* root : {"/mnt", "/media"}) {
        if (isUnder(path, QString::fromLatin1(root)))
            return true;
    }
    for (const QString& line : textfile::splitLines(mountsText)) {
        // /proc/mounts gives device, mount point and type, in that order. Spaces inside a mount
        // point are octal-escaped, so splitting on spaces keeps the fields intact.
        const QStringList fields = line.split(u' ', Qt::SkipEmptyParts);
        if (fields.size() < 3)
            continue;
        if (isNetworkType(fields.at(2)) && isUnder(path, unescapeMount(fields.at(1))))
            return true;
    }
    return false;
}

bool IsNetworkFolder(const QString& folder)
{
    return IsNetworkFolder(folder, readMounts(QStringLiteral("/proc/mounts")));
}

bool IsConfigurableFolder(const QString& folder)
{
    // Only absolute paths are accepted. Commas, line ends and backslashes are refused before the
    // folder is tried as KEO.ini would hold it.
    if (!folder.startsWith(u'/') || folder.contains(u',') || folder.contains(u'\r') ||
        folder.contains(u'\n') || folder.contains(u'\\'))
        return false;
    // The folder is accepted only when Config::Nom_de_Dossier, given it in absolute mode, returns
    // something non-empty.
    return !Config::Nom_de_Dossier(folder, inisections::kModeAbsolute, QString()).isEmpty();
}

PathUserFolder::PathUserFolder(Dialogs& dialogs, const QString& usersFolder)
    : m_dialogs(dialogs), m_folder(usersFolder)
{
}

bool PathUserFolder::reseau(const QString& folder) const
{
    return IsNetworkFolder(folder, readMounts(mountsFile));
}

QString PathUserFolder::droits(const QString& folder) const
{
    if (!reseau(folder))
        return QString();
    return QStringLiteral("Vérifiez que vous avez les droits") + kCrLf +
           QStringLiteral("ou que le dossier n'est pas en lecture seule.");
}

void PathUserFolder::refuserSelection(const QString& chosen, const QString& why)
{
    m_dialogs.warning(QStringLiteral("La sélection est impossible !") + kCrLf + kCrLf +
                          (why.isEmpty() ? droits(chosen) : why),
                      kSelectionTitle);
}

void PathUserFolder::changeFolder(const QString& chosen)
{
    if (chosen.isEmpty())
        return;
    // Trailing slashes are removed first, so m_folder never ends in "/" except for the root.
    const QString folder = withoutSlash(chosen);
    // The KEO.ini check comes first, so that its own message is shown rather than the rights hint.
    if (!IsConfigurableFolder(folder)) {
        refuserSelection(folder, QStringLiteral("Ce chemin ne peut pas être écrit dans le fichier "
                                                "de configuration KEO.ini."));
        return;
    }
    if (!IsWritableFolder(folder)) {
        refuserSelection(folder);
        return;
    }
    m_folder = folder;
}

void PathUserFolder::addSubfolder(const QString& name)
{
    if (name.isEmpty())
        return;
    // With m_folder "/" and name "x", the path is "/x" rather than "//x".
    const QString path = (m_folder.endsWith(u'/') ? m_folder : m_folder + u'/') + name;
    // A name with "/" or equal to "." or ".." is refused, so the new folder is always exactly one
    // level below m_folder.
    const bool plainName = !name.contains(u'/') && name != QLatin1String(".") &&
                           name != QLatin1String("..") && IsConfigurableFolder(path);
    if (plainName && QFileInfo::exists(path)) {
        m_dialogs.warning(QStringLiteral("Impossible ...") + kCrLf +
                              QStringLiteral("Ce dossier existe déjà à ce niveau."),
                          QStringLiteral("Création d'un dossier"));
        return;
    }
    // mkdir requests 0777, and the process umask narrows it. A refused name takes the same path as
    // a failed mkdir.
    if (!plainName || ::mkdir(QFile::encodeName(path).constData(), 0777) != 0) {
        m_dialogs.warning(QStringLiteral("La création est impossible !") + kCrLf + kCrLf +
                              droits(path),
                          QStringLiteral("Création d'un sous-dossier"));
        return;
    }
    m_folder = path;
}

void PathUserFolder::removeLastFolder()
{
    const QString folder = m_folder;
    // Read once, so the emptiness test and the removal judge the same entry.
    const QFileInfo info(folder);
    // A link is neither followed nor taken for the folder it leads to.
    if (!info.isSymLink() && info.isDir() &&
        !QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System |
                              QDir::NoDotAndDotDot)) {
        m_dialogs.warning(QStringLiteral("Impossible...") + kCrLf +
                              QStringLiteral("Car il contient des fichier(s)/dossier(s)"),
                          QStringLiteral("Suppression d'un dossier"));
        return;
    }
    // slash > 0 refuses the root and any folder directly under it: "/data" has its slash at 0.
    const qsizetype slash = folder.lastIndexOf(u'/');
    const bool removed =
        !info.isSymLink() && slash > 0 && ::rmdir(QFile::encodeName(folder).constData()) == 0;
    if (!removed) {
        m_dialogs.warning(QStringLiteral("La suppression est impossible !") + kCrLf + kCrLf +
                              droits(folder),
                          QStringLiteral("Suppression d'un sous-dossier"));
        return;
    }
    // The parent becomes the candidate: "/home/k/x" leaves "/home/k".
    m_folder = folder.left(slash);
}

bool PathUserFolder::Ok(QString& usersFolder)
{
    // An unchanged folder is accepted without checks.
    if (m_folder == usersFolder)
        return true;
    // Checked again, because the folder may have changed on disk since it was chosen.
    if (!IsConfigurableFolder(m_folder) || !IsWritableFolder(m_folder)) {
        refuserSelection(m_folder);
        return false;
    }
    usersFolder = m_folder;
    return true;
}

} // namespace keo

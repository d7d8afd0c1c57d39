/*
 * Answers whether some desktop application opens a file by reading the freedesktop files directly.
 * The file's MIME type, its aliases and all its ancestors form a list of kinds. Every .desktop
 * file under the applications folders is scanned for a MimeType entry naming one of them. Failing
 * that, the mimeapps.list files of the config and applications folders are searched for a default
 * or added association whose .desktop file exists.
 */
#include "DesktopApplications.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMimeDatabase>
#include <QStandardPaths>
#include <QStringList>

namespace keo {

namespace {

// The kinds a file of this type also is: an application for plain text opens a CSV file.
QStringList kindsOf(const QString& filePath)
{
    const QMimeType type = QMimeDatabase().mimeTypeForFile(filePath);
    QStringList kinds{type.name()};
    kinds += type.aliases();
    kinds += type.allAncestors();
    return kinds;
}

QStringList applicationFolders()
{
    return QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
}

// Whether the entry of the .desktop file says it opens one of the kinds, and is not hidden.
bool opensOneOf(const QString& desktopFile, const QStringList& kinds)
{
    QFile file(desktopFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    bool inEntry = false;
    bool hidden = false;
    bool opens = false;
    while (!file.atEnd()) {
        // Lines are trimmed, so indented keys and a trailing carriage return still match.
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(u'[')) {
            // Only keys in the [Desktop Entry] group count; any other group switches them off
            // until the next [Desktop Entry] header.
            inEntry = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inEntry)
            continue;
        if (line == QLatin1String("Hidden=true"))
            hidden = true;
        if (line.startsWith(QLatin1String("MimeType="))) {
            // Nine characters skip "MimeType=". "text/plain;text/csv;" splits into two kinds, and
            // the trailing semicolon drops out.
            const QStringList types = line.mid(9).split(u';', Qt::SkipEmptyParts);
            for (const QString& kind : kinds)
                opens = opens || types.contains(kind);
        }
    }
    // Hidden=true anywhere in the entry wins, even when it comes after the MimeType line.
    return opens && !hidden;
}

bool desktopFileExists(const QString& id)
{
    for (const QString& folder : applicationFolders())
        if (QFile::exists(folder + u'/' + id))
            return true;
    return false;
}

// The applications that mimeapps.list gives or adds for one of the kinds.
bool listedIn(const QString& path, const QStringList& kinds)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    bool inGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(u'[')) {
            inGroup = line == QLatin1String("[Default Applications]") ||
                      line == QLatin1String("[Added Associations]");
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // The key before '=' must be one of the kinds. The ids after it are tried in order, and
        // the first whose file exists answers.
        if (!inGroup || equals < 0 || !kinds.contains(line.left(equals).trimmed()))
            continue;
        for (const QString& id : line.mid(equals + 1).split(u';', Qt::SkipEmptyParts))
            if (desktopFileExists(id.trimmed()))
                return true;
    }
    return false;
}

bool associated(const QStringList& kinds)
{
    QStringList folders = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    folders += applicationFolders();
    for (const QString& folder : folders)
        if (listedIn(folder + QStringLiteral("/mimeapps.list"), kinds))
            return true;
    return false;
}

} // namespace

bool DesktopApplications::canOpen(const QString& filePath)
{
    const QStringList kinds = kindsOf(filePath);
    for (const QString& folder : applicationFolders()) {
        QDirIterator entries(folder, {QStringLiteral("*.desktop")}, QDir::Files,
                             QDirIterator::Subdirectories);
        while (entries.hasNext())
            if (opensOneOf(entries.next(), kinds))
                return true;
    }
    // Reached only when no .desktop file declares a kind. An association can still name an
    // application whose own entry lacks the type.
    return associated(kinds);
}

} // namespace keo

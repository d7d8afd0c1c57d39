/*
 * Decides which resources a page's local copy may include, by scheme and, for files, by folder.
 * http, https and data resources always pass, whatever the page; a file passes only when the page
 * is itself a local file and the file lies below that page's folder.
 */
#include "CopyOrigin.h"

#include <QDir>
#include <QFileInfo>

namespace keo {

bool InPageFolder(const QUrl& page, const QUrl& file)
{
    if (!page.isLocalFile() || !file.isLocalFile())
        return false;
    const QString folder = QFileInfo(page.toLocalFile()).absolutePath();
    const QString path = QDir::cleanPath(QFileInfo(file.toLocalFile()).absoluteFilePath());
    // The added "/" keeps a sibling folder sharing the prefix, such as "/pages2" next to "/pages",
    // and the folder itself from matching.
    return path.startsWith(QDir::cleanPath(folder) + u'/');
}

bool CopyMayHold(const QUrl& page, const QUrl& resource)
{
    if (!resource.isValid())
        return false;
    // Lowered so that "HTTP" and "http" are treated alike.
    const QString scheme = resource.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
        scheme == QLatin1String("data"))
        return true;
    return scheme == QLatin1String("file") && InPageFolder(page, resource);
}

} // namespace keo

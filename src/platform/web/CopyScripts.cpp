/*
 * Tells whether a URL is a file inside the copies folder, and turns the page's scripts off for
 * such a file and on for any other.
 */
#include "CopyScripts.h"

#include <QDir>
#include <QFileInfo>
#include <QWebEnginePage>
#include <QWebEngineSettings>

namespace keo {

bool CopyScripts::isCopy(const QUrl& url, const QString& copiesFolder)
{
    if (!url.isLocalFile() || copiesFolder.isEmpty())
        return false;
    const QString folder = QDir::cleanPath(QFileInfo(copiesFolder).absoluteFilePath());
    const QString file = QDir::cleanPath(QFileInfo(url.toLocalFile()).absoluteFilePath());
    // The added slash keeps a sibling folder such as copies2 out, and the folder itself is no
    // copy.
    return file.startsWith(folder + u'/');
}

void CopyScripts::before(QWebEnginePage* page, const QUrl& url, const QString& copiesFolder)
{
    if (page)
        page->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled,
                                       !isCopy(url, copiesFolder));
}

} // namespace keo

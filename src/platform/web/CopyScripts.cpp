#include "CopyScripts.h"

#include <QDir>
#include <QFileInfo>
#include <QWebEnginePage>
#include <QWebEngineSettings>

namespace keo {

bool CopyScripts::estCopie(const QUrl& url, const QString& copiesFolder)
{
    if (!url.isLocalFile() || copiesFolder.isEmpty())
        return false;
    const QString folder = QDir::cleanPath(QFileInfo(copiesFolder).absoluteFilePath());
    const QString file = QDir::cleanPath(QFileInfo(url.toLocalFile()).absoluteFilePath());
    return file.startsWith(folder + u'/');
}

void CopyScripts::avant(QWebEnginePage* page, const QUrl& url, const QString& copiesFolder)
{
    if (page)
        page->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled,
                                       !estCopie(url, copiesFolder));
}

} // namespace keo

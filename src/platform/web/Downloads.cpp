#include "Downloads.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QWebEngineDownloadRequest>

namespace keo {

Downloads& Downloads::instance()
{
    static Downloads* downloads = new Downloads(QCoreApplication::instance());
    return *downloads;
}

QString Downloads::folder() const
{
    if (!m_folder.isEmpty())
        return m_folder;
    return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
}

void Downloads::setFolder(const QString& folder)
{
    m_folder = folder;
}

void Downloads::accept(QWebEngineDownloadRequest* request)
{
    const QString target = folder();
    if (!target.isEmpty() && QDir().mkpath(target))
        request->setDownloadDirectory(target);
    request->accept();
    Q_EMIT started(request);
}

} // namespace keo

/*
 * Holds the one download handler, created on first use and parented to the application. accept
 * refuses a request when no folder is set, when the download is not wanted or when the folder
 * cannot be made. Otherwise it places the file under a free name and records its path as under way
 * until the download finishes. It then announces the download and, when a reserve is set, watches
 * disk space. wanted asks the page that owns the URL who started the download. place avoids the
 * names of downloads still running. watchSpace cancels a download that would eat into the reserve
 * and marks the request with the reserve's size.
 */
#include "Downloads.h"

#include "BrowserPage.h"
#include "core/capture/DownloadName.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QWebEngineDownloadRequest>

namespace keo {

namespace {

// The name of the property set on a request cancelled for the reserve; stoppedForReserve reads it
// back as 0 when it is unset.
const char* const kStoppedForReserve = "keoStoppedForReserve";

} // namespace

Downloads& Downloads::instance()
{
    static Downloads* downloads = new Downloads(QCoreApplication::instance());
    return *downloads;
}

QString Downloads::folder() const
{
    return m_folder;
}

void Downloads::setFolder(const QString& folder)
{
    m_folder = folder;
}

void Downloads::setQuestion(Question question)
{
    m_question = std::move(question);
}

void Downloads::accept(QWebEngineDownloadRequest* request)
{
    // The page's suggested name comes first; the engine's name is used only when the suggestion is
    // empty.
    const QString suggested = request->suggestedFileName().isEmpty() ? request->downloadFileName()
                                                                     : request->suggestedFileName();
    const QString name = DownloadName::safe(suggested);
    // The order matters: the pupil is asked only when a folder is set, and the folder is created
    // only for a wanted file.
    if (m_folder.isEmpty() || !wanted(request, name) || !QDir().mkpath(m_folder)) {
        request->cancel();
        return;
    }
    const QString path = place(request, name);
    request->accept();
    m_underWay.insert(path);
    connect(request, &QWebEngineDownloadRequest::isFinishedChanged, this,
            [this, path] { m_underWay.remove(path); });
    Q_EMIT started(request);
    watchSpace(request);
}

void Downloads::setReserve(const DiskReserve& reserve)
{
    m_reserve = reserve;
}

qint64 Downloads::stoppedForReserve(const QWebEngineDownloadRequest* request)
{
    return request->property(kStoppedForReserve).toLongLong();
}

// A file whose size is known stops before it starts when it would not fit; one of unknown
// size, as soon as the disk comes down to the reserve.
void Downloads::watchSpace(QWebEngineDownloadRequest* request)
{
    if (!m_reserve)
        return;
    const auto check = [request, reserve = *m_reserve] {
        if (request->isFinished())
            return;
        const qint64 total = request->totalBytes();
        // With 10 MB in total and 4 received, 6 MB must fit; when the total is unknown, 0 is asked
        // for.
        const qint64 rest = total > 0 ? total - request->receivedBytes() : 0;
        if (reserve.allows(request->downloadDirectory(), rest))
            return;
        request->setProperty(kStoppedForReserve, reserve.megabytes());
        request->cancel();
    };
    connect(request, &QWebEngineDownloadRequest::receivedBytesChanged, this, check);
    connect(request, &QWebEngineDownloadRequest::totalBytesChanged, this, check);
    // Run once at once, so a file whose size is already known and too big stops before any byte
    // arrives.
    check();
}

bool Downloads::wanted(QWebEngineDownloadRequest* request, const QString& name)
{
    BrowserPage* page = BrowserPage::downloadingPage(request->url());
    // A URL that no page owns is refused.
    if (!page)
        return false;
    switch (page->downloadOrigin(request->url())) {
    case BrowserPage::DownloadOrigin::Pupil:
        return true;
    case BrowserPage::DownloadOrigin::Refused:
        return false;
    case BrowserPage::DownloadOrigin::Page:
        break;
    }
    const QUrl site = page->url();
    return m_question &&
           m_question(name, site.host().isEmpty() ? site.toDisplayString() : site.host());
}

// Never over a file of the folder, nor over one still on its way.
QString Downloads::place(QWebEngineDownloadRequest* request, const QString& name)
{
    QSet<QString> taken;
    for (const QString& path : m_underWay)
        if (QFileInfo(path).absolutePath() == QDir(m_folder).absolutePath())
            taken.insert(QFileInfo(path).fileName());
    const QString free = DownloadName::free(m_folder, name, taken);
    request->setDownloadDirectory(m_folder);
    request->setDownloadFileName(free);
    return QDir(m_folder).filePath(free);
}

} // namespace keo

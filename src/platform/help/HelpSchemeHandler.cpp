/*
 * Serves each help request from the compiled help file named in its address. The address is
 * decoded and checked against the allowed files, and the archive is opened afresh for this one
 * request. The request then gets a redirect to the book's home page, or the page's bytes with a
 * MIME type taken from its suffix.
 */
#include "HelpSchemeHandler.h"

#include "ChmArchive.h"
#include "HelpScheme.h"
#include "core/help/HelpAddress.h"
#include "core/help/HelpBook.h"

#include <QBuffer>
#include <QHash>
#include <QWebEngineUrlRequestJob>

namespace keo {

QByteArray HelpSchemeHandler::mimeTypeOf(const QString& page)
{
    static const QHash<QString, QByteArray> types = {
        {"htm", "text/html"},   {"html", "text/html"},     {"css", "text/css"},
        {"png", "image/png"},   {"gif", "image/gif"},      {"jpg", "image/jpeg"},
        {"jpeg", "image/jpeg"}, {"svg", "image/svg+xml"},  {"ico", "image/x-icon"},
        {"txt", "text/plain"},  {"js", "text/javascript"},
    };
    // This is the text after the last dot, lowered: "Images/Logo.PNG" gives "png". A name without
    // a dot gives the whole name, which falls to the octet-stream default.
    const QString suffix = page.section(u'.', -1).toLower();
    return types.value(suffix, QByteArrayLiteral("application/octet-stream"));
}

void HelpSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job)
{
    const auto address = servedHelpAddress(job->requestUrl());
    if (!address || !helpFileAllowed(address->file)) {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    const auto archive = ChmArchive::open(address->file);
    if (!archive) {
        job->fail(QWebEngineUrlRequestJob::RequestFailed);
        return;
    }
    // An empty page or a bare slash stands for the file itself. The redirect keeps the kind of
    // address the request came in with.
    if (address->page.isEmpty() || address->page == QLatin1String("/")) {
        const HelpBook book(*archive);
        if (book.homePage().isEmpty())
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        else
            job->redirect(job->requestUrl().scheme() == kHelpWindowScheme
                              ? helpWindowUrl(address->file, book.homePage())
                              : helpUrl(address->file, book.homePage()));
        return;
    }
    const auto data = archive->read(address->page);
    if (!data) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    // The buffer is parented to the job, so it is freed with it.
    auto* buffer = new QBuffer(job);
    buffer->setData(*data);
    job->reply(mimeTypeOf(address->page), buffer);
}

} // namespace keo

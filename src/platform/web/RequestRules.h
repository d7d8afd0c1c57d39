#pragma once

#include <QWebEngineUrlRequestInterceptor>

namespace keo {

// What KEO's web views may load: only local files while KEO works offline, and a page read
// from the disk (a replayed copy) only the files of its own folder and below, so that a
// saved page cannot read the pupil's other files.
class RequestRules : public QWebEngineUrlRequestInterceptor
{
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

    static bool isLocal(const QUrl& url);
    // A file that a page read from the disk asks for, when it is not the page itself.
    static bool allowedFromLocalPage(const QUrl& page, const QUrl& requested);
};

} // namespace keo

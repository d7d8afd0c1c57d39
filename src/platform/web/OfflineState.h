#pragma once

#include <QWebEngineUrlRequestInterceptor>

namespace keo {

// The program-wide connection state: while offline, KEO's web views load local files only.
void SetGlobalOffline(bool offline);
bool IsWorkingOffLine();

// Refuses every request other than local files while KEO works offline.
class OfflineInterceptor : public QWebEngineUrlRequestInterceptor
{
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;
    static bool allowedOffline(const QUrl& url);
};

} // namespace keo

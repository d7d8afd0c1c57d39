#include "OfflineState.h"

#include <atomic>

namespace keo {

namespace {
// Read from the web engine's network thread.
std::atomic<bool> g_offline{false};
} // namespace

void SetGlobalOffline(bool offline)
{
    g_offline = offline;
}

bool IsWorkingOffLine()
{
    return g_offline;
}

bool OfflineInterceptor::allowedOffline(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("file") || scheme == QLatin1String("qrc") ||
           scheme == QLatin1String("data") || scheme == QLatin1String("blob") ||
           scheme == QLatin1String("about");
}

void OfflineInterceptor::interceptRequest(QWebEngineUrlRequestInfo& info)
{
    if (g_offline && !allowedOffline(info.requestUrl()))
        info.block(true);
}

} // namespace keo

/*
 * Decides, for each request of KEO's web views, whether to block it. Offline, anything that is not
 * of a local scheme is blocked. Otherwise, a file that a page read from disk loads is blocked when
 * InPageFolder refuses it.
 */
#include "RequestRules.h"

#include "OfflineState.h"
#include "core/capture/CopyOrigin.h"

namespace keo {

bool RequestRules::isLocal(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    // The scheme is compared lower-cased; none of these goes to the network.
    return scheme == QLatin1String("file") || scheme == QLatin1String("qrc") ||
           scheme == QLatin1String("data") || scheme == QLatin1String("blob") ||
           scheme == QLatin1String("about") || scheme == QLatin1String("ms-its");
}

bool RequestRules::allowedFromLocalPage(const QUrl& page, const QUrl& requested)
{
    return InPageFolder(page, requested);
}

void RequestRules::interceptRequest(QWebEngineUrlRequestInfo& info)
{
    const QUrl requested = info.requestUrl();
    if (IsWorkingOffLine() && !isLocal(requested)) {
        info.block(true);
        return;
    }
    // Opening a file in a window is the pupil's choice; what a local page loads is not.
    const QUrl page = info.firstPartyUrl();
    // Main-frame loads and a page asking for its own file are never blocked by the folder rule;
    // the rule only applies when both the page and the request are local files.
    if (info.resourceType() != QWebEngineUrlRequestInfo::ResourceTypeMainFrame &&
        requested.isLocalFile() && page.isLocalFile() && requested != page &&
        !allowedFromLocalPage(page, requested))
        info.block(true);
}

} // namespace keo

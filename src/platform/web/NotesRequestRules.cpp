/*
 * Applies a notes page's load rules to each of its requests. While offline, anything that is not
 * local is blocked. Otherwise the local files a local page may load are limited to what
 * RequestRules allows.
 */
#include "NotesRequestRules.h"

#include "RequestRules.h"

namespace keo {

void NotesRequestRules::interceptRequest(QWebEngineUrlRequestInfo& info)
{
    const QUrl requested = info.requestUrl();
    if (m_offline && !RequestRules::isLocal(requested)) {
        info.block(true);
        return;
    }
    const QUrl page = info.firstPartyUrl();
    // Main-frame loads and a page requesting its own address are not checked. Only the other local
    // resources of a local page are.
    if (info.resourceType() != QWebEngineUrlRequestInfo::ResourceTypeMainFrame &&
        requested.isLocalFile() && page.isLocalFile() && requested != page &&
        !RequestRules::allowedFromLocalPage(page, requested))
        info.block(true);
}

} // namespace keo

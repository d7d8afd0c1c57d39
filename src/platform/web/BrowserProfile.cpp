/*
 * Builds the one web engine profile of the browser windows on the first call, and returns the same
 * pointer on every later call. The profile keeps its HTTP cache in memory and passes requests
 * through RequestRules. It also carries two scripts that run at document creation in BrowserPage's
 * script world. Download requests go to handleDownload: a save-page request goes back to the
 * BrowserPage that asked, or is cancelled when its page is of another class, and every other
 * request goes to Downloads.
 */
#include "BrowserProfile.h"

#include "BrowserPage.h"
#include "Downloads.h"
#include "KeoScript.h"
#include "RequestRules.h"
#include "platform/help/HelpScheme.h"

#include <QCoreApplication>
#include <QFile>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

// Q_INIT_RESOURCE must be called outside any namespace, hence this function before keo.
static void initWebResources()
{
    Q_INIT_RESOURCE(web);
}

namespace keo {

namespace {

QWebEngineScript documentWatchScript()
{
    // Only this script is wrapped for the web channel; the links guard below runs on its own.
    return keoScript(QStringLiteral("keo-document-watch"),
                     withWebChannel(resourceText(QStringLiteral(":/keo/web/document-watch.js"))),
                     BrowserPage::kScriptWorld, QWebEngineScript::DocumentCreation, true);
}

void handleDownload(QWebEngineDownloadRequest* request)
{
    // A save-page request never reaches Downloads, whatever its page.
    if (request->isSavePageDownload()) {
        if (auto* page = qobject_cast<BrowserPage*>(request->page()))
            page->takeSaveDownload(request);
        else
            request->cancel();
        return;
    }
    Downloads::instance().accept(request);
}

QWebEngineScript fileLinksGuardScript()
{
    return keoScript(QStringLiteral("keo-file-links-guard"),
                     resourceText(QStringLiteral(":/keo/web/file-links-guard.js")),
                     BrowserPage::kScriptWorld, QWebEngineScript::DocumentCreation, true);
}

} // namespace

QWebEngineProfile* BrowserProfile()
{
    // Parented to the application object, so the profile lives as long as the application does.
    static QWebEngineProfile* profile = nullptr;
    if (profile)
        return profile;
    // The resources are loaded before the two scripts read their text from them.
    initWebResources();
    profile = new QWebEngineProfile(QCoreApplication::instance());
    profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile->setUrlRequestInterceptor(new RequestRules(profile));
    profile->scripts()->insert(documentWatchScript());
    profile->scripts()->insert(fileLinksGuardScript());
    // The note-taking window's help pane shows KEO's help pages.
    installHelpScheme(profile);
    QWebEngineSettings* settings = profile->settings();
    // A copy replayed from the disk loads its images; the request rules keep it to its folder.
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    // The profile is the connection's context, so the handler stays connected as long as the
    // profile lives.
    QObject::connect(profile, &QWebEngineProfile::downloadRequested, profile, &handleDownload);
    return profile;
}

} // namespace keo

/*
 * Keeps the help window's pages to help addresses. One shared profile, built on first use, blocks
 * every request outside the help schemes, data and about, and turns off scripts, plugins and
 * access from local content to files and remote addresses. Each HelpPage follows inside addresses
 * and signals a clicked outside link. A request for a new window gets a throwaway page that passes
 * its first navigation back to the owner as a signal and then deletes itself.
 */
#include "HelpPage.h"

#include "HelpScheme.h"
#include "core/help/HelpAddress.h"

#include <QCoreApplication>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>

namespace keo {

namespace {

// The help is read offline: nothing but help pages and what they hold.
class HelpRequests : public QWebEngineUrlRequestInterceptor
{
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        const QString scheme = info.requestUrl().scheme().toLower();
        // Comparison is on the lowered scheme. Anything else, web addresses included, is blocked
        // for every page of this profile.
        if (scheme != kHelpScheme && scheme != kHelpWindowScheme &&
            scheme != QLatin1String("data") && scheme != QLatin1String("about"))
            info.block(true);
    }
};

// The page a help link opens in a "new window" lives only to hand its address over.
class NewWindowCatcher : public QWebEnginePage
{
public:
    NewWindowCatcher(HelpPage* owner) : QWebEnginePage(HelpPage::profile(), owner), m_owner(owner)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override
    {
        if (HelpPage::followedInside(url))
            Q_EMIT m_owner->helpLinkInNewWindow(url);
        else
            Q_EMIT m_owner->outsideLinkClicked(url);
        // deleteLater, because the engine is still inside this call. Returning false means the
        // catcher never loads anything.
        deleteLater();
        return false;
    }

private:
    HelpPage* m_owner;
};

} // namespace

QWebEngineProfile* HelpPage::profile()
{
    // Built once and parented to the application, so it lives until the program ends; later calls
    // return the same object.
    static QWebEngineProfile* profile = nullptr;
    if (profile)
        return profile;
    profile = new QWebEngineProfile(QCoreApplication::instance());
    profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    // The interceptor is parented to the profile, which deletes it.
    profile->setUrlRequestInterceptor(new HelpRequests(profile));
    installHelpScheme(profile);
    QWebEngineSettings* settings = profile->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    return profile;
}

HelpPage::HelpPage(QObject* parent) : QWebEnginePage(profile(), parent) {}

bool HelpPage::followedInside(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == kHelpScheme || scheme == kHelpWindowScheme ||
           scheme == QLatin1String("about") || scheme == QLatin1String("data");
}

bool HelpPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    if (followedInside(url))
        return true;
    // A frame or a redirection to the outside is simply not followed; a click is offered.
    if (isMainFrame && type == NavigationTypeLinkClicked)
        Q_EMIT outsideLinkClicked(url);
    // Outside addresses are never loaded here; the window decides what to do with the signal.
    return false;
}

QWebEnginePage* HelpPage::createWindow(WebWindowType)
{
    return new NewWindowCatcher(this);
}

} // namespace keo

/*
 * Ties each notes page to the shared notes profile and to its own NotesRequestRules interceptor,
 * which holds the offline flag. Every navigation passes through the virtual allowsNavigation,
 * which subclasses narrow. Main-frame navigations it lets through are signalled. Calls into the
 * notes script are wrapped so that a missing script or an exception gives undefined.
 */
#include "NotesPage.h"

#include "NotesProfile.h"
#include "NotesRequestRules.h"

#include <QPointer>

namespace keo {

NotesPage::NotesPage(QObject* parent)
    : QWebEnginePage(NotesProfile(), parent), m_rules(new NotesRequestRules(this))
{
    setUrlRequestInterceptor(m_rules);
}

NotesPage::~NotesPage()
{
    // Detached here, before QObject's destructor deletes the children, m_rules among them, so the
    // engine is not left holding a deleted interceptor.
    setUrlRequestInterceptor(nullptr);
}

void NotesPage::setOffline(bool offline)
{
    m_rules->setOffline(offline);
}

bool NotesPage::offline() const
{
    return m_rules->offline();
}

void NotesPage::callNotes(const QString& expression, std::function<void(const QVariant&)> done)
{
    // A page whose script is not there yet, or that throws, answers nothing useful.
    const QString guarded = QStringLiteral("(function(){try{return window.keoNotes?(") +
                            expression +
                            QStringLiteral("):undefined;}catch(e){return undefined;}})()");
    // The result can arrive after the page is deleted. The QPointer then turns the callback into a
    // no-op.
    QPointer<NotesPage> self(this);
    runJavaScript(guarded, kScriptWorld, [self, done](const QVariant& result) {
        if (self && done)
            done(result);
    });
}

bool NotesPage::allowsNavigation(const QUrl&, bool) const
{
    return true;
}

bool NotesPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame)
{
    // A refused navigation, in a frame or the main frame, emits nothing.
    if (!allowsNavigation(url, isMainFrame))
        return false;
    if (isMainFrame)
        Q_EMIT navigationAccepted(url);
    return true;
}

QWebEnginePage* NotesPage::createWindow(WebWindowType)
{
    // Returning no page means a request for a new window, from a link or a script, opens nothing.
    return nullptr;
}

void NotesPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                         const QString&)
{
    // The script errors of a replayed page are not the pupil's concern.
}

} // namespace keo

/*
 * Gives a browser window the input a pupil's mouse and keyboard would, and runs scripts in its
 * page. centreElement runs a script through evalue that finds the element, scrolls it into view
 * and returns a point, adding the frame's offset when the element sits in a named frame. clique
 * and survole then send Qt test mouse events at that point. evalue blocks by running the event
 * loop with attends until the page's script callback has fired or the time is up.
 */
#include "PageDriver.h"

#include "NavigationFixture.h"
#include "platform/web/BrowserPage.h"
#include "platform/web/BrowserWindow.h"

#include <QLineEdit>
#include <QTest>
#include <QWebEngineView>
#include <memory>

namespace keo::test {

namespace {

// The view's focus proxy, when it has one, is the widget that takes input for the rendered page;
// without one the events go to the view itself.
QWidget* cible(BrowserWindow* window)
{
    QWidget* proxy = window->view()->focusProxy();
    return proxy ? proxy : window->view();
}

} // namespace

namespace {

// result and done are shared with the callback, so one that fires after a timeout writes into
// storage it owns rather than into this finished call. On timeout an invalid QVariant is returned.
QVariant evalueDans(BrowserWindow* window, const QString& script, quint32 world, int timeoutMs)
{
    auto result = std::make_shared<QVariant>();
    auto done = std::make_shared<bool>(false);
    window->page()->runJavaScript(script, world, [result, done](const QVariant& value) {
        *result = value;
        *done = true;
    });
    attends([done] { return *done; }, timeoutMs);
    return *result;
}

} // namespace

QVariant evalue(BrowserWindow* window, const QString& script, int timeoutMs)
{
    return evalueDans(window, script, QWebEngineScript::MainWorld, timeoutMs);
}

QVariant evalueMondeKeo(BrowserWindow* window, const QString& script, int timeoutMs)
{
    return evalueDans(window, script, BrowserPage::kScriptWorld, timeoutMs);
}

// x is at most 8 pixels in from the element's left edge, so a long link is pressed near its start:
// for left 100 and width 200, x = 108. y is the vertical middle. Quotes in the selector are
// escaped before it is embedded in the script.
QPoint centreElement(BrowserWindow* window, const QString& selector, const QString& frame)
{
    const QString script =
        QStringLiteral(
            "(function(){var doc=document,dx=0,dy=0;var f=%1;"
            "if(f){var el=document.querySelector('frame[name=\"'+f+'\"],iframe[name=\"'+f+'\"]');"
            "if(!el)return null;var r=el.getBoundingClientRect();dx=r.left;dy=r.top;"
            "doc=el.contentDocument;}"
            "var e=doc.querySelector(%2);if(!e)return null;e.scrollIntoView({block:'center'});"
            "var b=e.getBoundingClientRect();return "
            "[dx+b.left+Math.min(b.width/2,8),dy+b.top+b.height/2];})()")
            .arg(frame.isEmpty() ? QStringLiteral("''") : u'\'' + frame + u'\'',
                 u'\'' + QString(selector).replace(u'\'', QStringLiteral("\\'")) + u'\'');
    const QVariantList point = evalue(window, script).toList();
    // The script returns null when the frame or the element is missing, which gives a list of the
    // wrong size.
    if (point.size() != 2)
        return {-1, -1};
    // The coordinates are truncated to whole pixels.
    return {int(point.at(0).toDouble()), int(point.at(1).toDouble())};
}

bool clique(BrowserWindow* window, const QString& selector, const QString& frame)
{
    const QPoint at = centreElement(window, selector, frame);
    if (at.x() < 0)
        return false;
    QWidget* target = cible(window);
    // At a person's pace: the page sees the pointer arrive, then the button go down and up.
    QTest::mouseMove(target, at);
    // A condition that never holds makes attends simply run the events for the time: 100 ms after
    // the move, then 50 ms after the press.
    attends([] { return false; }, 100);
    QTest::mousePress(target, Qt::LeftButton, {}, at);
    attends([] { return false; }, 50);
    QTest::mouseRelease(target, Qt::LeftButton, {}, at);
    return true;
}

bool survole(BrowserWindow* window, const QString& selector, const QString& frame)
{
    const QPoint at = centreElement(window, selector, frame);
    if (at.x() < 0)
        return false;
    QWidget* target = cible(window);
    // A move from one pixel below first, so the page sees the pointer arrive even when it already
    // rests on the point.
    QTest::mouseMove(target, at + QPoint(0, 1));
    QTest::mouseMove(target, at);
    return true;
}

void tapeAdresse(BrowserWindow* window, const QString& address)
{
    QLineEdit* field = window->addressField();
    field->setFocus();
    // Selecting everything makes the typed text replace the old address instead of being inserted
    // into it.
    field->selectAll();
    QTest::keyClicks(field, address);
    QTest::keyClick(field, Qt::Key_Return);
}

} // namespace keo::test

#pragma once

#include <QPoint>
#include <QString>
#include <QVariant>

namespace keo {
class BrowserWindow;
}

namespace keo::test {

// Runs a script in the page's main world and waits for its value.
QVariant evalue(BrowserWindow* window, const QString& script, int timeoutMs = 10000);
// The same in KEO's own script world, which runs also where the page's scripts do not.
QVariant evalueMondeKeo(BrowserWindow* window, const QString& script, int timeoutMs = 10000);

// The centre of the element, in the view's coordinates; `frame` names the frame of a frameset
// that holds it, empty for the page itself. (-1, -1) when it is not there.
QPoint centreElement(BrowserWindow* window, const QString& selector,
                     const QString& frame = QString());

// Real input on the view, as the pupil's mouse gives it.
bool clique(BrowserWindow* window, const QString& selector, const QString& frame = QString());
bool survole(BrowserWindow* window, const QString& selector, const QString& frame = QString());
// Types the address in the window's address field and presses Enter.
void tapeAdresse(BrowserWindow* window, const QString& address);

} // namespace keo::test

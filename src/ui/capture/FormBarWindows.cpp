#include "FormBar.h"
#include "WebSinkCtl.h"
#include "core/capture/WindowPlacement.h"
#include "core/history/Analyse_URL.h"
#include "core/history/TypedAddress.h"
#include "platform/web/BrowserWindow.h"
#include "ui/history/FormHistorique.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <functional>
#include <vector>

// Where the bar's browser windows and its history window open, and what a new window is given.
namespace keo {

namespace {

// Whether the window manager has framed the window: its frame is known only then.
bool framed(const QWidget& window)
{
    return window.frameGeometry() != window.geometry();
}

// What the window manager adds around a window, as one of KEO's framed windows shows it, a
// browser window first; none before any.
QMargins frameMargins(const std::map<int, std::unique_ptr<WebSinkCtl>>& windows)
{
    std::vector<const QWidget*> shown;
    for (const auto& [number, sink] : windows) {
        const BrowserWindow* window = sink->GetIExplHandle();
        if (window && window->isVisible())
            shown.push_back(window);
    }
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            shown.push_back(window);
    }
    for (const QWidget* window : shown) {
        if (!framed(*window))
            continue;
        const QRect frame = window->frameGeometry();
        const QRect inner = window->geometry();
        return {inner.left() - frame.left(), inner.top() - frame.top(),
                frame.right() - inner.right(), frame.bottom() - inner.bottom()};
    }
    return {};
}

void placeFrame(QWidget& window, const QRect& frame, const QMargins& margins)
{
    window.resize(frame.size().shrunkBy(margins));
    window.move(frame.topLeft());
}

// Runs `then` once, as soon as the window manager has framed the window.
class FramedWatch final : public QObject
{
public:
    FramedWatch(QWidget* window, std::function<void()> then)
        : QObject(window), m_window(window), m_then(std::move(then))
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::WindowActivate:
            if (framed(*m_window)) {
                m_window->removeEventFilter(this);
                // Not from inside the window's own event.
                QTimer::singleShot(0, m_window, m_then);
                deleteLater();
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    QWidget* m_window;
    std::function<void()> m_then;
};

} // namespace

WindowPlacement FormBar::placement() const
{
    const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    return WindowPlacement(shown ? shown->availableGeometry() : QRect(),
                           isVisible() ? frameGeometry() : QRect());
}

void FormBar::prepareWindow(WebSinkCtl* sink)
{
    BrowserWindow* window = sink->GetIExplHandle();
    if (!window)
        return;
    AnalyseURL& engines = m_engines;
    window->setTypedAddress(
        [&engines](const QString& typed) { return TypedAddress(typed, engines.definitions()); });
    placeWindow(sink, false);
}

void FormBar::placeWindow(WebSinkCtl* sink, bool onlyIfOverflowing)
{
    BrowserWindow* window = sink->GetIExplHandle();
    if (!window)
        return;
    const WindowPlacement screenPlaces = placement();
    if (onlyIfOverflowing && !framed(*window)) {
        // Its frame, known only once the window manager has framed it, may take it past the
        // screen's edge: it is placed again then.
        new FramedWatch(window, [bar = QPointer<FormBar>(this), number = sink->Index()] {
            if (bar && bar->windowSink(number))
                bar->placeWindow(bar->windowSink(number), true);
        });
        return;
    }
    if (onlyIfOverflowing && screenPlaces.freeArea().contains(window->frameGeometry()))
        return;
    const QMargins margins = frameMargins(m_windows);
    const QSize size = screenPlaces.browserWindowSize(window->size().grownBy(margins));
    placeFrame(*window, screenPlaces.browserWindow(sink->Index(), size), margins);
}

BrowserWindow* FormBar::activeWindow() const
{
    for (const auto& [number, sink] : m_windows) {
        BrowserWindow* window = sink->GetIExplHandle();
        if (window && window->isVisible() && window->isActiveWindow())
            return window;
    }
    WebSinkCtl* current = windowSink(m_currentWindow);
    BrowserWindow* window = current ? current->GetIExplHandle() : nullptr;
    return window && window->isVisible() ? window : nullptr;
}

void FormBar::placeHistorique()
{
    QRect toolbar;
    if (const BrowserWindow* active = activeWindow())
        toolbar = QRect(active->toolbar()->mapToGlobal(QPoint(0, 0)), active->toolbar()->size());
    const QMargins margins = frameMargins(m_windows);
    const QRect frame =
        placement().historyWindow(FormHistorique::kTaille.grownBy(margins), toolbar);
    placeFrame(*m_historique, frame, margins);
}

} // namespace keo

#include "FormBar.h"
#include "WebSinkCtl.h"
#include "core/capture/WindowPlacement.h"
#include "core/history/Analyse_URL.h"
#include "core/history/TypedAddress.h"
#include "platform/web/BrowserWindow.h"
#include "ui/history/FormHistorique.h"

#include <QGuiApplication>
#include <QScreen>
#include <QToolBar>

// Where the bar's browser windows and its history window open, and what a new window is given.
namespace keo {

namespace {

// What the window manager adds around a window, as an open window shows it; none before any.
QMargins frameMargins(const std::map<int, std::unique_ptr<WebSinkCtl>>& fenetres)
{
    for (const auto& [number, sink] : fenetres) {
        const BrowserWindow* window = sink->GetIExplHandle();
        if (window && window->isVisible()) {
            const QRect frame = window->frameGeometry();
            const QRect inner = window->geometry();
            return {inner.left() - frame.left(), inner.top() - frame.top(),
                    frame.right() - inner.right(), frame.bottom() - inner.bottom()};
        }
    }
    return {};
}

void placeFrame(QWidget& window, const QRect& cadre, const QMargins& marges)
{
    window.resize(cadre.size().shrunkBy(marges));
    window.move(cadre.topLeft());
}

} // namespace

WindowPlacement FormBar::placement() const
{
    const QScreen* ecran = screen() ? screen() : QGuiApplication::primaryScreen();
    return WindowPlacement(ecran ? ecran->availableGeometry() : QRect(),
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
    const WindowPlacement ecran = placement();
    // The first window's frame is known once it is shown.
    if (onlyIfOverflowing && ecran.zoneLibre().contains(window->frameGeometry()))
        return;
    const QMargins marges = frameMargins(m_windows);
    const QRect cadre = ecran.browserWindow(sink->Index(), window->size().grownBy(marges));
    placeFrame(*window, cadre, marges);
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
    QRect barreOutils;
    if (const BrowserWindow* active = activeWindow())
        barreOutils =
            QRect(active->toolbar()->mapToGlobal(QPoint(0, 0)), active->toolbar()->size());
    const QMargins marges = frameMargins(m_windows);
    const QRect cadre =
        placement().historyWindow(FormHistorique::kTaille.grownBy(marges), barreOutils);
    placeFrame(*m_historique, cadre, marges);
}

} // namespace keo

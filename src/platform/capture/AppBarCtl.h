#pragma once

#include "core/capture/AppBarGeometry.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTimer>

class QWidget;

namespace keo {

// Docks the window that holds it against an edge of the primary screen as a desktop
// application bar: frameless, above the other windows, out of the task bar, its strip
// reserved from the window manager (X11 struts) while it does not hide itself.
//
// The holder answers GetAppBarHeight and GetAppBarWidth through a direct connection: the
// thickness is passed by reference, and the window's current height (top, bottom) or width
// (left, right) stands when nobody changes it.
//
// There is no system registry of auto-hide bars here: one table in the program keeps which
// bar hides on which edge, so that two KEO bars never hide on the same one. A refusal is not
// reported here: refresh() and initBar() return false and EdgeTaken is raised with the
// error's number, source and description, for the holder to hand to the error handler.
class AppBarCtl : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool AutoHide READ AutoHide WRITE setAutoHide)
    Q_PROPERTY(bool FormTracking READ FormTracking WRITE setFormTracking)
    Q_PROPERTY(qint16 Exposure READ Exposure WRITE setExposure)
    Q_PROPERTY(qint32 Interval READ Interval WRITE setInterval)
    Q_PROPERTY(qint32 BarPosition READ BarPosition WRITE setBarPosition)

public:
    // The control belongs to the window it docks.
    explicit AppBarCtl(QWidget* holder);
    ~AppBarCtl() override;

    bool AutoHide() const { return m_props.AutoHide; }
    bool FormTracking() const { return m_props.FormTracking; }
    qint16 Exposure() const { return m_props.Exposure; }
    qint32 Interval() const { return m_props.Interval; }
    qint32 BarPosition() const { return m_props.BarPosition; }

    // While docking, switching auto-hide or the edge leaves the old registration, takes the
    // new one and places the bar again; a refused auto-hide raises EdgeTaken.
    void setAutoHide(bool autoHide);
    void setFormTracking(bool formTracking);
    void setExposure(qint16 exposure);
    // 0 stops the hiding timer.
    void setInterval(qint32 interval);
    // Unknown edges are ignored.
    void setBarPosition(qint32 barPosition);

    // Starts docking: the holder becomes a frameless window on top of the others, placed on
    // its edge. False when its auto-hide is refused.
    bool initBar();
    // Stops docking: the edge is given back and the timers stop; the window stays as it is.
    void EndBar();
    // Places and shows the bar on its edge again. False when its auto-hide is refused.
    bool refresh();

    bool isDocking() const { return m_docking; }
    // The bar lies slid off its edge, only Exposure pixels left on the screen.
    bool isHidden() const;
    bool isHidingTimerActive() const { return m_hidingTimer.isActive(); }

Q_SIGNALS:
    // Asked for the left and right edges.
    void GetAppBarWidth(int& width);
    // Asked for the top and bottom edges.
    void GetAppBarHeight(int& height);
    // The bar has been placed on that edge (also for the preview while it is dragged).
    void DisplayAppBar(int edge);
    // Auto-hide was switched off because the edge it was dragged to already has an auto-hide
    // bar.
    void AutoHideChanged();
    // Auto-hide was refused: the edge already holds another auto-hide bar.
    void EdgeTaken(quint32 number, const QString& source, const QString& description);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QRect screen() const;
    int thickness(int edge);
    QRect rectangle(int edge);

    void registerBar();
    void unregisterBar();
    void releaseAutoHideEdge(int edge);
    bool refuseAutoHide();

    void placeBar(int edge, const QRect& rect);
    void display(int edge);
    void updateHidingTimer();

    void hideOnTick();
    void watchReveal();
    void reveal();

    void mouseDown(const QPoint& pointer);
    void mouseMove(const QPoint& pointer, bool buttonDown);
    void mouseUp(const QPoint& pointer);

    QPointer<QWidget> m_holder;
    AppBarProperties m_props;
    bool m_docking = false;
    bool m_buttonDown = false;
    QPoint m_pressPosition;
    QTimer m_hidingTimer;
    // A window a few pixels deep seldom gets the pointer's enter and move events on X11,
    // so the hidden bar watches the pointer itself.
    QTimer m_revealWatch;
};

} // namespace keo

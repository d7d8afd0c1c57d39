#pragma once

#include "core/base/SplitterLayout.h"

#include <QFrame>
#include <QPointer>

class QRubberBand;

namespace keo {

// A container that divides its area between two of its children, side by side or stacked,
// with a bar between them that the person drags. The children are chosen at run time with
// AttachObjects; either pane can be hidden, the other then fills the whole area. Where things
// go is SplitterLayout's; this widget applies it.
class MTSplitter : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(int BorderStyle READ BorderStyle WRITE setBorderStyle)
    Q_PROPERTY(int TileMode READ TileMode WRITE setTileMode)
    Q_PROPERTY(double TileBarSize READ TileBarSize WRITE setTileBarSize)
    Q_PROPERTY(int minTilePercent READ minTilePercent WRITE setMinTilePercent)
    Q_PROPERTY(int maxTilePercent READ maxTilePercent WRITE setMaxTilePercent)
    Q_PROPERTY(double TilePercent READ TilePercent WRITE setTilePercent)
    Q_PROPERTY(bool HotSplit READ HotSplit WRITE setHotSplit)
    Q_PROPERTY(bool LeftOrTopVisible READ LeftOrTopVisible WRITE setLeftOrTopVisible)
    Q_PROPERTY(bool RightOrBottomVisible READ RightOrBottomVisible WRITE setRightOrBottomVisible)
    Q_PROPERTY(QString ToolTipText READ ToolTipText WRITE setToolTipText)
    Q_PROPERTY(int FixedPane READ FixedPane WRITE setFixedPane)
    Q_PROPERTY(qulonglong hwnd READ hwnd)

public:
    // The error AttachObjects raises for a control that is not a child of the splitter.
    static constexpr int kNotAChildError = 50000;

    explicit MTSplitter(QWidget* parent = nullptr);
    ~MTSplitter() override;

    // 0: none; 1: a single line around the control.
    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int style);
    // 0: stacked, horizontal bar; 1: side by side, vertical bar.
    int TileMode() const { return m_layout.tileMode(); }
    void setTileMode(int mode);
    // Thickness of the bar, in twips.
    double TileBarSize() const { return m_layout.tileBarSize(); }
    void setTileBarSize(double twips);
    int minTilePercent() const { return m_layout.minTilePercent(); }
    void setMinTilePercent(int percent);
    int maxTilePercent() const { return m_layout.maxTilePercent(); }
    void setMaxTilePercent(int percent);
    // Share of the first pane; clamped to the limits, it takes effect at the next layout.
    double TilePercent() const { return m_layout.tilePercent(); }
    void setTilePercent(double percent);
    // Off: only an outline follows the bar while it is dragged.
    bool HotSplit() const { return m_hotSplit; }
    void setHotSplit(bool hot) { m_hotSplit = hot; }
    bool LeftOrTopVisible() const { return m_layout.leftOrTopVisible(); }
    void setLeftOrTopVisible(bool visible);
    bool RightOrBottomVisible() const { return m_layout.rightOrBottomVisible(); }
    void setRightOrBottomVisible(bool visible);
    QString ToolTipText() const;
    void setToolTipText(const QString& text);
    // 0: both panes keep their shares on a resize; 1: the first keeps its size; 2: the second.
    int FixedPane() const { return m_layout.fixedPane(); }
    void setFixedPane(int pane);
    // The least width (side by side) or height (stacked) of each pane, such as its toolbar's.
    void setMinimumLengths(int first, int second);
    qulonglong hwnd() const;

    // Both must be children of the splitter; otherwise throws KeoError 50000 "Impossible
    // d'attacher un contrôle non enfant", for the caller's error handling.
    void AttachObjects(QWidget* first, QWidget* second);
    void DettachObjects();
    bool attached() const { return m_attached; }
    QWidget* firstChild() const { return m_first; }
    QWidget* secondChild() const { return m_second; }
    // Lays out the children, then redraws.
    void Refresh();

    // The bar and the outline that follows it when HotSplit is off (nullptr when none).
    QWidget* PicSplit() const { return m_bar; }
    QRubberBand* dragOutline() const { return m_outline; }

Q_SIGNALS:
    void SplitBarMoving();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void resizeLayout(bool keepFixedPane);
    void placeBar();
    void layoutChildren();
    void setBarPointer();
    int alongSplit(const QPointF& point) const;
    void showOutline();
    void hideOutline();

    SplitterLayout m_layout;
    QWidget* m_bar;
    QPointer<QRubberBand> m_outline;
    QPointer<QWidget> m_first;
    QPointer<QWidget> m_second;
    bool m_attached = false;
    bool m_hotSplit = true;
    int m_borderStyle = 0;
    Qt::MouseButton m_dragButton = Qt::NoButton;
};

} // namespace keo

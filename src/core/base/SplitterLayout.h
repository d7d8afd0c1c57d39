#pragma once

#include <QRect>
#include <QSize>

namespace keo {

// The arithmetic of a splitter of two panes: its properties with their rules, where the bar
// and the panes go in the splitter's inner area, the drag of the bar and the pane kept at its
// size when the splitter is resized. Lengths are pixels, except the bar's thickness which is
// set in twips as the notes windows give it.
class SplitterLayout
{
public:
    enum TileModes { Stacked = 0, SideBySide = 1 };
    enum FixedPanes { NoFixedPane = 0, FixedFirst = 1, FixedSecond = 2 };
    static constexpr int kTwipsPerPixel = 15;

    int tileMode() const { return m_tileMode; }
    // Values other than 0 and 1 are ignored.
    void setTileMode(int mode);

    double tileBarSize() const { return m_tileBarSize; }
    // Negative sizes are ignored.
    void setTileBarSize(double twips);
    // The bar's thickness in pixels.
    int barThickness() const;

    int minTilePercent() const { return m_minTilePercent; }
    int maxTilePercent() const { return m_maxTilePercent; }
    // Taken only strictly between 0 and 100 and below the maximum (above the minimum).
    bool setMinTilePercent(int percent);
    bool setMaxTilePercent(int percent);

    double tilePercent() const { return m_tilePercent; }
    // Clamped to the limits; takes effect at the next resize.
    void setTilePercent(double percent);

    bool leftOrTopVisible() const { return m_firstVisible; }
    bool rightOrBottomVisible() const { return m_secondVisible; }
    void setLeftOrTopVisible(bool visible) { m_firstVisible = visible; }
    void setRightOrBottomVisible(bool visible) { m_secondVisible = visible; }

    int fixedPane() const { return m_fixedPane; }
    // Values other than 0, 1 and 2 are ignored.
    void setFixedPane(int pane);

    // The least length of each pane along the split, in pixels, while both show (0: none),
    // such as the width its toolbar needs: a resize gives a pane back at least that much, the
    // first before the second when both cannot have it, and the bar is not dragged closer.
    // They take precedence over the limits in percent.
    void setMinimumLengths(int first, int second);

    // The children are new: their sizes are not the splitter's doing, so the next resize takes
    // the split as it stands.
    void forgetPaneSizes();

    // The area was resized (or the mode changed, `keepFixedPane` false): the fixed pane's
    // rule, the limits, then the bar's place.
    void resize(const QSize& inner, bool keepFixedPane = true);
    // The bar in the inner area, as the last resize or drag left it.
    QRect barRect() const;

    struct Panes
    {
        bool firstVisible = false;
        bool secondVisible = false;
        // Where each visible child goes; a hidden child is not moved.
        QRect first;
        QRect second;
    };
    // Lays out the children and remembers the sizes given to them.
    Panes layoutChildren();

    // Drag of the bar. Positions are the pointer's coordinate along the split direction in
    // the bar's own coordinates.
    void beginDrag(int grab);
    bool dragging() const { return m_dragging; }
    enum class DragStep { Unchanged, Refused, Moved };
    // Unchanged when the pointer did not move along the split direction; Refused when the
    // step would leave the limits or reach one; Moved otherwise, the bar and the share
    // following the pointer.
    DragStep dragTo(int pointer);
    void endDrag() { m_dragging = false; }

private:
    int along(const QSize& size) const;
    // The share of the first pane kept inside the least lengths of both panes.
    double withinMinimumLengths(double percent, int length) const;

    int m_tileMode = Stacked;
    double m_tileBarSize = 120;
    int m_minTilePercent = 10;
    int m_maxTilePercent = 90;
    double m_tilePercent = 50;
    bool m_firstVisible = true;
    bool m_secondVisible = true;
    int m_fixedPane = NoFixedPane;
    int m_minFirst = 0;
    int m_minSecond = 0;

    QSize m_inner;
    int m_barStart = 0;
    // The sizes last given to the children; invalid until the first layout.
    QSize m_firstSize;
    QSize m_secondSize;
    bool m_dragging = false;
    int m_grab = 0;
};

} // namespace keo

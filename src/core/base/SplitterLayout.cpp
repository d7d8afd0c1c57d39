/*
 * Keeps a splitter's settings and turns them into pixel places for the bar and the two panes.
 * resize derives the first pane's share and the bar's start from the inner size, and
 * layoutChildren places the panes from that start and records their sizes. The next resize uses
 * those sizes to keep a fixed pane at its length. Drags move the share and the bar start straight
 * by the pointer's shift, refusing steps that reach a limit.
 */
#include "SplitterLayout.h"

#include <QtGlobal>
#include <algorithm>

namespace keo {

void SplitterLayout::setTileMode(int mode)
{
    if (mode == Stacked || mode == SideBySide)
        m_tileMode = mode;
}

void SplitterLayout::setTileBarSize(double twips)
{
    if (twips >= 0)
        m_tileBarSize = twips;
}

int SplitterLayout::barThickness() const
{
    // Twips to pixels at 15 per pixel, rounded: the default 120 twips gives 8 pixels.
    return qRound(m_tileBarSize / kTwipsPerPixel);
}

bool SplitterLayout::setMinTilePercent(int percent)
{
    // With limits 10 and 90, a minimum of 90 or more is refused, so the minimum always stays below
    // the maximum.
    if (percent <= 0 || percent >= 100 || percent >= m_maxTilePercent)
        return false;
    m_minTilePercent = percent;
    return true;
}

bool SplitterLayout::setMaxTilePercent(int percent)
{
    if (percent <= 0 || percent >= 100 || percent <= m_minTilePercent)
        return false;
    m_maxTilePercent = percent;
    return true;
}

void SplitterLayout::setTilePercent(double percent)
{
    m_tilePercent = std::clamp(percent, double(m_minTilePercent), double(m_maxTilePercent));
}

void SplitterLayout::setFixedPane(int pane)
{
    if (pane >= NoFixedPane && pane <= FixedSecond)
        m_fixedPane = pane;
}

void SplitterLayout::setMinimumLengths(int first, int second)
{
    m_minFirst = std::max(0, first);
    m_minSecond = std::max(0, second);
}

double SplitterLayout::withinMinimumLengths(double percent, int length) const
{
    // With no length or a hidden pane there is nothing to share, so the share passes unchanged.
    if (length <= 0 || !m_firstVisible || !m_secondVisible)
        return percent;
    // Example: length 500, bar 8, least lengths 100 and 150 give highest (500-8-150)*100/500 =
    // 68.4 and lowest 20, so 75 becomes 68.4; lowest is applied last, so the first pane wins when
    // both cannot fit.
    const double highest = (length - barThickness() - m_minSecond) * 100.0 / length;
    const double lowest = m_minFirst * 100.0 / length;
    return std::max(std::min(percent, highest), lowest);
}

void SplitterLayout::forgetPaneSizes()
{
    m_firstSize = QSize();
    m_secondSize = QSize();
}

int SplitterLayout::along(const QSize& size) const
{
    return m_tileMode == SideBySide ? size.width() : size.height();
}

void SplitterLayout::resize(const QSize& inner, bool keepFixedPane)
{
    m_inner = inner;
    const int s = along(inner);
    // FixedFirst makes the share the first pane's last length over the new length; FixedSecond
    // makes it what remains after the second pane and the bar, e.g. 200 plus 8 in 1000 gives 79.2.
    if (keepFixedPane && s > 0) {
        if (m_fixedPane == FixedFirst && m_firstSize.isValid())
            m_tilePercent = along(m_firstSize) * 100.0 / s;
        else if (m_fixedPane == FixedSecond && m_secondSize.isValid())
            m_tilePercent = (1.0 - double(along(m_secondSize) + barThickness()) / s) * 100.0;
    }
    // Percent limits first, then the least lengths, which may push the share back outside those
    // limits.
    setTilePercent(m_tilePercent);
    m_tilePercent = withinMinimumLengths(m_tilePercent, s);
    // For 1000 pixels at 79.2 percent the bar starts at 792.
    m_barStart = qRound(s * m_tilePercent / 100.0);
}

QRect SplitterLayout::barRect() const
{
    if (m_tileMode == SideBySide)
        return QRect(m_barStart, 0, barThickness(), m_inner.height());
    return QRect(0, m_barStart, m_inner.width(), barThickness());
}

SplitterLayout::Panes SplitterLayout::layoutChildren()
{
    Panes panes;
    panes.firstVisible = m_firstVisible;
    panes.secondVisible = m_secondVisible;
    const QRect whole(QPoint(0, 0), m_inner);
    if (m_firstVisible && m_secondVisible) {
        // max(0, …) keeps lengths non-negative when the bar runs past the area.
        const int secondStart = m_barStart + barThickness();
        if (m_tileMode == SideBySide) {
            panes.first = QRect(0, 0, std::max(0, m_barStart), m_inner.height());
            panes.second =
                QRect(secondStart, 0, std::max(0, m_inner.width() - secondStart), m_inner.height());
        } else {
            panes.first = QRect(0, 0, m_inner.width(), std::max(0, m_barStart));
            panes.second =
                QRect(0, secondStart, m_inner.width(), std::max(0, m_inner.height() - secondStart));
        }
    } else if (m_firstVisible) {
        panes.first = whole;
    } else if (m_secondVisible) {
        panes.second = whole;
    }
    // A hidden pane keeps the size from its last visible layout.
    if (m_firstVisible)
        m_firstSize = panes.first.size();
    if (m_secondVisible)
        m_secondSize = panes.second.size();
    return panes;
}

void SplitterLayout::beginDrag(int grab)
{
    m_grab = grab;
    m_dragging = true;
}

SplitterLayout::DragStep SplitterLayout::dragTo(int pointer)
{
    const int s = along(m_inner);
    if (!m_dragging || pointer == m_grab || s <= 0)
        return DragStep::Unchanged;
    const int shift = pointer - m_grab;
    // Example: share 50 over 400 pixels with the pointer 20 past the grab gives 55; the grab
    // stays, since positions are in the bar's coordinates, which move with it.
    const double next = m_tilePercent + 100.0 * shift / s;
    // A step that would reach a limit is refused: the bar stops at its last place inside.
    if (next <= m_minTilePercent || next >= m_maxTilePercent)
        return DragStep::Refused;
    // Refused when the least lengths would pull the share back against the step, that is when the
    // bar would enter a pane's least length.
    if (shift < 0 ? withinMinimumLengths(next, s) > next : withinMinimumLengths(next, s) < next)
        return DragStep::Refused;
    m_tilePercent = next;
    m_barStart += shift;
    return DragStep::Moved;
}

} // namespace keo

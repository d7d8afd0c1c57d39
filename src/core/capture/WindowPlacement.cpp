#include "WindowPlacement.h"

#include <algorithm>

namespace keo {

WindowPlacement::WindowPlacement(const QRect& ecran, const QRect& barre) : m_zone(ecran)
{
    const QRect strip = barre.intersected(ecran);
    if (strip.isEmpty())
        return;
    // A bar lies along the longer of its sides: across the screen's width, it takes the top
    // or the bottom; across its height, the left or the right.
    if (strip.width() >= strip.height()) {
        if (strip.center().y() < ecran.center().y())
            m_zone.setTop(strip.bottom() + 1);
        else
            m_zone.setBottom(strip.top() - 1);
    } else if (strip.center().x() < ecran.center().x()) {
        m_zone.setLeft(strip.right() + 1);
    } else {
        m_zone.setRight(strip.left() - 1);
    }
}

QSize WindowPlacement::ajustee(const QSize& taille) const
{
    return {std::clamp(taille.width(), 1, std::max(1, m_zone.width())),
            std::clamp(taille.height(), 1, std::max(1, m_zone.height()))};
}

QRect WindowPlacement::browserWindow(int numero, const QSize& taille) const
{
    const QSize size = ajustee(taille);
    const int pasX = (m_zone.width() - size.width()) / kDecalage;
    const int pasY = (m_zone.height() - size.height()) / kDecalage;
    const int positions = std::max(0, std::min(pasX, pasY)) + 1;
    const int rang = (std::max(numero, 1) - 1) % positions;
    return {m_zone.topLeft() + QPoint(rang * kDecalage, rang * kDecalage), size};
}

QRect WindowPlacement::historyWindow(const QSize& taille, const QRect& barreOutils) const
{
    QSize size = ajustee(taille);
    const int left = m_zone.right() - size.width() + 1;
    int top = m_zone.top();
    if (!barreOutils.isNull() && barreOutils.right() >= left &&
        barreOutils.left() <= m_zone.right() && barreOutils.bottom() >= top &&
        barreOutils.top() <= m_zone.bottom())
        top = barreOutils.bottom() + 1;
    const int reste = m_zone.bottom() - top + 1;
    if (reste < size.height()) {
        const int minimum = std::min(kMinHistoryHeight, size.height());
        size.setHeight(std::max(reste, minimum));
        top = std::min(top, m_zone.bottom() - size.height() + 1);
    }
    return {QPoint(left, top), size};
}

} // namespace keo

/*
 * Records labels in a fixed ring, where head is the next slot to write and tail is the oldest kept
 * label.
 */
#include "CallStack.h"

namespace keo {

void CallStack::push(const QString& label)
{
    m_slots[static_cast<std::size_t>(m_head)] = label;
    m_head = static_cast<std::int16_t>((m_head + 1) % kSlots);
    // A full ring drops its oldest label, keeping nine.
    if (m_head == m_tail)
        m_tail = static_cast<std::int16_t>((m_tail + 1) % kSlots);
}

QStringList CallStack::newestFirst() const
{
    QStringList labels;
    int i = m_head;
    while (i != m_tail) {
        i = (i + kSlots - 1) % kSlots;
        labels.append(m_slots[static_cast<std::size_t>(i)]);
    }
    return labels;
}

void CallStack::clear()
{
    m_head = 0;
    m_tail = 0;
}

} // namespace keo

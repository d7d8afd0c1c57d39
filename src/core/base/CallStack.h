#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

namespace keo {

// The ring of the most recent procedure labels that an error report lists. Ten slots, one
// always free, so at most nine labels are kept.
class CallStack
{
public:
    static constexpr int kSlots = 10;

    void push(const QString& label);

    // The kept labels, newest first.
    QStringList newestFirst() const;
    // The same, read in place, for the crash report, which may not make a copy: the number
    // of kept labels and the k-th newest (0 the newest).
    int size() const { return (m_head - m_tail + kSlots) % kSlots; }
    const QString& newest(int k) const
    {
        return m_slots[static_cast<std::size_t>((m_head - 1 - k + 2 * kSlots) % kSlots)];
    }

    void clear();
    bool isEmpty() const { return m_head == m_tail; }

private:
    std::array<QString, kSlots> m_slots;
    std::int16_t m_head = 0;
    std::int16_t m_tail = 0;
};

} // namespace keo

#pragma once

#include <QtGlobal>
#include <array>

namespace keo {

// The last event code of each window slot, for the whole run: repeated titles are dropped.
// A slot serves every window whose number ends with the same digit.
class SameActionTable
{
public:
    static constexpr int kSlots = 10;

    // True when the event is a title and its window slot already holds a title; otherwise
    // the slot takes the event's code.
    bool Same_action(int code, qint16 window);

    int codeInSlot(int slot) const { return m_codes.at(static_cast<std::size_t>(slot)); }

private:
    std::array<int, kSlots> m_codes{};
};

} // namespace keo

#include "SameActionTable.h"

#include "TraceEvent.h"

namespace keo {

bool SameActionTable::Same_action(int code, qint16 window)
{
    // Window numbers are never negative; the remainder stays in range if one ever is.
    const auto slot = static_cast<std::size_t>((window % kSlots + kSlots) % kSlots);
    if (code == TraceCode::Titre && m_codes[slot] == TraceCode::Titre)
        return true;
    m_codes[slot] = code;
    return false;
}

} // namespace keo

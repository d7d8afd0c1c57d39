#include "SplashModes.h"

namespace keo {

void SplashModes::SetMode(int mode, bool modal)
{
    m_current = mode;
    // A full stack keeps its ten modes; the new one is shown but not kept.
    if (!modal && m_count < kMaxModes)
        m_stack[m_count++] = mode;
}

bool SplashModes::QuitMode(int mode)
{
    while (m_count > 0) {
        if (m_stack[--m_count] == mode)
            break;
    }
    if (m_count == 0)
        return false;
    m_current = m_stack[m_count - 1];
    return true;
}

} // namespace keo

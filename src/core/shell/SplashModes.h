#pragma once

#include <array>

namespace keo {

// The modes of the about/farewell window: the current one and a stack of non-modal modes, so
// that closing a mode brings back the one it covered.
class SplashModes
{
public:
    enum Mode { Information = 0, Progress = 1, Farewell = 2, About = 3 };
    static constexpr int kMaxModes = 10;

    // The mode becomes current; a non-modal one is also stacked while there is room.
    void SetMode(int mode, bool modal);

    // Pops modes down to `mode` (included). Returns true when modes remain, the top one being
    // current again; false when the window is to be unloaded.
    bool QuitMode(int mode);

    int current() const { return m_current; }
    int count() const { return m_count; }
    // The stacked mode at `index`, 0 for the bottom.
    int at(int index) const { return m_stack.at(index); }

private:
    int m_current = Information;
    int m_count = 0;
    std::array<int, kMaxModes> m_stack{};
};

} // namespace keo

#include "OfflineState.h"

#include <atomic>

namespace keo {

namespace {
// Read from the web engine's network thread.
std::atomic<bool> g_offline{false};
} // namespace

void SetGlobalOffline(bool offline)
{
    g_offline = offline;
}

bool IsWorkingOffLine()
{
    return g_offline;
}

} // namespace keo

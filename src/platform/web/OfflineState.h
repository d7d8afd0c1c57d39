#pragma once

namespace keo {

// The program-wide connection state: while offline, KEO's web views load local files only.
void SetGlobalOffline(bool offline);
bool IsWorkingOffLine();

} // namespace keo

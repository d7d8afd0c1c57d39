#pragma once

namespace keo {

class FormUsers;

// KEO ends when its main window is unloaded for good ("Quitter", or its close box), not when
// its last window closes: the main window is hidden while the pupil navigates and the bar is
// a tool window, so closing the last browser window or the history window must leave the bar.
// A main window left for the administration panel does not end KEO.
void EndWithMainWindow(FormUsers& main);

} // namespace keo

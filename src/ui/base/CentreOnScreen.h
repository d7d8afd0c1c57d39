#pragma once

class QWidget;

namespace keo {

// Puts a window in the middle of the screen's free area (the bar docked at the top excluded),
// at its present size.
void centreOnScreen(QWidget& window);

} // namespace keo

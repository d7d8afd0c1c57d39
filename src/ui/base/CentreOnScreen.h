#pragma once

class QWidget;

namespace keo {

// Puts a window in the middle of the screen's free area (the bar docked at the top excluded),
// at its present size.
void centrerSurEcran(QWidget& window);

} // namespace keo

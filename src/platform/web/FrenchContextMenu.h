#pragma once

class QWebEngineView;

namespace keo {

// The right-click menu of a page view, in French and limited to what a pupil needs: going
// back and forth, copying, pasting, links and images. Saving a page or showing its source
// stays out (the copies are KEO's), and the engine's other entries speak English.
void frenchContextMenu(QWebEngineView* view);

} // namespace keo

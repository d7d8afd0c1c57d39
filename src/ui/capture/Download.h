#pragma once

#include <QtGlobal>

namespace keo {

class AppState;
class BrowserPage;
struct WebDocument;

// Saves the local copy of a fully loaded document of window `window`, under the name the
// history gave its address, with its images; never over an existing copy. The page is saved
// by the web engine in the background, so the window stays usable meanwhile.
void WriteDocToFile(AppState& app, qint16 window, BrowserPage* page, const WebDocument& document);

} // namespace keo

#pragma once

#include <QtGlobal>

namespace keo {

class AdvertisingFilter;
class Clock;
class ErrorHandler;
class ProgramFolder;
class UserSession;
struct AppSettings;
class BrowserPage;
struct WebDocument;

// Saves the local copy of a fully loaded document of window `window`, under the name the
// history gave its address, with its images; never over an existing copy. The page is saved
// by the web engine in the background, so the window stays usable meanwhile.
// The copy is the open user's, named through his history's analyser; advertising is not copied.
void WriteDocToFile(ErrorHandler& errors, const Clock& clock, const AppSettings& settings,
                    const ProgramFolder& program, AdvertisingFilter& pub, UserSession& session,
                    qint16 window, BrowserPage* page, const WebDocument& document);

} // namespace keo

#pragma once

class QWebEngineProfile;

namespace keo {

// The one profile of KEO's browser windows: kept in memory for the run, with the document
// watching script, the offline rule and the handling of downloads. Created on first use.
QWebEngineProfile* BrowserProfile();

} // namespace keo

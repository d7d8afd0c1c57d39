#pragma once

#include <QString>

class QWebEngineProfile;

namespace keo {

// The "ms-its:" addresses of help pages, served to KEO's web views from inside the help
// files. The scheme must be declared before the QApplication is created.
void registerHelpScheme();

// Lets the profile's views load help pages; a profile is given it once.
void installHelpScheme(QWebEngineProfile* profile);

// Only the help files KEO itself opens are served: a page cannot reach others on the disk.
void allowHelpFile(const QString& path);
bool helpFileAllowed(const QString& path);

} // namespace keo

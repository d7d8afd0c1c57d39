#pragma once

#include "core/help/HelpAddress.h"

#include <QString>
#include <QUrl>
#include <optional>

class QWebEngineProfile;

namespace keo {

// The "ms-its:" addresses of help pages, served to KEO's web views from inside the help
// files, and the addresses the help window itself shows them under. The schemes must be
// declared before the QApplication is created.
void registerHelpScheme();

// Lets the profile's views load help pages; a profile is given it once.
void installHelpScheme(QWebEngineProfile* profile);

// Only the help files KEO itself opens are served: a page cannot reach others on the disk.
void allowHelpFile(const QString& path);
bool helpFileAllowed(const QString& path);

// The help window's address of a page of an allowed help file. Its pages share one origin, so
// that going from one to the next keeps the same page renderer ("ms-its:" addresses have none
// and each would start a new one).
inline const QString kHelpWindowScheme = QStringLiteral("keo-aide");
QUrl helpWindowUrl(const QString& file, const QString& page, const QString& fragment = QString());

// The help file and page of either kind of address.
std::optional<HelpAddress> servedHelpAddress(const QUrl& url);

} // namespace keo

#pragma once

#include <QString>

namespace keo {

// Whether an address is no page of the pupil's: the browser's blank and error pages, scripts,
// and KEO's own pages (files of the program folder `programFolder`, such as its start page).
// They are traced as the navigation they are, but take no place in the history's tree and get
// no local copy.
bool IsIgnoredPage(const QString& address, const QString& programFolder);

} // namespace keo

#pragma once

#include <QString>

namespace keo {

// How long the web engine may take to save a page for its copies: a page of many resources
// gets longer, up to a couple of minutes, after which what it saved is kept as a partial copy.
struct SaveTimeLimit
{
    int baseMs = 10000;
    int perResourceMs = 40;
    int mostMs = 120000;

    // The time given to the save of a page that loaded that many resources.
    int forResources(int resources) const;
};

// The KEO_ERR.LOG line that says the save of a page was given up after that time, and whether
// a partial copy was kept of it.
QString SaveGivenUpNote(const QString& page, int elapsedMs, bool partialKept);

} // namespace keo

#pragma once

#include "core/capture/TraceEvent.h"

#include <QString>
#include <vector>

namespace keo {
class ProgramServices;
class FixedClock;
class Histo;
} // namespace keo

namespace keo::bench {

// A pupil's trace as months of KEO leave it: sessions of a few dozen minutes, each opening a
// browser window; searches on today's engines with French queries, their next result pages
// and returns to them; result pages on many sites, pages followed within a site, frames;
// titles, mouse passing over and pressing links, page copies traced late, blank pages. The
// same seed gives the same trace.
std::vector<TraceEvent> generateTrace(int events, unsigned seed = 1);

// The events as lines of a trace file, after the two header lines.
QByteArray traceFileText(ProgramServices& app, const QString& name, std::vector<TraceEvent> events);

// The history that KEO would have written live from these events, local copy names
// included: the first stage run on each session opening and navigation start, `clock` (the
// clock of `app`) set to the time of each event.
void historyOf(ProgramServices& app, FixedClock& clock, const std::vector<TraceEvent>& events,
               Histo& histo);

// The history file of a history, or of its first `lines` lines.
QByteArray historyFileText(const QString& name, const Histo& histo, int lines = -1);

} // namespace keo::bench

#pragma once

namespace keo {

class AppState;
class TraceEvent;

// Runs an event through the filter chain (administrator mode, trace mode, repeated titles,
// advertising); an event that passes is kept in the current trace, appended to the user's
// trace file and, for session openings and navigation starts, handed to the history
// analysis. True when the event was kept.
bool ProcessTrace(AppState& app, TraceEvent& event);

// Keeps the event in the current trace and appends its line to the user's trace file. False
// when there is no open user or trace, or the event had no line to write.
bool Write2Trac(AppState& app, TraceEvent& event);

} // namespace keo

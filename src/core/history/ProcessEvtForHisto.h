#pragma once

namespace keo {

class AppState;
class TraceEvent;

// Where the history analysis receives the traced session openings and navigation starts.
void ProcessEvtForHisto(AppState& app, const TraceEvent& event);

} // namespace keo

#pragma once

namespace keo {

class AppState;
class Histo;
class TraceEvent;

// The live analysis of a traced session opening ("OSess") or navigation start (codes 10 and
// 14): the first stage, on the open user's history. Nothing happens when no user is open.
void ProcessForHisto(AppState& app, const TraceEvent& event);

// The first stage: makes the event a history line of `histo`, or nothing. From a trace file
// (`fromFile`, the rebuild of a history) the lines get no local-copy name, since their pages
// were saved, if ever, under names the previous history knows.
void ProcessEvtForHisto(AppState& app, const TraceEvent& event, Histo& histo, bool fromFile);

} // namespace keo

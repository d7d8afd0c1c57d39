#pragma once

namespace keo {

class AnalyseURL;
class Clock;
class ErrorHandler;
class Histo;
class TraceEvent;

// The first stage of the analysis: makes a traced session opening ("OSess") or navigation
// start (codes 10 and 14) a history line of `histo`, or nothing. From a trace file
// (`fromFile`, the rebuild of a history) the lines get no local-copy name, since their pages
// were saved, if ever, under names the previous history knows.
void ProcessEvtForHisto(ErrorHandler& errors, AnalyseURL& moteurs, const Clock& clock,
                        const TraceEvent& event, Histo& histo, bool fromFile);

} // namespace keo

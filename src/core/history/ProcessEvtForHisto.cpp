#include "ProcessEvtForHisto.h"

namespace keo {

// The history analysis is not wired yet: events stop here.
void ProcessEvtForHisto(AppState&, const TraceEvent&) {}

} // namespace keo

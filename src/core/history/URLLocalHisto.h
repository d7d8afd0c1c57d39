#pragma once

#include <QString>

namespace keo {

class AnalyseURL;
class ErrorHandler;
class Histo;

// The copy's file name recorded in the last session of `histo` for this address (normalised
// here too), or an empty string: the newest page or search line with the same address, else
// the newest search line describing the same request of a known engine. Leaves the engine
// analysis state (the remembered query) as it was. No history, no copy.
QString URLLocalHisto(ErrorHandler& errors, const AnalyseURL& moteurs, const Histo* histo,
                      const QString& address);

} // namespace keo

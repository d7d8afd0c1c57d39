#pragma once

#include <QString>

namespace keo {

class AdvertisingFilter;
class AnalyseURL;
class Dialogs;
class ErrorHandler;
class ProgramFolder;
class UserSession;
struct AppSettings;

// The start-up sequence once KEO knows it is the only instance running.
namespace startup {

// The box a second start shows before it ends.
QString alreadyRunningTitle();
QString alreadyRunningText();

// Sets the application's state for a run: the configuration (which may ask for the start-up
// code), the delivered lists, administrator rights off and the help file's path. False when
// KEO must end at once.
bool prepare(ErrorHandler& errors, Dialogs& dialogs, AppSettings& settings, ProgramFolder& program,
             UserSession& session, AdvertisingFilter& pub, AnalyseURL& engines);

} // namespace startup
} // namespace keo

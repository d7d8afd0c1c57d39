#pragma once

#include "core/base/AppSettings.h"
#include "core/base/ErrorHandler.h"
#include "core/base/ProgramFolder.h"
#include "core/capture/AdvertisingFilter.h"
#include "core/capture/SameActionTable.h"
#include "core/history/Analyse_URL.h"
#include "core/notes/TemplateChoice.h"
#include "core/shell/UserSession.h"
#include "core/users/UsersFolder.h"

#include <QString>
#include <functional>

namespace keo {

class Clock;
class Dialogs;

// The services of one run of a program, built together over its program folder. Only where a
// program is put together (keo's main, the keo-admin session, the tests' fixture) holds them
// all; every piece receives the few it uses.
struct ProgramServices
{
    // `endProgram` runs when the person confirms an abort in the uniform handler.
    ProgramServices(const QString& programFolder, Dialogs& dialogs, const Clock& clock,
                    std::function<void()> endProgram);

    ProgramServices(const ProgramServices&) = delete;
    ProgramServices& operator=(const ProgramServices&) = delete;

    Dialogs& dialogs;
    const Clock& clock;
    ProgramFolder program;
    ErrorHandler errors;
    AppSettings settings;
    // Read once at start-up; the trace's filter chain and the history's analysis use them.
    AdvertisingFilter pub;
    SameActionTable sameActions;
    AnalyseURL engines;
    UsersFolder users;
    UserSession session;

    // The templates folder and the current template, as the settings hold them now.
    TemplateChoice templates() { return TemplateChoice(settings, program); }
};

} // namespace keo

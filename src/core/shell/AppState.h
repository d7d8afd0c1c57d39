#pragma once

#include "core/base/AppSettings.h"
#include "core/base/ErrorHandler.h"
#include "core/notes/TemplateChoice.h"

#include <QString>
#include <functional>
#include <memory>

namespace keo {

class AdvertisingFilter;
class AnalyseURL;
class HistoryAnalyser;
class Histo;
class Clock;
class Dialogs;
class SameActionTable;
class TraceRecorder;
class User;
class UsersFolder;

// Program-wide state, one instance owned by the shell and passed by reference, so that a
// test builds its own around a temporary program folder.
class AppState
{
public:
    AppState(QString appFolder, Dialogs& dialogs, const Clock& clock,
             std::function<void()> endProgram);
    ~AppState();

    AppState(const AppState&) = delete;
    AppState& operator=(const AppState&) = delete;

    // The folder of the program file: KEO.ini, KEO_ERR.LOG and the delivered files.
    const QString& appFolder() const { return m_appFolder; }
    QString inAppFolder(const QString& relative) const;

    Dialogs& dialogs() { return m_dialogs; }
    const Clock& clock() const { return m_clock; }
    ErrorHandler& errors() { return m_errors; }

    AppSettings settings;
    // The templates folder and the current template, as the settings hold them.
    TemplateChoice templates() { return TemplateChoice(settings, m_appFolder); }
    bool AdminMode = false;
    bool ModeProf = false;
    QString CurrentUserName;
    std::unique_ptr<User> CurrentUser;
    // The users folder, its groups, and the services its users are worked on with.
    UsersFolder& usersFolder() { return *m_usersFolder; }
    // The open user's trace and its recording; the analyser listens to the recorder.
    TraceRecorder& Recorder() { return *m_recorder; }
    HistoryAnalyser& Analyser() { return *m_analyser; }
    // The open user's history, which the user owns; none when no user is open.
    Histo* CurrentHisto() const;
    QString HelpFile;

    // Read once at start-up; the filter chain of the trace uses them for the whole run.
    AdvertisingFilter& Pub() { return *m_pub; }
    SameActionTable& SameActions() { return *m_sameActions; }
    // The search-engine definitions and the address analysis state, for the whole run.
    AnalyseURL& Moteurs() { return *m_moteurs; }

private:
    QString m_appFolder;
    Dialogs& m_dialogs;
    const Clock& m_clock;
    ErrorHandler m_errors;
    std::unique_ptr<AdvertisingFilter> m_pub;
    std::unique_ptr<SameActionTable> m_sameActions;
    std::unique_ptr<AnalyseURL> m_moteurs;
    std::unique_ptr<UsersFolder> m_usersFolder;
    std::unique_ptr<TraceRecorder> m_recorder;
    std::unique_ptr<HistoryAnalyser> m_analyser;
};

} // namespace keo

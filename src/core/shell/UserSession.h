#pragma once

#include <QString>
#include <memory>

namespace keo {

class AdvertisingFilter;
class AnalyseURL;
class Clock;
class ErrorHandler;
class HistoryAnalyser;
class Histo;
class SameActionTable;
class TraceRecorder;
class User;

// The open user and what goes with him: his trace's recorder, the analyser of his history,
// and the modes the program runs in. Handed to the windows that show him.
class UserSession
{
public:
    // The trace mode is read when the recorder keeps an event, so a later setting counts.
    UserSession(ErrorHandler& errors, const Clock& clock, const QString& traceMode,
                AdvertisingFilter& pub, SameActionTable& sameActions, AnalyseURL& engines);
    ~UserSession();

    UserSession(const UserSession&) = delete;
    UserSession& operator=(const UserSession&) = delete;

    // The teacher's administration mode: nothing is traced while it lasts.
    bool AdminMode = false;
    // The teacher's view of the histories, with the details a pupil does not see.
    bool ModeProf = false;
    QString CurrentUserName;
    std::unique_ptr<User> CurrentUser;

    ErrorHandler& errors() const { return m_errors; }
    const Clock& clock() const { return m_clock; }

    // The open user's trace and its recording; the analyser listens to the recorder.
    TraceRecorder& Recorder() { return *m_recorder; }
    HistoryAnalyser& Analyser() { return *m_analyser; }
    // The open user's history, which the user owns; none when no user is open.
    Histo* CurrentHisto() const;

private:
    ErrorHandler& m_errors;
    const Clock& m_clock;
    std::unique_ptr<TraceRecorder> m_recorder;
    std::unique_ptr<HistoryAnalyser> m_analyser;
};

} // namespace keo

#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace keo {

class ErrorHandler;
class Dialogs;
class Clock;
struct AppSettings;
class ProgramFolder;
class AnalyseURL;
class AdvertisingFilter;
class UserSession;
class FormBar;
class FormDigest;

// The windows that take the main window's place while a user is open: the navigation bar and
// the note-taking window, each leading to the other or back to the main window. KEO ending
// with the main window first closes the note-taking window, so that its fragment and notes
// are saved while the user is still open.
class DigestRoutes : public QObject
{
    Q_OBJECT

public:
    DigestRoutes(ErrorHandler& errors, Dialogs& dialogs, const Clock& clock, AppSettings& settings,
                 ProgramFolder& program, AnalyseURL& engines, AdvertisingFilter& pub,
                 UserSession& session, QWidget& main, QObject* parent = nullptr);
    ~DigestRoutes() override;

    // A navigation bar, then the address in its browser when one is given.
    FormBar* openBar(const QString& adresse = QString());
    // The note-taking window of the open user.
    FormDigest* openNotes();

    // The bar and the note-taking window while they are open; null once they have closed.
    FormBar* bar() const;
    FormDigest* notes() const;

Q_SIGNALS:
    // For the program's own wiring (the help of each window).
    void barOpened(keo::FormBar* bar);
    void notesOuvertes(keo::FormDigest* notes);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showMainWindow();
    void closeNotesForEnd();

    ErrorHandler& m_errors;
    Dialogs& m_dialogs;
    const Clock& m_clock;
    AppSettings& m_settings;
    ProgramFolder& m_program;
    AnalyseURL& m_engines;
    AdvertisingFilter& m_pub;
    UserSession& m_session;
    QPointer<QWidget> m_main;
    QPointer<FormBar> m_bar;
    QPointer<FormDigest> m_notes;
};

} // namespace keo

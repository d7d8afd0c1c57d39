/*
 * Creates the navigation bar and the note-taking window and routes each window's closing to the
 * other window or back to the main window. The window currently open is held in a QPointer, so the
 * accessors read null once it is gone. Three ways of ending, closing the main window, aboutToQuit
 * and a session manager's commitDataRequest, all lead to closeNotesForEnd. That call skips a notes
 * window that has already unloaded.
 */
#include "DigestRoutes.h"

#include "core/base/AppSettings.h"
#include "core/base/Clock.h"
#include "core/base/Dialogs.h"
#include "core/base/ErrorHandler.h"
#include "core/base/ProgramFolder.h"
#include "core/capture/AdvertisingFilter.h"
#include "core/history/Analyse_URL.h"
#include "core/shell/UserSession.h"
#include "ui/capture/FormBar.h"
#include "ui/notes/FormDigest.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QSessionManager>
#include <QWidget>

namespace keo {

DigestRoutes::DigestRoutes(ErrorHandler& errors, Dialogs& dialogs, const Clock& clock,
                           AppSettings& settings, ProgramFolder& program, AnalyseURL& engines,
                           AdvertisingFilter& pub, UserSession& session, QWidget& main,
                           QObject* parent)
    : QObject(parent), m_errors(errors), m_dialogs(dialogs), m_clock(clock), m_settings(settings),
      m_program(program), m_engines(engines), m_pub(pub), m_session(session), m_main(&main)
{
    // Seen before the main window's own closing, which closes the user.
    main.installEventFilter(this);
    // Ends that do not pass through the main window's Close event still close the notes window
    // first.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &DigestRoutes::closeNotesForEnd);
    connect(qApp, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager&) { closeNotesForEnd(); });
}

DigestRoutes::~DigestRoutes() = default;

FormBar* DigestRoutes::bar() const
{
    return m_bar;
}

FormDigest* DigestRoutes::notes() const
{
    return m_notes;
}

FormBar* DigestRoutes::openBar(const QString& adresse)
{
    auto* bar = new FormBar(m_errors, m_dialogs, m_clock, m_settings, m_program, m_engines, m_pub,
                            m_session);
    m_bar = bar;
    // The lambda clears m_bar only if it still points at this bar, so a newer bar opened in
    // between is not forgotten.
    connect(bar, &FormBar::closed, this, [this, bar](FormBar::ReturnWindow returnWindow) {
        if (m_bar == bar)
            m_bar = nullptr;
        if (returnWindow == FormBar::ReturnWindow::MainWindow)
            showMainWindow();
    });
    // Opened once the bar's closing has ended.
    connect(
        bar, &FormBar::notesRequested, this, [this] { openNotes(); }, Qt::QueuedConnection);
    // Emitted before show, so the program's wiring is in place before the bar appears.
    Q_EMIT barOpened(bar);
    bar->show();
    // An empty address opens the bar without navigating.
    if (!adresse.isEmpty())
        bar->OuvrirURLExplorer(adresse);
    return bar;
}

FormDigest* DigestRoutes::openNotes()
{
    auto* notes = new FormDigest(m_errors, m_dialogs, m_clock, m_settings, m_program, m_session);
    m_notes = notes;
    // As for the bar, the pointer is cleared only when it still designates this window.
    connect(notes, &FormDigest::dechargee, this, [this, notes] {
        if (m_notes == notes)
            m_notes = nullptr;
    });
    connect(
        notes, &FormDigest::closed, this,
        [this](NoteTaking::ReturnWindow returnWindow, const QString& adresse) {
            if (returnWindow == NoteTaking::ReturnWindow::NavigationBar)
                openBar(adresse);
            else
                showMainWindow();
        },
        Qt::QueuedConnection);
    Q_EMIT notesOuvertes(notes);
    return notes;
}

void DigestRoutes::showMainWindow()
{
    if (m_main)
        m_main->show();
}

void DigestRoutes::closeNotesForEnd()
{
    if (m_notes && !m_notes->unloaded())
        m_notes->closeForProgramEnd();
}

bool DigestRoutes::eventFilter(QObject* watched, QEvent* event)
{
    // Returning false lets the Close event go on to the main window after the notes are closed.
    if (event->type() == QEvent::Close && watched == m_main.data())
        closeNotesForEnd();
    return false;
}

} // namespace keo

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
    connect(qApp, &QCoreApplication::aboutToQuit, this, &DigestRoutes::fermeNotesPourFin);
    connect(qApp, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager&) { fermeNotesPourFin(); });
}

DigestRoutes::~DigestRoutes() = default;

FormBar* DigestRoutes::barre() const
{
    return m_barre;
}

FormDigest* DigestRoutes::notes() const
{
    return m_notes;
}

FormBar* DigestRoutes::ouvreBarre(const QString& adresse)
{
    auto* barre = new FormBar(m_errors, m_dialogs, m_clock, m_settings, m_program, m_engines, m_pub,
                              m_session);
    m_barre = barre;
    connect(barre, &FormBar::closed, this, [this, barre](FormBar::ReturnWindow retour) {
        if (m_barre == barre)
            m_barre = nullptr;
        if (retour == FormBar::ReturnWindow::FenetrePrincipale)
            afficheFenetrePrincipale();
    });
    // Opened once the bar's closing has ended.
    connect(
        barre, &FormBar::notesRequested, this, [this] { ouvreNotes(); }, Qt::QueuedConnection);
    Q_EMIT barreOuverte(barre);
    barre->show();
    if (!adresse.isEmpty())
        barre->OuvrirURLExplorer(adresse);
    return barre;
}

FormDigest* DigestRoutes::ouvreNotes()
{
    auto* notes = new FormDigest(m_errors, m_dialogs, m_clock, m_settings, m_program, m_session);
    m_notes = notes;
    connect(notes, &FormDigest::dechargee, this, [this, notes] {
        if (m_notes == notes)
            m_notes = nullptr;
    });
    connect(
        notes, &FormDigest::closed, this,
        [this](NoteTaking::ReturnWindow retour, const QString& adresse) {
            if (retour == NoteTaking::ReturnWindow::BarreNavigation)
                ouvreBarre(adresse);
            else
                afficheFenetrePrincipale();
        },
        Qt::QueuedConnection);
    Q_EMIT notesOuvertes(notes);
    return notes;
}

void DigestRoutes::afficheFenetrePrincipale()
{
    if (m_main)
        m_main->show();
}

void DigestRoutes::fermeNotesPourFin()
{
    if (m_notes && !m_notes->unloaded())
        m_notes->FermerPourFinDuProgramme();
}

bool DigestRoutes::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Close && watched == m_main.data())
        fermeNotesPourFin();
    return false;
}

} // namespace keo

#include "DigestRoutes.h"

#include "ui/capture/FormBar.h"
#include "ui/notes/FormDigest.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QSessionManager>
#include <QWidget>

namespace keo {

DigestRoutes::DigestRoutes(AppState& app, QWidget& main, QObject* parent)
    : QObject(parent), m_app(app), m_main(&main)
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
    auto* barre = new FormBar(m_app);
    m_barre = barre;
    connect(barre, &FormBar::closed, this, [this, barre](FormBar::Retour retour) {
        if (m_barre == barre)
            m_barre = nullptr;
        if (retour == FormBar::Retour::FenetrePrincipale)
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
    auto* notes = new FormDigest(m_app);
    m_notes = notes;
    connect(notes, &FormDigest::dechargee, this, [this, notes] {
        if (m_notes == notes)
            m_notes = nullptr;
    });
    connect(
        notes, &FormDigest::closed, this,
        [this](PriseDeNotes::Retour retour, const QString& adresse) {
            if (retour == PriseDeNotes::Retour::BarreNavigation)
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

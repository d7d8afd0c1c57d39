/*
 * Drives the note-taking window's life and its links to the rest of the program. Opening resets
 * the return target to the main window, records an opening trace and rereads the fragment
 * templates through the digest object; closing records only a closing trace. Between the two, the
 * window remembers where to return, either the main window or the navigation bar with an address.
 * Saving the tree and turning fragments into a document are handed to SaveFragmentsFile and to the
 * digest writer.
 */
#include "PriseDeNotes.h"

#include "FragmentsFile.h"
#include "core/capture/TraceEvent.h"
#include "core/capture/TraceRecorder.h"
#include "core/shell/AppState.h"
#include "core/users/User.h"

namespace keo {

PriseDeNotes::PriseDeNotes(AppState& app, User& user)
    : m_app(app), m_user(user), m_digest(app, user)
{
}

// Each event carries only its code, with 0 and an empty string for its other fields, and goes
// straight to the application's recorder.
void PriseDeNotes::trace(int code)
{
    TraceEvent event = CreateEventTrace(m_app.errors(), m_app.clock(), code, 0, QString());
    m_app.Recorder().ProcessTrace(event);
}

void PriseDeNotes::Ouverture()
{
    Procedure proc(m_app.errors(), "Digest", "Form_Load");
    RetourFenetrePrincipale();
    trace(TraceCode::ONotes);
    m_digest.relire_frag_extrait_templates();
}

void PriseDeNotes::TraceFermeture()
{
    trace(TraceCode::FNotes);
}

bool PriseDeNotes::SauveNotes(const NotesTree& tree)
{
    return SaveFragmentsFile(m_app, m_user, tree);
}

void PriseDeNotes::RetourFenetrePrincipale()
{
    // The address is cleared here so that an address from an earlier bar return is never kept with
    // the main-window target.
    m_retour = Retour::FenetrePrincipale;
    m_adresse.clear();
}

void PriseDeNotes::RetourBarre(const QString& adresse)
{
    m_retour = Retour::BarreNavigation;
    m_adresse = adresse;
}

QString PriseDeNotes::AdresseAide() const
{
    // Builds an "ms-its:" address into KEO.chm under the application folder, pointing at its
    // note-taking help page.
    return QStringLiteral("ms-its:") + m_app.appFolder() +
           QStringLiteral("/aide/KEO.chm::/Utilisation/Prise_de_notes/prise_de_notes.htm");
}

bool PriseDeNotes::RendreDocument(const QString& title, const QList<Fragment>& Frags)
{
    return m_digest.WriteDigest(title, Frags);
}

} // namespace keo

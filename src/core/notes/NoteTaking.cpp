/*
 * Backs the note-taking window outside its controls. The constructor hands the template choice to
 * a Digest and keeps the program folder for the help address. Ouverture resets the return window,
 * traces the opening and loads the current template's patterns. The other methods trace the
 * closing, save the tree to the fragments file, switch the return target or pass a rendering to
 * the digest.
 */
#include "NoteTaking.h"

#include "FragmentsFile.h"
#include "core/base/ErrorHandler.h"
#include "core/capture/TraceEvent.h"
#include "core/capture/TraceRecorder.h"

namespace keo {

NoteTaking::NoteTaking(ErrorHandler& errors, Dialogs& dialogs, const Clock& clock,
                       TraceRecorder& recorder, TemplateChoice templates, const UserFolder& user)
    : m_errors(errors), m_dialogs(dialogs), m_clock(clock), m_recorder(recorder),
      m_programFolder(templates.programFolder()), m_user(user),
      m_digest(errors, dialogs, std::move(templates), user)
{
}

void NoteTaking::trace(int code)
{
    // The event carries only the code; its other two fields stay zero and empty.
    TraceEvent event = CreateEventTrace(m_errors, m_clock, code, 0, QString());
    m_recorder.ProcessTrace(event);
}

void NoteTaking::Ouverture()
{
    Procedure proc(m_errors, "Digest", "Form_Load");
    returnToMainWindow();
    trace(TraceCode::ONotes);
    m_digest.relire_frag_extrait_templates();
}

void NoteTaking::traceClosing()
{
    trace(TraceCode::FNotes);
}

bool NoteTaking::saveNotes(const NotesTree& tree)
{
    return SaveFragmentsFile(m_errors, m_dialogs, m_clock, m_user, tree);
}

void NoteTaking::returnToMainWindow()
{
    m_returnWindow = ReturnWindow::MainWindow;
    m_adresse.clear();
}

void NoteTaking::returnToBar(const QString& adresse)
{
    m_returnWindow = ReturnWindow::NavigationBar;
    m_adresse = adresse;
}

QString NoteTaking::helpAddress() const
{
    return QStringLiteral("ms-its:") + m_programFolder +
           QStringLiteral("/aide/KEO.chm::/Utilisation/Prise_de_notes/prise_de_notes.htm");
}

bool NoteTaking::RendreDocument(const QString& title, const QList<Fragment>& Frags)
{
    return m_digest.WriteDigest(title, Frags);
}

} // namespace keo

/*
 * Writes the digest page of one document from a user's notes, following the note-taking window's
 * steps. The user is loaded read only, and the notes tree is initialised and then filled from his
 * fragments file. Only after that is the document looked up by title in the tree. The digest is
 * then written, and its file name is printed.
 */
#include "AdminSession.h"
#include "Commands.h"
#include "core/notes/Digest.h"
#include "core/notes/FragmentsFile.h"
#include "core/notes/FragsTreeText.h"
#include "core/notes/NotesTree.h"
#include "core/notes/NotesTreeHost.h"
#include "core/shell/UserOpening.h"
#include "core/users/User.h"

namespace keo::admin {

int runRender(AdminSession& session)
{
    if (!session.readConfiguration())
        return session.finish(false);
    ProgramServices& services = session.services();
    // Nothing comes back for a name that is not registered. The second argument is the document
    // title.
    const std::optional<QString> inscrit = session.registeredName(session.line().arguments.at(0));
    if (!inscrit)
        return session.finish(false);
    const QString& name = *inscrit;
    const QString title = session.line().arguments.at(1);
    // Opened as KEO opens a user, without a session and read only: a command that reads
    // changes none of his files.
    if (!LoadUser(services.session, services.users, name, true))
        return session.finish(false);
    // Once LoadUser has succeeded, CurrentUser is used as set. The notes host and the digest both
    // work on this user's files.
    const User& user = *services.session.CurrentUser;

    // As the note-taking window: notes read, patterns loaded, the document selected.
    UserNotesHost host(user.files());
    NotesTree tree(services.errors, services.dialogs, host);
    tree.Init();
    FragsTreeText(services.errors)
        .RebuildFragsTree(tree, LoadFragmentsFile(services.errors, user.files()));

    const QString key = tree.findDocument(title);
    if (key.isEmpty()) {
        services.dialogs.warning(QStringLiteral("Aucun document intitulé « ") + title +
                                 QStringLiteral(" » dans les notes de ") + name + u'.');
        return session.finish(false);
    }
    Digest digest(services.errors, services.dialogs, services.templates(), user.files());
    digest.relire_frag_extrait_templates();
    // WriteDigest receives the document's text and its assembled fragments, both looked up through
    // the same key. A false return ends the command in failure and prints nothing.
    if (!digest.WriteDigest(tree.text(key), tree.AssembleFragments(key)))
        return session.finish(false);
    // The printed value is the user's digest HTML file name, so a script can open what was
    // written.
    session.out() << user.FileDigestHtmlName() << '\n';
    return session.finish(true);
}

} // namespace keo::admin

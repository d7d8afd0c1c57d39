#pragma once

#include "ZipSupport.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace keo {

class User;
class Groupes;
class UsersFolder;

// What the operations of the administration panel on the selected users tell their caller.
struct OperationResult
{
    // The first confirmation was answered Yes: the operation ran.
    bool confirmee = false;
    // The names processed, in the order of the selection, as the closing box lists them.
    QStringList traites;
    // A failure was reported and the operation stopped there: no closing box.
    bool interrompue = false;
    // A group left Groupes.txt: the group panel reads the groups again.
    bool groupsChanged = false;
};

// The progress window around one archiving or extraction run: shown with the user's name,
// told each file, unloaded at the end of the run whatever its outcome. Any part may be left
// empty; keo-admin and the tests leave it all out.
struct ArchiveProgress
{
    std::function<void(const QString& name)> started;
    ZipFileEvent file;
    std::function<void()> finished;
    // Where the run's long work goes, so that the window keeps painting.
    ZipWorkRunner runner;
};

// The user an operation works on, with his group flags; a group is not looked for among the
// members of other groups. It is the operation's own, never the user open in the program.
std::unique_ptr<User> CreerUtilisateurCourant(UsersFolder& users, const QString& name);

// The question asked before an operation on a member of groups (`groupNames`: each group
// name preceded by CR LF). True on Yes.
bool msgConfirmeSuppression(UsersFolder& users, const QString& action, const QString& name,
                            const QString& groupNames);

// Shared by the operations that read and rewrite the registry themselves.
namespace adminops {

// Users.txt, each name followed by CR LF; blank lines and spaces around a name dropped, as the
// registry reader does. Throws KeoError.
QString readRegistry(UsersFolder& users);
// The names leave Users.txt (ignoring case), read again and rewritten under its lock so that
// the registrations made meanwhile are kept. Throws KeoError.
void removeFromRegistry(UsersFolder& users, const QStringList& names);
// Takes a name out of the lists before any of its files go: a group at `groupPosition` of
// `groups` (0: not a group) out of Groupes.txt, then the name out of Users.txt, the registry's
// lock held throughout so that no other program changes them between. Throws KeoError when
// the registry cannot be changed; false when Groupes.txt could not be (already told). Either
// way the name stays registered.
bool unregister(UsersFolder& users, const QString& name, Groupes& groups, int groupPosition);

// Whether the name stands for a folder directly inside the users folder, so that nothing
// outside it is ever archived, emptied or deleted.
bool isInUsersFolder(UsersFolder& users, const QString& name);
// The box that refuses such a name; the name is not processed.
void refuseName(UsersFolder& users, const QString& name, const QString& title);

// While a running KEO has the user's session open, his files are not changed: true, after a
// box that says who holds it, when the name is then not processed.
bool refuseOpenSession(UsersFolder& users, const QString& name, const QString& title);

// Deletes a folder with its content, read-only folders not forced; a symbolic link (or a
// file in the folder's place) is removed, never followed. Throws KeoError.
void deleteFolder(const QString& path);
// Creates a folder inside an existing one. Throws KeoError.
void createFolder(const QString& path);

// The warning shown when an operation stops on a failure: "TeacherCtl (procedure)", then
// the error number.
void reportFailure(UsersFolder& users, const QString& procedure, int number);
// The box of a failure to read Users.txt.
void reportRegistryFailure(UsersFolder& users, const QString& procedure, int number);
// Users.txt as readRegistry gives it; nothing, after the box above, when it cannot be read.
std::optional<QString> readRegistryOrReport(UsersFolder& users, const QString& procedure);

// The end of an operation on the selection: unless a failure stopped it, the box lists the
// names processed or says none was.
void finishOperation(UsersFolder& users, const OperationResult& result, const QString& aucun,
                     const QString& effectues, const QString& titre);

} // namespace adminops
} // namespace keo

#pragma once

#include <QString>

namespace keo {

class Dialogs;
class UserSession;
class UsersFolder;
struct ArchiveProgress;

// Opening and closing a user, as the main window does it, without the window.

// Names the user, checks his files and loads his trace. False, with the check's own messages,
// when his files do not belong to him or to this version: no user is open then. A restore of
// the user interrupted midway is undone first. With `lectureSeule`, nothing is written: an
// interrupted restore is left as it is, and files of the previous version are refused
// instead of converted.
bool LoadUser(UserSession& session, UsersFolder& users, const QString& name,
              bool lectureSeule = false);

// Unless KEO runs in administrator mode: opens the user's navigation session, under the lock
// in his folder. When his session is already open on another machine or in another KEO, the
// person is told so and may open him for consultation only (nothing is then written to his
// trace or history). False when the person declines: the caller closes the user.
bool OpenSession(UserSession& session, Dialogs& dialogs);

// Closes the user's session when it is open, archiving him then when AutoArchive is set (with
// the progress window, when one is given), then the user.
void FermerUtilisateur(UserSession& session, UsersFolder& users,
                       const ArchiveProgress* progress = nullptr);

} // namespace keo

#pragma once

#include <QString>

namespace keo {

class AppState;
struct ProgressionArchive;

// Opening and closing a user, as the main window does it, without the window.

// Names the user, checks his files and loads his trace. False, with the check's own messages,
// when his files do not belong to him or to this version: no user is open then. A restore of
// the user interrupted midway is undone first. With `lectureSeule`, nothing is written: an
// interrupted restore is left as it is, and files of the previous version are refused
// instead of converted.
bool OuvrirUtilisateur(AppState& app, const QString& name, bool lectureSeule = false);

// Unless KEO runs in administrator mode: opens the user's navigation session.
void OuvrirSession(AppState& app);

// Closes the user's session when it is open, archiving him then when AutoArchive is set (with
// the progress window, when one is given), then the user.
void FermerUtilisateur(AppState& app, const ProgressionArchive* progression = nullptr);

} // namespace keo

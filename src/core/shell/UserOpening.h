#pragma once

#include <QString>

namespace keo {

class AppState;

// Opening and closing a user, as the main window does it, without the window.

// Names the user, checks his files and loads his trace. False, with the check's own messages,
// when his files do not belong to him or to this version: no user is open then.
bool OuvrirUtilisateur(AppState& app, const QString& name);

// Unless KEO runs in administrator mode: opens the user's navigation session.
void OuvrirSession(AppState& app);

// Closes the user's session when it is open, then the user.
void FermerUtilisateur(AppState& app);

} // namespace keo

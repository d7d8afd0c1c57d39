#pragma once

#include <QString>

namespace keo {

class AppState;
class User;

// Files of the previous version carry "version 4.2" on their first line; the rest is alike.

// Converts the user's trace and history files, keeping the previous ones as backups.
void Convertir_V42_Vers_V43(AppState& app, User& user);

// Rewrites one file with the current version line, its previous content kept in `backup`.
// Returns whether the file now holds the converted content.
bool ModifierVersionDansFichier(AppState& app, const QString& file, const QString& backup);

} // namespace keo

#pragma once

#include <QString>

namespace keo {

class UsersFolder;
class Histo;
class TraceEvents;
class User;

// Files of the previous version carry "version 4.2" on their first line; the rest is alike.

// Converts the user's trace and history files, keeping the previous ones as backups. False
// when one of them could not be converted (reported).
bool Convertir_V42_Vers_V43(UsersFolder& users, User& user);

// Rewrites one file with the current version line, its previous content copied to `backup`;
// an earlier backup there is first moved to a free numbered name. Returns whether the file
// now holds the converted content; on failure the file is as it was.
bool ModifierVersionDansFichier(UsersFolder& users, const QString& file, const QString& backup);

// How an update or a rebuild ended.
enum class UpdateResult {
    Effectuee,        // the file was rewritten
    DoneWithoutNames, // the history was rebuilt, but its local copy names were not recovered
    Inutile,          // the file was already current
    NonEffectuee,     // the person kept the existing backup, or the trace was refused
    Echec,            // an error was reported; the files are as they were
};

// Whether an existing backup of the TRACES or HISTORIQUE file may be overwritten.
bool ReponseOui(UsersFolder& users, const QString& kind);

// Updates a trace file of an earlier version and moves the page copies lying in the user
// folder into its html folder. True when the trace file was updated.
bool MajTraces(UsersFolder& users, User& user, UpdateResult* resultat = nullptr);

// Rebuilds the user's history file from his trace file, taking the local copy names back from
// the previous history when there is one; the previous history becomes the backup only when
// the new one is complete. `user` is the open user, freshly opened:
// his history holds no line yet.
UpdateResult MiseAJourFichierHisto(UsersFolder& users, User& user);

// How the history of a session that KEO did not close stands against the trace of it.
enum class SessionHistory {
    Intact,    // it holds every line the trace gives
    Completed, // the lines the trace gives past its end were appended to it
    Different, // it differs from the trace: a rebuild is the teacher's to decide
};

// After a session that ended without being closed: the user's history, from the line of his
// last session on, is compared with the lines his trace of that session gives, as a rebuild
// would give them (copy names aside). The user is open, his trace and history loaded.
SessionHistory CheckLastSessionHistory(UsersFolder& users, User& user, const TraceEvents& trace);

// Where a rebuild writes the new history until it is complete, beside the history file.
QString rebuildingHistoFile(const User& user);

// Gives the lines of the rebuilt history the local copy names of the same lines in the
// history backup, and rewrites the history file. False when an error was reported.
bool AjoutNomFichierHTMLLocal(UsersFolder& users, User& user);

// Where the matching of the rebuilt history against the former one stands: both histories
// come in the order of the trace, so it only moves forward.
struct OldHistoCursor
{
    int courant = 0;
    int derniere = 0; // the position of the last match
};

// The local copy name of the first site or engine line of `ancien`, from the cursor on,
// with that day, time and address; empty when there is none, the cursor then going back to
// the last match. Position 1 starts a new run.
QString ExtraireURLHistoAncien(const Histo& ancien, OldHistoCursor& curseur, int position,
                               const QString& jour, const QString& heure, const QString& url);

} // namespace keo

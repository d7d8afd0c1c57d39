#pragma once

#include "AdminOperations.h"

#include <QString>

namespace keo {

class UsersFolder;

// The three deletion boxes of the panel.
enum class DeletionMode {
    ListAndData,  // "De la liste des inscrits et de toutes les données "
    ListOnly,     // "De la liste des inscrits sans supprimer les données"
    PagesLocales, // "Uniquement des pages copiées localement"
};

// The confirmation of a deletion of the selected names (each followed by CR LF). True on
// Yes; an empty selection is told and gives false.
bool msgDelete(UsersFolder& users, DeletionMode mode, const QString& selection);

// Deletes the local page copies of a user: copies of his trace, history, marks and deletions
// files kept in archives/<stamp>, his html folder emptied (the notes go with it, the archived
// reports stay), his trace and history files reset to their two header lines. Throws
// KeoError when a file step fails; nothing is deleted before the copies are made.
void DelHTML(UsersFolder& users, const QString& folder, const QString& name);

// "Supprimer": the selected names (each followed by CR LF) after the confirmations, then the
// closing box that lists them.
OperationResult DelUser(UsersFolder& users, DeletionMode mode, const QString& selection);

} // namespace keo

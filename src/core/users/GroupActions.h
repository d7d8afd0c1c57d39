#pragma once

#include <QString>

namespace keo {

class UsersFolder;
class Groupes;

// What the group panel does with its buttons, without the panel: keo-admin runs the same.

// Checks a selection of members (names each followed by CR LF): every member's trace and
// history files must pass the file check, and a group needs two members at least. Each
// member is made the current user for his check and released; no current user is left.
bool OkUsersSelect(UsersFolder& users, const QString& selection);

enum class GroupRegistration {
    Inscrit,
    NameRefused,      // the name is refused: the creation is abandoned
    SelectionRefusee, // the members are refused: another selection may follow
    Echec,            // the folder could not be made, or one of that name exists
};

// "Inscrire ce groupe": the name validated again by the user name rules and compared with
// every registered name (`allUsers`, each followed by CR LF) ignoring case, the selection
// checked, then the group created and added to `groups`.
GroupRegistration RegisterGroup(UsersFolder& users, Groupes& groups, const QString& name,
                                const QString& allUsers, const QString& selection,
                                const QString& comment);

// "Supprimer le groupe": after the confirmation, the group at that position (from 1; 0 when
// none is selected) loses its folder, its block in Groupes.txt and its registry line; its
// members are not touched. Returns whether it was deleted.
bool DeleteGroup(UsersFolder& users, Groupes& groups, int position);

} // namespace keo

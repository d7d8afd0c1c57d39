#include "Groupes.h"

#include "core/base/TextFile.h"
#include "core/users/User.h"

namespace keo {

void applyGroupMembership(User& user, const Groupes& groups)
{
    user.estunGroupe = false;
    user.estdansunGroupe = false;
    user.strGroupeName.clear();
    int position = 1;
    for (const Groupe& group : groups) {
        if (group.GroupName == user.Name) {
            user.estunGroupe = true;
            user.idxGroupeInGroupes = position;
        }
        ++position;
    }
    for (const Groupe& group : groups) {
        if (group.members.contains(user.Name)) {
            user.estdansunGroupe = true;
            user.strGroupeName += kCrLf + group.GroupName;
        }
    }
}

} // namespace keo

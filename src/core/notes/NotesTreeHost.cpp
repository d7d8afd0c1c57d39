/*
 * Answers the tree's host questions from the user folder alone: the user and html folders each end
 * with "/", and every new fragment file is named in the html folder whatever page was dropped.
 */
#include "NotesTreeHost.h"

#include "FragmentsFile.h"
#include "core/base/UserFolder.h"

namespace keo {

UserNotesHost::UserNotesHost(const UserFolder& user) : m_user(user) {}

QString UserNotesHost::GetUserPath()
{
    return m_user.path + u'/';
}

QString UserNotesHost::GetUserPathHTML()
{
    return m_user.html + u'/';
}

NewFragmentFile UserNotesHost::GetFragmentFileName(const QString&)
{
    return keo::GetFragmentFileName(m_user.html);
}

} // namespace keo

#include "NotesTreeHost.h"

#include "FragmentsFile.h"
#include "core/users/User.h"

namespace keo {

UserNotesHost::UserNotesHost(const User& user) : m_user(user) {}

QString UserNotesHost::GetUserPath()
{
    return m_user.SavePath() + u'/';
}

QString UserNotesHost::GetUserPathHTML()
{
    return m_user.SavePathHtml() + u'/';
}

NewFragmentFile UserNotesHost::GetFragmentFileName(const QString&)
{
    return keo::GetFragmentFileName(m_user.SavePathHtml());
}

} // namespace keo

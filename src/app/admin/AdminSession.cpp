#include "AdminSession.h"

#include "core/shell/Config.h"
#include "core/users/Groupes.h"
#include "core/users/User.h"

#include <cstdio>
#include <cstdlib>

namespace keo::admin {

AdminSession::AdminSession(const CommandLine& line)
    : m_line(line), m_dialogs(line.yes, line.code),
      m_app(line.appFolder, m_dialogs, m_clock, [] { std::exit(1); }), m_out(stdout)
{
    m_out.setEncoding(QStringConverter::Utf8);
}

bool AdminSession::readConfiguration()
{
    if (!Config(m_app).GetPrivateIniString())
        return false;
    if (!m_line.usersFolder.isEmpty())
        m_app.settings.UsersFolder = m_line.usersFolder;
    // As the main window does with the list of users.
    m_app.Groups.ReadGroups(m_app);
    m_app.ModeProf = false;
    return true;
}

User& AdminSession::designeUtilisateur(const QString& name)
{
    auto user = std::make_unique<User>(m_app);
    user->Name = name;
    user->setSavePath(m_app.settings.UsersFolder + u'/' + name);
    m_app.CurrentUserName = name;
    m_app.CurrentUser = std::move(user);
    return *m_app.CurrentUser;
}

int AdminSession::finish(bool succeeded)
{
    m_out.flush();
    return succeeded && !m_dialogs.errorReported() ? 0 : 1;
}

} // namespace keo::admin

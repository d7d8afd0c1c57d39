/*
 * Builds keo-admin's services over the program folder named on the command line, with terminal
 * dialogs. readConfiguration reads KEO.ini through Config, sets the file-lock wait, reads the
 * groups and leaves ModeProf off. registeredName resolves a word through the registry, and
 * userNamed builds a User from that name and installs it as the session's current user. finish
 * flushes standard output and turns reported errors into exit status 1.
 */
#include "AdminSession.h"

#include "UsersSelection.h"
#include "core/base/SharedFileLock.h"
#include "core/shell/Config.h"
#include "core/users/AdminOperations.h"
#include "core/users/Groupes.h"
#include "core/users/User.h"
#include "core/users/Users.h"
#include "core/users/UsersFolder.h"

#include <cstdio>
#include <cstdlib>

namespace keo::admin {

// Members are initialised in declaration order, so m_dialogs exists before m_services receives it.
// The callback ends the process with status 1.
AdminSession::AdminSession(const CommandLine& line)
    : m_line(line), m_dialogs(line.yes, line.code),
      m_services(line.appFolder, m_dialogs, m_clock, [] { std::exit(1); }), m_out(stdout)
{
    m_out.setEncoding(QStringConverter::Utf8);
}

bool AdminSession::readConfiguration()
{
    Config config(m_services.errors, m_services.dialogs, m_services.settings, m_services.program,
                  m_services.session);
    config.setUsersFolderGiven(m_line.usersFolder);
    if (!config.GetPrivateIniString())
        return false;
    // Seconds to milliseconds, e.g. 5 gives 5000. The value is static, so it applies to every
    // SharedFileLock from then on.
    SharedFileLock::waitMilliseconds = m_services.settings.LockWaitSeconds * 1000;
    // As the main window does with the list of users.
    m_services.users.Groups.ReadGroups(m_services.users);
    m_services.session.ModeProf = false;
    return true;
}

std::optional<QString> AdminSession::registeredName(const QString& word)
{
    const std::optional<QStringList> names =
        registeredSelection(m_services.dialogs, Users(m_services.users).ReadUsers(), {word});
    if (!names)
        return std::nullopt;
    // Only the first name of the selection is kept.
    const QString name = names->constFirst();
    // A registry edited by hand could hold a name that leaves the users folder.
    if (!adminops::isInUsersFolder(m_services.users, name)) {
        adminops::refuseName(m_services.users, name, QString());
        return std::nullopt;
    }
    return name;
}

User* AdminSession::userNamed(const QString& word)
{
    const std::optional<QString> found = registeredName(word);
    if (!found)
        return nullptr;
    const QString& name = *found;
    auto user = std::make_unique<User>(m_services.users);
    user->Name = name;
    user->setSavePath(m_services.settings.UsersFolder + u'/' + name);
    m_services.session.CurrentUserName = name;
    // The session takes ownership, replacing any previous current user; the returned pointer is
    // valid only while it stays current.
    m_services.session.CurrentUser = std::move(user);
    return m_services.session.CurrentUser.get();
}

int AdminSession::finish(bool succeeded)
{
    m_out.flush();
    // Even a successful command returns 1 when the dialogs reported an error along the way.
    return succeeded && !m_dialogs.errorReported() ? 0 : 1;
}

} // namespace keo::admin

#include "AdminSession.h"

#include "UsersSelection.h"
#include "core/shell/Config.h"
#include "core/users/AdminOperations.h"
#include "core/users/Groupes.h"
#include "core/users/User.h"
#include "core/users/Users.h"
#include "core/users/UsersFolder.h"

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
    Config config(m_app);
    config.setUsersFolderGiven(m_line.usersFolder);
    if (!config.GetPrivateIniString())
        return false;
    // As the main window does with the list of users.
    m_app.usersFolder().Groups.ReadGroups(m_app.usersFolder());
    m_app.ModeProf = false;
    return true;
}

std::optional<QString> AdminSession::nomInscrit(const QString& word)
{
    const std::optional<QStringList> names =
        selectionInscrite(m_app, Users(m_app.usersFolder()).ReadUsers(), {word});
    if (!names)
        return std::nullopt;
    const QString name = names->constFirst();
    // A registry edited by hand could hold a name that leaves the users folder.
    if (!adminops::dossierDansLesUtilisateurs(m_app.usersFolder(), name)) {
        adminops::refuserNom(m_app.usersFolder(), name, QString());
        return std::nullopt;
    }
    return name;
}

User* AdminSession::designeUtilisateur(const QString& word)
{
    const std::optional<QString> found = nomInscrit(word);
    if (!found)
        return nullptr;
    const QString& name = *found;
    auto user = std::make_unique<User>(m_app.usersFolder());
    user->Name = name;
    user->setSavePath(m_app.settings.UsersFolder + u'/' + name);
    m_app.CurrentUserName = name;
    m_app.CurrentUser = std::move(user);
    return m_app.CurrentUser.get();
}

int AdminSession::finish(bool succeeded)
{
    m_out.flush();
    return succeeded && !m_dialogs.errorReported() ? 0 : 1;
}

} // namespace keo::admin

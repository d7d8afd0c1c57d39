/*
 * Shows the registered users that a Users object reads from the users folder, in the order
 * Users::sortAsTheLists gives, with extended multiple selection. Every reread also clears the
 * selection and rebuilds the folder's groups. The operations take names as CR LF text, built from
 * the rows by allNames or selectedNames. NewUser registers through keo::NewUser, shows a notice
 * when the kept name differs from the typed one, and rebuilds the sorted rows with the new name
 * added.
 */
#include "UsersListCtl.h"

#include "core/base/AppSettings.h"
#include "core/base/Dialogs.h"
#include "core/base/ErrorHandler.h"
#include "core/base/TextFile.h"
#include "core/users/UserNames.h"
#include "core/users/UsersFolder.h"

#include <QFileInfo>

namespace keo {

UsersListCtl::UsersListCtl(ErrorHandler& errors, AppSettings& settings, UsersFolder& usersFolder,
                           QWidget* parent)
    : QListWidget(parent), m_errors(errors), m_settings(settings), m_usersFolder(usersFolder),
      m_users(usersFolder)
{
    setObjectName(QStringLiteral("UserList"));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A long users folder stays quick to fill: every row has the same height.
    setUniformItemSizes(true);
    ReadUsers();
}

void UsersListCtl::fill(QStringList names)
{
    // The order of every list of users, which QListWidget's own sorting would not give.
    Users::sortAsTheLists(names);
    clear();
    addItems(names);
}

void UsersListCtl::ReadUsers()
{
    Procedure proc(m_errors, "UsersListCtl", "ReadUsers");
    fill(m_users.ReadUsers());
    // The rows are new after a reread, so no selection carries over.
    NoUserSelect();
    // The groups come with the users: a group is registered like a user.
    m_usersFolder.Groups = Groupes();
    m_usersFolder.Groups.ReadGroups(m_usersFolder);
}

void UsersListCtl::NoUserSelect()
{
    clearSelection();
}

QStringList UsersListCtl::allNames() const
{
    QStringList names;
    names.reserve(count());
    for (int row = 0; row < count(); ++row)
        names << item(row)->text();
    return names;
}

QStringList UsersListCtl::selectedNames() const
{
    QStringList names;
    // Rows are scanned top to bottom, so the names come in display order, whatever order they were
    // clicked in.
    for (int row = 0; row < count(); ++row) {
        if (item(row)->isSelected())
            names << item(row)->text();
    }
    return names;
}

QString UsersListCtl::AllUsers() const
{
    return textfile::joinLines(allNames());
}

QString UsersListCtl::UserSelectionMultiple() const
{
    return textfile::joinLines(selectedNames());
}

bool UsersListCtl::ExistDossier(const QString& name) const
{
    // The path joins the settings' folder and the name with '/', and it matches a file as well as
    // a folder.
    return QFileInfo::exists(m_settings.UsersFolder + u'/' + name);
}

QString UsersListCtl::NewUser()
{
    Procedure proc(m_errors, "UsersListCtl", "NewUser");
    QString typed;
    // typed receives what was entered, so nameKeptNotice can compare it with the name actually
    // kept; an empty name means nothing was registered.
    const QString name = keo::NewUser(m_usersFolder, m_users, allNames(), std::nullopt, &typed);
    const QString notice = nameKeptNotice(typed, name);
    if (!notice.isEmpty())
        m_usersFolder.dialogs().information(notice, kNameKeptTitle);
    if (!name.isEmpty()) {
        // The new name is not just appended: the whole list is sorted again so it lands in its
        // place.
        QStringList names = allNames();
        names << name;
        fill(names);
    }
    return name;
}

void UsersListCtl::armerOperation(QObject* page)
{
    // Only emits the signal; each connected page decides what to disarm.
    Q_EMIT operationArmee(page);
}

} // namespace keo

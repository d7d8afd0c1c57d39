#include "UsersCtl.h"

#include "core/base/ErrorHandler.h"
#include "core/users/UsersFolder.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <utility>

namespace keo {

UsersCtl::UsersCtl(ErrorHandler& errors, UsersFolder& usersFolder, std::function<bool()> isUserOpen,
                   QWidget* parent)
    : QWidget(parent), m_errors(errors), m_usersFolder(usersFolder),
      m_isUserOpen(std::move(isUserOpen)), m_users(usersFolder)
{
    m_list = new QComboBox(this);
    m_list->setObjectName(QStringLiteral("UserList"));
    m_list->setEditable(false);
    m_list->setMaxVisibleItems(15);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    // The pupil's pick only, even of the name already shown; filling the list raises nothing.
    connect(m_list, &QComboBox::activated, this, &UsersCtl::UserList_Click);
}

void UsersCtl::ReadUsers()
{
    Procedure proc(m_errors, "UsersCtl", "ReadUsers");
    m_list->clear();
    QStringList names = m_users.ReadUsers();
    Users::sortAsTheLists(names);
    m_list->addItems(names);
    m_list->setCurrentIndex(-1);
    // The groups are read again with the users: a group is created or deleted with its user.
    m_usersFolder.Groups.ReadGroups(m_usersFolder);
}

void UsersCtl::UserList_Click(int index)
{
    Procedure proc(m_errors, "UsersCtl", "UserList_Click");
    if (index < 0)
        return;
    const QString name = m_list->itemText(index);
    if (m_isUserOpen && m_isUserOpen())
        Q_EMIT AbandonnerUtilisateur();
    Q_EMIT NouvelUtilisateur(name);
}

} // namespace keo

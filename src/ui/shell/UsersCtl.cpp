#include "UsersCtl.h"

#include "core/shell/AppState.h"

#include <QCollator>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLocale>
#include <algorithm>
#include <utility>

namespace keo {

UsersCtl::UsersCtl(AppState& app, std::function<bool()> isUserOpen, QWidget* parent)
    : QWidget(parent), m_app(app), m_isUserOpen(std::move(isUserOpen)), m_users(app)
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
    Procedure proc(m_app.errors(), "UsersCtl", "ReadUsers");
    m_list->clear();
    QStringList names = m_users.ReadUsers();
    // Sorted as a French reader expects: case and accents do not come first.
    QCollator collator{QLocale(QLocale::French, QLocale::France)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(names.begin(), names.end(), [&](const QString& a, const QString& b) {
        return collator.compare(a, b) < 0;
    });
    m_list->addItems(names);
    m_list->setCurrentIndex(-1);
    // The groups are read again with the users: a group is created or deleted with its user.
    Groupes groups;
    groups.ReadGroups(m_app);
    m_app.Groups = std::move(groups);
}

void UsersCtl::UserList_Click(int index)
{
    Procedure proc(m_app.errors(), "UsersCtl", "UserList_Click");
    if (index < 0)
        return;
    const QString name = m_list->itemText(index);
    if (m_isUserOpen && m_isUserOpen())
        Q_EMIT AbandonnerUtilisateur();
    Q_EMIT NouvelUtilisateur(name);
}

} // namespace keo

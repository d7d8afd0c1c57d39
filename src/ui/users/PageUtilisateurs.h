#pragma once

#include <QWidget>

namespace keo {

class AppState;
class UsersListCtl;

// The "Utilisateurs" tab of the administration panel: its operations act on the users selected
// in the list beside the tabs.
class PageUtilisateurs : public QWidget
{
    Q_OBJECT

public:
    PageUtilisateurs(AppState& app, UsersListCtl& users, QWidget* parent = nullptr);

private:
    AppState& m_app;
    UsersListCtl& m_users;
};

} // namespace keo

#pragma once

#include <QWidget>

namespace keo {

class AppState;
class UsersListCtl;

// The "Mises à jour" tab of the administration panel: its operations act on the users selected
// in the list beside the tabs.
class PageMisesAJour : public QWidget
{
    Q_OBJECT

public:
    PageMisesAJour(AppState& app, UsersListCtl& users, QWidget* parent = nullptr);

private:
    AppState& m_app;
    UsersListCtl& m_users;
};

} // namespace keo

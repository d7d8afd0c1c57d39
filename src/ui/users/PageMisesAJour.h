#pragma once

#include <QWidget>

class QCheckBox;
class QPushButton;

namespace keo {

class AppState;
class OperationChecks;
class UsersListCtl;
enum class ModeMiseAJour;

// The "Mises à jour" tab of the administration panel: its operations act on the users selected
// in the list beside the tabs.
class PageMisesAJour : public QWidget
{
    Q_OBJECT

public:
    PageMisesAJour(AppState& app, UsersListCtl& users, QWidget* parent = nullptr);

private:
    void CommandMaj_Click(ModeMiseAJour mode);

    AppState& m_app;
    UsersListCtl& m_users;
    OperationChecks* m_checks;
    QCheckBox* m_depuisTraces;
    QPushButton* m_creation;
    QCheckBox* m_fichiers;
    QPushButton* m_miseAJour;
};

} // namespace keo

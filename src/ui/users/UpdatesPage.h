#pragma once

#include <QWidget>

class QCheckBox;
class QPushButton;

namespace keo {

class ErrorHandler;
class UsersFolder;
class OperationChecks;
class UsersListCtl;
enum class UpdateMode;

// The "Mises à jour" tab of the administration panel: its operations act on the users selected
// in the list beside the tabs.
class UpdatesPage : public QWidget
{
    Q_OBJECT

public:
    UpdatesPage(ErrorHandler& errors, UsersFolder& usersFolder, UsersListCtl& users,
                QWidget* parent = nullptr);

private:
    void CommandMaj_Click(UpdateMode mode);

    ErrorHandler& m_errors;
    UsersFolder& m_usersFolder;
    UsersListCtl& m_users;
    OperationChecks* m_checks;
    QCheckBox* m_depuisTraces;
    QPushButton* m_creation;
    QCheckBox* m_fichiers;
    QPushButton* m_miseAJour;
};

} // namespace keo

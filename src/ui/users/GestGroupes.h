#pragma once

#include "core/users/Groupes.h"

#include <QPointer>
#include <QWidget>

class QGroupBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace keo {

class ErrorHandler;
class UsersFolder;
class UsersListCtl;

// The group panel of the administration panel's "Groupes" tab.
class GestGroupes : public QWidget
{
    Q_OBJECT

public:
    explicit GestGroupes(ErrorHandler& errors, UsersFolder& usersFolder, QWidget* parent = nullptr);

    // Reads the groups again, shows the first one and hides the creation frame.
    void Init();

    // The list of registered users whose selection makes the members of a new group. Without
    // one, the list of users of the panel's window is taken.
    void setUsersList(UsersListCtl* list);

Q_SIGNALS:
    // Users were registered or removed: the list beside the tabs must be read again.
    void usersChanged();

private:
    QGroupBox* buildGroupListFrame();
    void buildGroupFrame();
    void buildCreationFrame();
    void buildLayout(QGroupBox* crees);
    void connectControls();
    void fillList();
    void lstGroupes_Click(int row);
    void cmdCreer_Click();
    void cmdAnnuler_Click();
    void cmdInscrire_Click();
    void cmdSupprimer_Click();
    UsersListCtl* usersList();

    ErrorHandler& m_errors;
    UsersFolder& m_usersFolder;
    // The panel's own groups, read at each Init.
    Groupes m_groupes;
    QPointer<UsersListCtl> m_usersList;

    QListWidget* m_lstGroupes;
    QPushButton* m_cmdCreer;
    QGroupBox* m_frameGroupe;
    QPlainTextEdit* m_txtInfoGroupe;
    QPushButton* m_cmdSupprimer;
    QGroupBox* m_frameCreation;
    QLineEdit* m_txtNomGroupe;
    QPlainTextEdit* m_txtCommentGroupe;
    QPushButton* m_cmdInscrire;
    QPushButton* m_cmdAnnuler;
};

} // namespace keo

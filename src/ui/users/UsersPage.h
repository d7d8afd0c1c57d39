#pragma once

#include <QWidget>

class QCheckBox;
class QPushButton;

namespace keo {

class ErrorHandler;
class Dialogs;
struct AppSettings;
class UsersFolder;
class FormUnzip;
class FormZip;
class OperationChecks;
class UsersListCtl;

// The "Utilisateurs" tab of the administration panel: its operations act on the users selected
// in the list beside the tabs.
class UsersPage : public QWidget
{
    Q_OBJECT

public:
    UsersPage(ErrorHandler& errors, Dialogs& dialogs, AppSettings& settings,
              UsersFolder& usersFolder, UsersListCtl& users, QWidget* parent = nullptr);

    // Clears every operation box of the panel.
    void Unckecked_Control_Checkbox();

Q_SIGNALS:
    // A group left Groupes.txt with its user: the group panel reads the groups again.
    void groupsChanged();

private:
    QWidget* buildSelectionFrame();
    QWidget* buildArchivingFrame(QWidget* selection);
    QWidget* buildDeletionFrame(QWidget* selection);
    QWidget* buildRegenerationFrame();
    void buildLayout(QWidget* selection, QWidget* regeneration);
    void connectControls();
    void CommandSupprimer_Click();
    void CommandZip_Click();
    void CommandFichierZip_Click();
    void CommandInscrire_Click();
    // The zip file chosen by the teacher; empty when he cancels.
    QString FileSelected();
    void afterOperation(bool groupsWereChanged);

    ErrorHandler& m_errors;
    Dialogs& m_dialogs;
    AppSettings& m_settings;
    UsersFolder& m_usersFolder;
    UsersListCtl& m_users;
    OperationChecks* m_checks;

    QCheckBox* m_conserver;
    QCheckBox* m_supprimerArchive;
    QPushButton* m_archiver;
    QCheckBox* m_listeEtDonnees;
    QCheckBox* m_listeSeulement;
    QCheckBox* m_pagesLocales;
    QPushButton* m_supprimer;
    QCheckBox* m_depuisZip;
    QPushButton* m_fichierZip;
    QPushButton* m_inscrire;

    FormZip* m_formZip = nullptr;
    FormUnzip* m_formUnzip = nullptr;
};

} // namespace keo

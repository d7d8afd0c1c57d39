#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;

namespace keo {

class ErrorHandler;
class Dialogs;
struct AppSettings;
class ProgramFolder;
class UsersFolder;
class GestGroupes;
class ModelsViewCtl;
class UpdatesPage;
class UsersPage;
class UsersListCtl;

// The content of the administration panel: five tabs and, beside them, the registered users
// ("Inscrits :"), hidden on "Modèles".
class TeacherCtl : public QWidget
{
    Q_OBJECT

public:
    enum Tab { ConfigurationTab, UsersTab, UpdatesTab, TemplatesTab, GroupsTab };

    explicit TeacherCtl(ErrorHandler& errors, Dialogs& dialogs, AppSettings& settings,
                        ProgramFolder& program, UsersFolder& usersFolder,
                        QWidget* parent = nullptr);

    // "Sauvegarder la configuration" is checked: the configuration is written at closing.
    bool gMakeSaveConfig = false;
    // "Enregistrer le modèle sélectionné dans le fichier de configuration" is checked.
    bool MakeSaveModele = false;

    // Fills the panel from the settings and shows the first tab.
    void Init();
    // Fills the trace mode list; an unset trace mode takes the configured one.
    void Init_TraceMode();

    // The panel got the focus back: the users folder (and the list with it) and the access code
    // box show the settings again.
    void refreshOnReturn();
    // What is being typed in the start URL and access code boxes becomes the setting, as
    // leaving the box does.
    void validateEntries();

    UsersListCtl* usersList() const { return m_users; }
    QTabWidget* tabs() const { return m_tabs; }

    // What the access code box shows for a code that is set: the code itself never shows.
    static const QString kCodeDefini;

public Q_SLOTS:
    // "...": the users folder dialog, the panel disabled until it closes.
    void CommandDossier_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* configurationPage();
    QWidget* templatesPage();
    void SSTab1_Click(int index);
    void showFolder();
    void showUrl();
    void showCode();
    void TextBoxURL_LostFocus();
    void TextBoxCodeAdmin_LostFocus();
    void TraceMode_Click(int index);

    ErrorHandler& m_errors;
    Dialogs& m_dialogs;
    AppSettings& m_settings;
    ProgramFolder& m_program;
    UsersFolder& m_usersFolder;
    QTabWidget* m_tabs = nullptr;
    QLabel* m_inscrits = nullptr;
    UsersListCtl* m_users = nullptr;
    QPlainTextEdit* m_dossier = nullptr;
    QPlainTextEdit* m_url = nullptr;
    QComboBox* m_traceMode = nullptr;
    QLineEdit* m_code = nullptr;
    QCheckBox* m_saveConfig = nullptr;
    QCheckBox* m_archivage = nullptr;
    QCheckBox* m_saveModele = nullptr;
    ModelsViewCtl* m_modeles = nullptr;
    UsersPage* m_usersPage = nullptr;
    UpdatesPage* m_updatesPage = nullptr;
    GestGroupes* m_groupes = nullptr;
    bool m_codeBeingTyped = false;
};

} // namespace keo

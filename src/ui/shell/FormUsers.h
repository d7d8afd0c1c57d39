#pragma once

#include <QMetaMethod>
#include <QPointer>
#include <QWidget>

class QLabel;

namespace keo {

class ErrorHandler;
class Dialogs;
struct AppSettings;
class ProgramFolder;
class UsersFolder;
class UserSession;
class ElidedLabel;
class FrmSplash;
class UserInfoPanel;
class UsersCtl;
class UsersToolbar;

// The main window: the pupil picks his name, then navigates, takes notes or quits; the
// administrator enters the administration panel from here. It deletes itself when closed
// (unloaded): create it with new.
class FormUsers : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kHelpTopic = 11000;

    explicit FormUsers(ErrorHandler& errors, Dialogs& dialogs, AppSettings& settings,
                       ProgramFolder& program, UsersFolder& usersFolder, UserSession& session,
                       QWidget* parent = nullptr);
    ~FormUsers() override;

    QString ReadDescriptionModele() const;

    // Opening and closing a user. For now they only keep the name and whether a user is open;
    // loading the user's files, his trace and his history comes here.
    bool userOpen() const;
    void InfosUtilisateur();
    void FermerUtilisateur();

    // Asks for the administrator code when one is set; whether access is granted.
    bool Acces_Gestion();
    void msgNoUserSelect();

    // Cleared when the window is left for the administration panel: no farewell screen then.
    bool farewell() const { return m_farewell; }
    // The about/farewell window while it is loaded.
    FrmSplash* splash() const;
    UsersCtl* usersCtl() const { return m_usersCtl; }

public Q_SLOTS:
    void Toolbar1_ButtonClick(int index);
    void NouvelUtilisateur(const QString& name);
    void AbandonnerUtilisateur();

Q_SIGNALS:
    void helpRequested(int topic);
    void closeHelpRequested();
    // The windows that take the main window's place; it is hidden when they are asked for.
    void navigateRequested();
    void takeNotesRequested();
    void administrationRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    // The sessions recorded while the window was hidden show when it comes back.
    void showEvent(QShowEvent* event) override;

private:
    void Form_Load();
    // Builds the toolbar and the bands, once.
    void Init();
    void Form_KeyDown(int keyCode, int shift, bool& handled);
    void Quitter();
    void Naviguer();
    void PrendreDesNotes();
    void Gerer();
    void APropos();
    template <class Signal> bool hasReceiver(Signal signal) const
    {
        return isSignalConnected(QMetaMethod::fromSignal(signal));
    }
    void notYetAvailable();
    FrmSplash* loadSplash();

    ErrorHandler& m_errors;
    Dialogs& m_dialogs;
    AppSettings& m_settings;
    ProgramFolder& m_program;
    UsersFolder& m_usersFolder;
    UserSession& m_session;
    bool m_farewell = true;
    QPointer<FrmSplash> m_splash;
    UsersToolbar* m_toolbar = nullptr;
    UsersCtl* m_usersCtl = nullptr;
    QLabel* m_mode = nullptr;
    ElidedLabel* m_usersFolderLabel = nullptr;
    ElidedLabel* m_template = nullptr;
    UserInfoPanel* m_panel = nullptr;
};

} // namespace keo

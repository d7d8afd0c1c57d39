#pragma once

#include <QString>
#include <QWidget>

namespace keo {

class ErrorHandler;
class Dialogs;
struct AppSettings;
class ProgramFolder;
class UsersFolder;
class UserSession;
class TeacherCtl;

// The administration panel " KEO - Gestion des utilisateurs". Closing it, however it is
// closed, saves the configuration when asked to and gives the main window back; it deletes
// itself then.
class FormTeacher : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kHelpTopic = 10000;

    explicit FormTeacher(ErrorHandler& errors, Dialogs& dialogs, AppSettings& settings,
                         ProgramFolder& program, UsersFolder& usersFolder, UserSession& session,
                         QWidget* parent = nullptr);

    TeacherCtl* teacherCtl() const { return m_ctl; }

public Q_SLOTS:
    void CommandQuitterUtilisateur_Click();
    void CommandQuitterAdministrateur_Click();
    void CommandAnnuler_Click();

Q_SIGNALS:
    void helpRequested(int topic);
    // The panel is closing: a fresh main window takes its place.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The settings the panel edits, as they were at its opening.
    struct Snapshot
    {
        QString UsersFolder;
        QString StartingURL;
        QString TraceMode;
        QString AdminCode;
        bool AutoArchive = false;
        QString TemplateFile;
        QString TemplateDescription;
        QString TemplateExtraitFile;
        QString TemplateFragmentFile;
        QString TemplatePicture;
    };

    void Form_Load();
    void Form_KeyDown(int keyCode, int shift, bool& handled);
    void takeSnapshot();
    void restoreSnapshot();
    void quit(bool administrateur);

    ErrorHandler& m_errors;
    Dialogs& m_dialogs;
    AppSettings& m_settings;
    ProgramFolder& m_program;
    UsersFolder& m_usersFolder;
    UserSession& m_session;
    TeacherCtl* m_ctl = nullptr;
    Snapshot m_snapshot;
    bool m_cancelled = false;
    bool m_closed = false;
};

} // namespace keo

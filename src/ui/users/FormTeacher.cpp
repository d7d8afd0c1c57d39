/*
 * Hosts the administration control with three buttons: quit as user, quit as administrator, or
 * cancel. On load it copies ten settings fields. Annuler writes them back before closing, while
 * both quit buttons set the session's two administrator flags and close. Closing, from a button or
 * the title bar, runs once: it validates what was being typed unless cancelled, saves the
 * configuration when the control asked for it, and emits closed. The window deletes itself once
 * closed.
 */
#include "FormTeacher.h"

#include "PanelControls.h"
#include "TeacherCtl.h"
#include "core/base/AppSettings.h"
#include "core/base/Dialogs.h"
#include "core/base/ErrorHandler.h"
#include "core/base/ProgramFolder.h"
#include "core/shell/SaveConfig.h"
#include "core/shell/UserSession.h"
#include "core/users/UsersFolder.h"
#include "ui/base/CentreOnScreen.h"
#include "ui/base/KeyCodes.h"
#include "ui/base/KeyPreview.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace keo {

FormTeacher::FormTeacher(ErrorHandler& errors, Dialogs& dialogs, AppSettings& settings,
                         ProgramFolder& program, UsersFolder& usersFolder, UserSession& session,
                         QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_errors(errors), m_dialogs(dialogs), m_settings(settings), m_program(program),
      m_usersFolder(usersFolder), m_session(session)
{
    setObjectName(QStringLiteral("FormTeacher"));
    // Deleted after its close is accepted: keep no pointer to it past closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral(" KEO - Gestion des utilisateurs"));
    previewKeys(this, &FormTeacher::Form_KeyDown);

    m_ctl = new TeacherCtl(errors, dialogs, settings, program, usersFolder, this);
    m_ctl->setObjectName(QStringLiteral("TeacherCtl1"));
    QPushButton* utilisateur = panel::pushButton(QStringLiteral("Quitter en mode utilisateur"),
                                                 "CommandQuitterUtilisateur", this);
    QPushButton* administrateur = panel::pushButton(
        QStringLiteral("Quitter en mode administrateur"), "CommandQuitterAdministrateur", this);
    QPushButton* annuler = panel::pushButton(QStringLiteral("Annuler"), "CommandAnnuler", this);
    connect(utilisateur, &QPushButton::clicked, this,
            &FormTeacher::CommandQuitterUtilisateur_Click);
    connect(administrateur, &QPushButton::clicked, this,
            &FormTeacher::CommandQuitterAdministrateur_Click);
    connect(annuler, &QPushButton::clicked, this, &FormTeacher::CommandAnnuler_Click);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(utilisateur);
    buttons->addWidget(administrateur);
    buttons->addStretch(1);
    buttons->addWidget(annuler);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_ctl, 1);
    layout->addLayout(buttons);

    Form_Load();
}

void FormTeacher::Form_Load()
{
    Procedure proc(m_errors, "FormTeacher", "Form_Load");
    m_ctl->Init();
    m_ctl->Init_TraceMode();
    // The snapshot is taken after the control's Init, so it holds the settings as they stand once
    // the control is set up.
    takeSnapshot();
    // Fixed, and large enough for what the tabs hold.
    setFixedSize(sizeHint().expandedTo(QSize(760, 480)));
    centreOnScreen(*this);
}

void FormTeacher::takeSnapshot()
{
    // Annuler restores only these ten fields; any other setting the control changes stays changed.
    const AppSettings& s = m_settings;
    m_snapshot = {s.UsersFolder,         s.StartingURL,         s.TraceMode,
                  s.AdminCode,           s.AutoArchive,         s.TemplateFile,
                  s.TemplateDescription, s.TemplateExtraitFile, s.TemplateFragmentFile,
                  s.TemplatePicture};
}

void FormTeacher::restoreSnapshot()
{
    AppSettings& s = m_settings;
    s.UsersFolder = m_snapshot.UsersFolder;
    s.StartingURL = m_snapshot.StartingURL;
    s.TraceMode = m_snapshot.TraceMode;
    s.AdminCode = m_snapshot.AdminCode;
    s.AutoArchive = m_snapshot.AutoArchive;
    s.TemplateFile = m_snapshot.TemplateFile;
    s.TemplateDescription = m_snapshot.TemplateDescription;
    s.TemplateExtraitFile = m_snapshot.TemplateExtraitFile;
    s.TemplateFragmentFile = m_snapshot.TemplateFragmentFile;
    s.TemplatePicture = m_snapshot.TemplatePicture;
}

void FormTeacher::quit(bool administrateur)
{
    // Both flags take the same value: true for the administrator button, false for the user one.
    m_session.AdminMode = administrateur;
    m_session.ModeProf = administrateur;
    close();
}

void FormTeacher::CommandQuitterUtilisateur_Click()
{
    Procedure proc(m_errors, "FormTeacher", "CommandQuitterUtilisateur_Click");
    quit(false);
}

void FormTeacher::CommandQuitterAdministrateur_Click()
{
    Procedure proc(m_errors, "FormTeacher", "CommandQuitterAdministrateur_Click");
    quit(true);
}

void FormTeacher::CommandAnnuler_Click()
{
    Procedure proc(m_errors, "FormTeacher", "CommandAnnuler_Click");
    // Set before close so that closeEvent skips validateEntries; the restore comes first, so a
    // save from closeEvent writes the restored values.
    m_cancelled = true;
    restoreSnapshot();
    close();
}

void FormTeacher::Form_KeyDown(int keyCode, int shift, bool& handled)
{
    Procedure proc(m_errors, "FormTeacher", "Form_KeyDown",
                   {QString::number(keyCode), QString::number(shift)});
    // F1 asks for this window's help topic and marks the key as handled.
    if (keyCode == kKeyF1) {
        Q_EMIT helpRequested(kHelpTopic);
        handled = true;
    }
}

void FormTeacher::changeEvent(QEvent* event)
{
    // Back from the users folder dialog, or from another program.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        m_ctl->refreshOnReturn();
    QWidget::changeEvent(event);
}

void FormTeacher::closeEvent(QCloseEvent* event)
{
    Procedure proc(m_errors, "FormTeacher", "Form_Unload");
    // Any close after the first is accepted at once, without validating, saving or emitting closed
    // again.
    if (m_closed) {
        event->accept();
        return;
    }
    m_closed = true;
    // Closed from its title bar: what was being typed counts, as leaving the box would.
    if (!m_cancelled)
        m_ctl->validateEntries();
    // Either flag from the control triggers a save, even after Annuler; MakeSaveModele is also
    // passed on to SaveConfig.
    if (m_ctl->gMakeSaveConfig || m_ctl->MakeSaveModele)
        SaveConfig(m_errors, m_dialogs, m_settings, m_program, m_session, m_ctl->MakeSaveModele);
    event->accept();
    // closed is emitted after the save, while the window still exists; the deletion follows the
    // accepted close.
    Q_EMIT closed();
}

} // namespace keo

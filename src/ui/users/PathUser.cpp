/*
 * Dialog for choosing the users folder. A PathUserFolder, started from settings.UsersFolder, holds
 * the folder being chosen, and the buttons change it, add to it or shorten it. The read-only line
 * shows the folder after each change. Ok closes the dialog only when that object's Ok accepts the
 * folder for settings.UsersFolder; Annuler just rejects.
 */
#include "PathUser.h"

#include "GetOneFolder.h"
#include "PanelControls.h"
#include "core/base/AppSettings.h"
#include "core/base/Dialogs.h"
#include "core/base/ErrorHandler.h"
#include "core/help/HelpTopics.h"
#include "platform/help/WindowHelp.h"
#include "ui/base/CentreOnScreen.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace keo {

PathUser::PathUser(ErrorHandler& errors, Dialogs& dialogs, AppSettings& settings, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_errors(errors), m_dialogs(dialogs), m_settings(settings),
      m_folder(dialogs, settings.UsersFolder)
{
    setObjectName(QStringLiteral("PathUser"));
    setWindowTitle(QStringLiteral("Modification du dossier de sauvegarde"));
    WindowHelp::declare(this, helptopic::kAdministration);

    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("Text1"));
    // Shown, never typed in: only the buttons change the folder being chosen.
    m_text->setReadOnly(true);
    m_text->setMinimumWidth(420);

    QPushButton* ok = panel::pushButton(QStringLiteral("Ok"), "CommandOk", this);
    QPushButton* annuler = panel::pushButton(QStringLiteral("Annuler"), "CommandAnnuler", this);
    QPushButton* changer =
        panel::pushButton(QStringLiteral("Changer de dossier"), "CommandChanger", this);
    QPushButton* ajouter =
        panel::pushButton(QStringLiteral("Ajouter un sous dossier"), "CommandAjouter", this);
    QPushButton* supprimer =
        panel::pushButton(QStringLiteral("Supprimer le dernier dossier"), "CommandSupprimer", this);
    // With autoDefault off on every button, Enter triggers only Ok, the default.
    for (QPushButton* button : {ok, annuler, changer, ajouter, supprimer})
        button->setAutoDefault(false);
    ok->setDefault(true);

    auto* layout = new QGridLayout(this);
    auto* label = new QLabel(QStringLiteral("Dossier de sauvegarde"), this);
    layout->addWidget(label, 0, 0, 1, 3);
    layout->addWidget(m_text, 1, 0, 1, 3);
    layout->addWidget(changer, 2, 0);
    layout->addWidget(ajouter, 2, 1);
    layout->addWidget(supprimer, 2, 2);
    layout->addWidget(ok, 3, 1);
    layout->addWidget(annuler, 3, 2);

    connect(ok, &QPushButton::clicked, this, &PathUser::Command_Ok_Click);
    connect(annuler, &QPushButton::clicked, this, &QDialog::reject);
    connect(changer, &QPushButton::clicked, this, &PathUser::Command_Changer_Click);
    connect(ajouter, &QPushButton::clicked, this, &PathUser::Command_Ajouter_Click);
    connect(supprimer, &QPushButton::clicked, this, &PathUser::Command_Supprimer_Click);

    // The current folder is shown before sizing, so sizeHint accounts for the 420-pixel line; the
    // size is then fixed.
    showFolder();
    adjustSize();
    setFixedSize(sizeHint());
    centreOnScreen(*this);
}

void PathUser::showFolder()
{
    m_text->setText(m_folder.folder());
    m_text->setToolTip(m_folder.folder());
}

void PathUser::Command_Changer_Click()
{
    Procedure proc(m_errors, "PathUser", "CommandChanger_Click");
    // The answer is passed to changeFolder as it is, an empty string from Cancel included.
    m_folder.changeFolder(GetOneFolder::Get_NewFolder(m_dialogs, m_folder.folder()));
    showFolder();
}

void PathUser::Command_Ajouter_Click()
{
    Procedure proc(m_errors, "PathUser", "CommandAjouter_Click");
    // The input box has a title, a prompt and an empty default; whatever it returns, empty or not,
    // goes to addSubfolder.
    m_folder.addSubfolder(m_dialogs.input(
        {QStringLiteral("Nouveau dossier"), QStringLiteral("Nom du dossier :"), QString()}));
    showFolder();
}

void PathUser::Command_Supprimer_Click()
{
    Procedure proc(m_errors, "PathUser", "CommandSupprimer_Click");
    m_folder.removeLastFolder();
    showFolder();
}

void PathUser::Command_Ok_Click()
{
    Procedure proc(m_errors, "PathUser", "CommandOk_Click");
    // When Ok refuses the folder, the dialog stays open on it.
    if (m_folder.Ok(m_settings.UsersFolder))
        accept();
}

} // namespace keo

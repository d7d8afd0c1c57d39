/*
 * Builds a modal dialog for picking a layout template through a ModelsViewCtl bound to the view of
 * its NewTemplateChoice member. The constructor opens the choice and shows the control before the
 * dialog is centred, so the list is filled by the time Choose runs exec. Valider calls the
 * choice's Valider and then accepts. Every other way out, whether the Annuler button, Escape or
 * the close box, goes through the overridden reject, which calls the choice's Annuler first.
 */
#include "FormNewModele.h"

#include "ModelsViewCtl.h"
#include "core/base/AppSettings.h"
#include "core/base/Dialogs.h"
#include "core/base/ErrorHandler.h"
#include "core/base/ProgramFolder.h"
#include "core/help/HelpTopics.h"
#include "core/notes/TemplateChoice.h"
#include "platform/help/WindowHelp.h"
#include "ui/base/CentreOnScreen.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace keo {

FormNewModele::FormNewModele(ErrorHandler& errors, Dialogs& dialogs, AppSettings& settings,
                             ProgramFolder& program, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_errors(errors), m_dialogs(dialogs), m_settings(settings), m_program(program),
      m_choice(errors, dialogs, TemplateChoice(settings, program))
{
    setObjectName(QStringLiteral("FormNewModele"));
    setWindowTitle(QStringLiteral("Changer de modèle pour la mise en page"));
    WindowHelp::declare(this, helptopic::kTemplates);
    // The control needs the view of m_choice, so it is created only once m_choice exists; it is
    // parented to the dialog, which deletes it.
    m_ctl = new ModelsViewCtl(m_choice.view(), this);
    m_ctl->setObjectName(QStringLiteral("ModelsViewCtl1"));

    auto* valider = new QPushButton(QStringLiteral("Valider"), this);
    valider->setObjectName(QStringLiteral("CmdValider"));
    // With Valider as the default button, Enter validates; Annuler is kept from becoming the
    // default when it takes focus.
    valider->setDefault(true);
    auto* annuler = new QPushButton(QStringLiteral("Annuler"), this);
    annuler->setObjectName(QStringLiteral("CmdAnnuler"));
    annuler->setAutoDefault(false);
    connect(valider, &QPushButton::clicked, this, &FormNewModele::CmdValider_Click);
    connect(annuler, &QPushButton::clicked, this, &FormNewModele::CmdAnnuler_Click);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(valider);
    buttons->addWidget(annuler);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_ctl, 1);
    layout->addLayout(buttons);
    resize(520, 300);

    // proc lives until the constructor ends, so it spans the Open and Afficher calls below.
    Procedure proc(m_errors, "FormNewModele", "Form_Load");
    m_choice.Open();
    m_ctl->Afficher();
    centreOnScreen(*this);
}

bool FormNewModele::Choose(ErrorHandler& errors, Dialogs& dialogs, AppSettings& settings,
                           ProgramFolder& program, QWidget* parent)
{
    FormNewModele form(errors, dialogs, settings, program, parent);
    // exec returns Accepted only after CmdValider_Click; the form lives on the stack and is
    // destroyed when Choose returns.
    return form.exec() == QDialog::Accepted;
}

void FormNewModele::CmdValider_Click()
{
    m_choice.Valider();
    accept();
}

void FormNewModele::CmdAnnuler_Click()
{
    // Going through the overridden reject means the button and closing the window run the same
    // Annuler path.
    reject();
}

void FormNewModele::reject()
{
    m_choice.Annuler();
    QDialog::reject();
}

} // namespace keo

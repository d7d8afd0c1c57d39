#include "FormNewModele.h"

#include "ModelsViewCtl.h"
#include "core/shell/AppState.h"
#include "ui/base/CentreOnScreen.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace keo {

FormNewModele::FormNewModele(AppState& app, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_app(app), m_choice(app.errors(), app.dialogs(), app.templates())
{
    setObjectName(QStringLiteral("FormNewModele"));
    setWindowTitle(QStringLiteral("Changer de modèle pour la mise en page"));
    m_ctl = new ModelsViewCtl(m_choice.view(), this);
    m_ctl->setObjectName(QStringLiteral("ModelsViewCtl1"));

    auto* valider = new QPushButton(QStringLiteral("Valider"), this);
    valider->setObjectName(QStringLiteral("CmdValider"));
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

    Procedure proc(m_app.errors(), "FormNewModele", "Form_Load");
    m_choice.Open();
    m_ctl->Afficher();
    centrerSurEcran(*this);
}

bool FormNewModele::Choisir(AppState& app, QWidget* parent)
{
    FormNewModele form(app, parent);
    return form.exec() == QDialog::Accepted;
}

void FormNewModele::CmdValider_Click()
{
    m_choice.Valider();
    accept();
}

void FormNewModele::CmdAnnuler_Click()
{
    reject();
}

void FormNewModele::reject()
{
    m_choice.Annuler();
    QDialog::reject();
}

} // namespace keo

/*
 * Builds the "Mises à jour" tab with two operations. Each one is armed by its check box through
 * OperationChecks and run by its button on the users selected in the shared list. A click passes
 * the button's mode and the multiple selection to MettreAJourUtilisateurs.
 */
#include "PageMisesAJour.h"

#include "OperationChecks.h"
#include "UsersListCtl.h"
#include "core/shell/AppState.h"
#include "core/users/UserUpdates.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace keo {

// m_checks is a child of the page and is deleted with it. The page is also the identity that other
// pages' arming is compared against.
PageMisesAJour::PageMisesAJour(AppState& app, UsersListCtl& users, QWidget* parent)
    : QWidget(parent), m_app(app), m_users(users), m_checks(new OperationChecks(users, this))
{
    auto* historique = new QGroupBox(QStringLiteral("Regénération d'un historique"), this);
    historique->setObjectName(QStringLiteral("FrameRegenerationHistorique"));
    m_depuisTraces = new QCheckBox(QStringLiteral("à partir des traces"), historique);
    m_depuisTraces->setObjectName(QStringLiteral("CheckRegenerationHistorique"));
    m_creation = new QPushButton(QStringLiteral("Effectuer la création"), historique);
    m_creation->setObjectName(QStringLiteral("CommandRegenerationHistorique"));
    auto* historiqueLayout = new QHBoxLayout(historique);
    historiqueLayout->addWidget(m_depuisTraces);
    historiqueLayout->addWidget(m_creation);

    auto* version =
        new QGroupBox(QStringLiteral("Mise à jour de la ") + QStringLiteral("version 4.1") +
                          QStringLiteral(" vers la ") + QStringLiteral("version 4.3"),
                      this);
    version->setObjectName(QStringLiteral("FrameMiseAJour"));
    m_fichiers = new QCheckBox(QStringLiteral("Fichiers traces et historique"), version);
    m_fichiers->setObjectName(QStringLiteral("CheckMiseAJour"));
    m_miseAJour = new QPushButton(QStringLiteral("Effectuer la mise à jour"), version);
    m_miseAJour->setObjectName(QStringLiteral("CommandMiseAJour"));
    auto* versionLayout = new QHBoxLayout(version);
    versionLayout->addWidget(m_fichiers);
    versionLayout->addWidget(m_miseAJour);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(historique);
    layout->addWidget(version);
    layout->addStretch();

    // Each box arms its own button. Checking one clears the other, so at most one of the two
    // buttons is enabled at a time.
    m_checks->ajouter(m_depuisTraces, m_creation);
    m_checks->ajouter(m_fichiers, m_miseAJour);
    connect(m_creation, &QPushButton::clicked, this,
            [this] { CommandMaj_Click(ModeMiseAJour::APartirDesTraces); });
    connect(m_miseAJour, &QPushButton::clicked, this,
            [this] { CommandMaj_Click(ModeMiseAJour::FichiersTracesEtHistorique); });
}

void PageMisesAJour::CommandMaj_Click(ModeMiseAJour mode)
{
    // The error scope carries the TeacherCtl name, not this page's.
    Procedure proc(m_app.errors(), "TeacherCtl", "CommandMaj_Click");
    // The selection is read at the click, before NoUserSelect runs on the list.
    MettreAJourUtilisateurs(m_app, mode, m_users.UserSelectionMultiple());
    m_users.NoUserSelect();
}

} // namespace keo

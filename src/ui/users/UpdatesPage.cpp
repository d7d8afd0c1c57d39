/*
 * Builds the "Mises à jour" tab: one frame that regenerates a history from the traces and one that
 * updates the trace and history files from version 4.1 to 4.3, each a check box with its button.
 * The check and button pairs are handed to an OperationChecks built over the users list. Each
 * button calls CommandMaj_Click with its own UpdateMode, which runs UpdateUsers on the names
 * selected in the list and then clears the selection.
 */
#include "UpdatesPage.h"

#include "OperationChecks.h"
#include "PanelControls.h"
#include "UsersListCtl.h"
#include "core/base/ErrorHandler.h"
#include "core/users/UserUpdates.h"
#include "core/users/UsersFolder.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace keo {

UpdatesPage::UpdatesPage(ErrorHandler& errors, UsersFolder& usersFolder, UsersListCtl& users,
                         QWidget* parent)
    : QWidget(parent), m_errors(errors), m_usersFolder(usersFolder), m_users(users),
      m_checks(new OperationChecks(users, this))
{
    auto* historique = panel::groupBox(QStringLiteral("Regénération d'un historique"),
                                       "FrameRegenerationHistorique", this);
    m_depuisTraces = panel::checkBox(QStringLiteral("à partir des traces"),
                                     "CheckRegenerationHistorique", historique);
    m_creation = panel::pushButton(QStringLiteral("Effectuer la création"),
                                   "CommandRegenerationHistorique", historique);
    auto* historiqueLayout = new QHBoxLayout(historique);
    historiqueLayout->addWidget(m_depuisTraces);
    historiqueLayout->addWidget(m_creation);

    auto* version =
        panel::groupBox(QStringLiteral("Mise à jour de la ") + QStringLiteral("version 4.1") +
                            QStringLiteral(" vers la ") + QStringLiteral("version 4.3"),
                        "FrameMiseAJour", this);
    m_fichiers =
        panel::checkBox(QStringLiteral("Fichiers traces et historique"), "CheckMiseAJour", version);
    m_miseAJour =
        panel::pushButton(QStringLiteral("Effectuer la mise à jour"), "CommandMiseAJour", version);
    auto* versionLayout = new QHBoxLayout(version);
    versionLayout->addWidget(m_fichiers);
    versionLayout->addWidget(m_miseAJour);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(historique);
    layout->addWidget(version);
    layout->addStretch();

    // Each check box is registered with the button it goes with; OperationChecks holds these pairs
    // along with the users list.
    m_checks->add(m_depuisTraces, m_creation);
    m_checks->add(m_fichiers, m_miseAJour);
    connect(m_creation, &QPushButton::clicked, this,
            [this] { CommandMaj_Click(UpdateMode::APartirDesTraces); });
    connect(m_miseAJour, &QPushButton::clicked, this,
            [this] { CommandMaj_Click(UpdateMode::TraceAndHistoryFiles); });
}

void UpdatesPage::CommandMaj_Click(UpdateMode mode)
{
    Procedure proc(m_errors, "TeacherCtl", "CommandMaj_Click");
    // The selection goes over as CR LF text, in the list's display order.
    UpdateUsers(m_usersFolder, mode, m_users.UserSelectionMultiple());
    // The selection is cleared after every run, whatever the update did.
    m_users.NoUserSelect();
}

} // namespace keo

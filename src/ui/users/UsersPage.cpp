/*
 * Builds the "Utilisateurs" tab: frames for archiving and deleting the selected users, one for
 * restoring a user from a zip file, and a button that registers a user. Each check box is paired
 * with its button in an OperationChecks built over the users list. The buttons read which box is
 * checked and call DelUser, ArchiveUsers or RestoreFromZipFile with the selected names as CR LF
 * text. A confirmed operation rereads the list and emits groupsChanged when groups were touched.
 * The zip and unzip progress forms are made on first use and kept for later runs.
 */
#include "UsersPage.h"

#include "FormUnzip.h"
#include "FormZip.h"
#include "OperationChecks.h"
#include "PanelControls.h"
#include "UsersListCtl.h"
#include "core/base/AppSettings.h"
#include "core/base/Dialogs.h"
#include "core/base/ErrorHandler.h"
#include "core/users/UserArchiving.h"
#include "core/users/UserDeletion.h"
#include "core/users/UserRegeneration.h"
#include "core/users/UsersFolder.h"

#include <QCheckBox>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace keo {
using panel::checkBox;
using panel::groupBox;
using panel::pushButton;

UsersPage::UsersPage(ErrorHandler& errors, Dialogs& dialogs, AppSettings& settings,
                     UsersFolder& usersFolder, UsersListCtl& users, QWidget* parent)
    : QWidget(parent), m_errors(errors), m_dialogs(dialogs), m_settings(settings),
      m_usersFolder(usersFolder), m_users(users), m_checks(new OperationChecks(users, this))
{
    // The frames are built before the layout places them, and the connections come last because
    // they need every control pointer set.
    QWidget* selection = buildSelectionFrame();
    QWidget* regeneration = buildRegenerationFrame();
    m_inscrire = pushButton(QStringLiteral("Inscrire un utilisateur"), "CommandInscrire", this);
    buildLayout(selection, regeneration);
    connectControls();
}

QWidget* UsersPage::buildSelectionFrame()
{
    auto* selection =
        groupBox(QStringLiteral("Pour les utilisateurs sélectionnés"), "FrameSelection", this);
    QWidget* archivage = buildArchivingFrame(selection);
    QWidget* suppression = buildDeletionFrame(selection);
    auto* selectionLayout = new QVBoxLayout(selection);
    selectionLayout->addWidget(archivage);
    selectionLayout->addWidget(suppression);
    return selection;
}

QWidget* UsersPage::buildArchivingFrame(QWidget* selection)
{
    auto* archivage =
        groupBox(QStringLiteral("Archivage des données dans un fichier comprimé (zip)"),
                 "FrameArchivage", selection);
    m_conserver = checkBox(QStringLiteral("Conserver ou"), "CheckConserver", archivage);
    m_supprimerArchive = checkBox(QStringLiteral("Supprimer l'utilisateur et ses données"),
                                  "CheckSupprimerArchive", archivage);
    m_archiver = pushButton(QStringLiteral("Archiver"), "CommandZip", archivage);
    auto* archivageLayout = new QGridLayout(archivage);
    archivageLayout->addWidget(m_conserver, 0, 0);
    archivageLayout->addWidget(m_supprimerArchive, 1, 0);
    // The button spans both check box rows, centred between them.
    archivageLayout->addWidget(m_archiver, 0, 1, 2, 1, Qt::AlignVCenter);
    return archivage;
}

QWidget* UsersPage::buildDeletionFrame(QWidget* selection)
{
    auto* suppression = groupBox(QStringLiteral("Suppression "), "FrameSuppression", selection);
    m_listeEtDonnees =
        checkBox(QStringLiteral("De la liste des inscrits et de toutes les données "),
                 "CheckListeEtDonnees", suppression);
    m_listeSeulement =
        checkBox(QStringLiteral("De la liste des inscrits sans supprimer les données"),
                 "CheckListeSeulement", suppression);
    m_pagesLocales = checkBox(QStringLiteral("Uniquement des pages copiées localement"),
                              "CheckPagesLocales", suppression);
    m_supprimer = pushButton(QStringLiteral("Supprimer"), "CommandSupprimer", suppression);
    auto* suppressionLayout = new QGridLayout(suppression);
    suppressionLayout->addWidget(m_listeEtDonnees, 0, 0);
    suppressionLayout->addWidget(m_listeSeulement, 1, 0);
    suppressionLayout->addWidget(m_pagesLocales, 2, 0);
    suppressionLayout->addWidget(m_supprimer, 0, 1, 3, 1, Qt::AlignVCenter);
    return suppression;
}

QWidget* UsersPage::buildRegenerationFrame()
{
    auto* regeneration =
        groupBox(QStringLiteral("Régénération d'un utilisateur"), "FrameRegeneration", this);
    m_depuisZip = checkBox(QStringLiteral("à partir d'un fichier comprimé (zip)"),
                           "CheckFichierZip", regeneration);
    m_fichierZip =
        pushButton(QStringLiteral("Sélectionner le fichier"), "CommandFichierZip", regeneration);
    auto* regenerationLayout = new QHBoxLayout(regeneration);
    regenerationLayout->addWidget(m_depuisZip);
    regenerationLayout->addWidget(m_fichierZip);
    return regeneration;
}

void UsersPage::buildLayout(QWidget* selection, QWidget* regeneration)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(selection);
    layout->addWidget(regeneration);
    layout->addWidget(m_inscrire, 0, Qt::AlignLeft);
    layout->addStretch();
}

void UsersPage::connectControls()
{
    // Archiver is armed by either of two boxes and Supprimer by any of three; the zip box goes
    // with the file button.
    m_checks->add(m_conserver, m_archiver);
    m_checks->add(m_supprimerArchive, m_archiver);
    m_checks->add(m_listeEtDonnees, m_supprimer);
    m_checks->add(m_listeSeulement, m_supprimer);
    m_checks->add(m_pagesLocales, m_supprimer);
    m_checks->add(m_depuisZip, m_fichierZip);

    connect(m_supprimer, &QPushButton::clicked, this, &UsersPage::CommandSupprimer_Click);
    connect(m_archiver, &QPushButton::clicked, this, &UsersPage::CommandZip_Click);
    connect(m_fichierZip, &QPushButton::clicked, this, &UsersPage::CommandFichierZip_Click);
    connect(m_inscrire, &QPushButton::clicked, this, &UsersPage::CommandInscrire_Click);
}

void UsersPage::Unckecked_Control_Checkbox()
{
    // Delegates to m_checks, which holds every check and button pair of the page.
    m_checks->uncheckEverywhere();
}

void UsersPage::afterOperation(bool groupsWereChanged)
{
    // The reread also rebuilds the groups; the signal goes only when the operation reported a
    // group change.
    m_users.ReadUsers();
    if (groupsWereChanged)
        Q_EMIT groupsChanged();
}

void UsersPage::CommandSupprimer_Click()
{
    Procedure proc(m_errors, "TeacherCtl", "CommandSupprimer_Click");
    DeletionMode mode;
    // The first checked box wins, in frame order: with both "liste et données" and "liste
    // seulement" checked, the mode is ListAndData; with none checked, nothing happens.
    if (m_listeEtDonnees->isChecked())
        mode = DeletionMode::ListAndData;
    else if (m_listeSeulement->isChecked())
        mode = DeletionMode::ListOnly;
    else if (m_pagesLocales->isChecked())
        mode = DeletionMode::PagesLocales;
    else
        return;
    const OperationResult result = DelUser(m_usersFolder, mode, m_users.UserSelectionMultiple());
    // An unconfirmed deletion leaves the list as it is, selection included.
    if (result.confirmee)
        afterOperation(result.groupsChanged);
}

void UsersPage::CommandZip_Click()
{
    Procedure proc(m_errors, "TeacherCtl", "CommandZip_Click");
    // Nothing checked means nothing done; only the delete box is passed on, so with both boxes
    // checked the users are deleted.
    if (!m_conserver->isChecked() && !m_supprimerArchive->isChecked())
        return;
    // Made once with the page as parent and reused for every later archive.
    if (!m_formZip)
        m_formZip = new FormZip(m_usersFolder, this);
    const ArchiveProgress progress = m_formZip->progress();
    const OperationResult result = ArchiveUsers(m_usersFolder, m_supprimerArchive->isChecked(),
                                                m_users.UserSelectionMultiple(), &progress);
    if (result.confirmee)
        afterOperation(result.groupsChanged);
    // The selection is cleared even when the archiving was not confirmed.
    m_users.NoUserSelect();
}

QString UsersPage::FileSelected()
{
    // The dialog opens in the users folder and shows only zip files.
    return m_dialogs.chooseOpenFile(QStringLiteral("Régénération d'un utilisateur"),
                                    QStringLiteral("Fichiers zip (*.zip)"), m_settings.UsersFolder);
}

void UsersPage::CommandFichierZip_Click()
{
    Procedure proc(m_errors, "TeacherCtl", "CommandFichierZip_Click");
    const QString zipPath = FileSelected();
    if (zipPath.isEmpty())
        return;
    if (!m_formUnzip)
        m_formUnzip = new FormUnzip(m_usersFolder, this);
    const ArchiveProgress progress = m_formUnzip->progress();
    // The list is reread only when RestoreFromZipFile returns a non-empty string; the selection is
    // cleared either way.
    if (!RestoreFromZipFile(m_usersFolder, zipPath, &progress).isEmpty())
        m_users.ReadUsers();
    m_users.NoUserSelect();
}

void UsersPage::CommandInscrire_Click()
{
    Procedure proc(m_errors, "TeacherCtl", "CommandInscrire_Click");
    // Registering first unchecks every operation box, so no operation stays armed over the new
    // list.
    Unckecked_Control_Checkbox();
    m_users.NewUser();
    m_users.NoUserSelect();
}

} // namespace keo

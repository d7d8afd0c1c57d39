/*
 * Builds the body of the administration panel: five tabs on the left and the list of registered
 * users on the right, shared by the Utilisateurs, Mises à jour and Groupes pages. The constructor
 * wires the pages through that list. A change made in Groupes makes the list read again, and
 * groupsChanged from Utilisateurs makes Groupes read its groups again. Init refreshes the
 * configuration shown and returns to the Configuration tab. Each tab switch hides the list on
 * Modèles, reads the groups again on Groupes and calls NoUserSelect.
 */
#include "TeacherCtl.h"

#include "GestGroupes.h"
#include "UpdatesPage.h"
#include "UsersListCtl.h"
#include "UsersPage.h"
#include "core/base/AppSettings.h"
#include "core/base/Dialogs.h"
#include "core/base/ErrorHandler.h"
#include "core/base/ProgramFolder.h"
#include "core/users/UsersFolder.h"
#include "ui/notes/ModelsViewCtl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace keo {

const QString TeacherCtl::kCodeDefini = QStringLiteral("(défini)");

TeacherCtl::TeacherCtl(ErrorHandler& errors, Dialogs& dialogs, AppSettings& settings,
                       ProgramFolder& program, UsersFolder& usersFolder, QWidget* parent)
    : QWidget(parent), m_errors(errors), m_dialogs(dialogs), m_settings(settings),
      m_program(program), m_usersFolder(usersFolder)
{
    setObjectName(QStringLiteral("TeacherCtl"));
    m_users = new UsersListCtl(errors, settings, usersFolder, this);
    m_users->setObjectName(QStringLiteral("UsersListCtl1"));
    m_inscrits = new QLabel(QStringLiteral("Inscrits :"), this);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    // The pages are built before any tab is added, because the constructor wires them to each
    // other and to the list.
    m_usersPage = new UsersPage(errors, dialogs, settings, usersFolder, *m_users, m_tabs);
    m_updatesPage = new UpdatesPage(errors, usersFolder, *m_users, m_tabs);
    m_groupes = new GestGroupes(errors, usersFolder, m_tabs);
    m_groupes->setObjectName(QStringLiteral("GestGroupes1"));
    // ConfigurationTab, TemplatesTab and GroupsTab must match the positions these tabs get here,
    // from Configuration first to Groupes last.
    m_tabs->addTab(configurationPage(), QStringLiteral("Configuration"));
    m_tabs->addTab(m_usersPage, QStringLiteral("Utilisateurs"));
    m_tabs->addTab(m_updatesPage, QStringLiteral("Mises à jour"));
    m_tabs->addTab(templatesPage(), QStringLiteral("Modèles"));
    m_tabs->addTab(m_groupes, QStringLiteral("Groupes"));

    auto* list = new QVBoxLayout;
    list->addWidget(m_inscrits);
    list->addWidget(m_users, 1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(list);
    // With its width fixed, the list leaves all the extra room to the tabs.
    m_users->setFixedWidth(170);

    connect(m_tabs, &QTabWidget::currentChanged, this, &TeacherCtl::SSTab1_Click);
    // Handing over the list spares GestGroupes its search through the window.
    m_groupes->setUsersList(m_users);
    connect(m_groupes, &GestGroupes::usersChanged, m_users, &UsersListCtl::ReadUsers);
    connect(m_usersPage, &UsersPage::groupsChanged, m_groupes, &GestGroupes::Init);
}

QWidget* TeacherCtl::templatesPage()
{
    auto* page = new QWidget(m_tabs);
    m_modeles = new ModelsViewCtl(m_errors, m_dialogs, m_settings, m_program, page);
    m_modeles->setObjectName(QStringLiteral("ModelsViewCtl1"));
    m_saveModele = new QCheckBox(
        QStringLiteral("Enregistrer le modèle sélectionné dans le fichier de configuration"), page);
    m_saveModele->setObjectName(QStringLiteral("CheckSaveModele"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(m_modeles, 1);
    layout->addWidget(m_saveModele);
    // MakeSaveModele follows the box; Init sets both back to false.
    connect(m_saveModele, &QCheckBox::toggled, this, [this](bool on) { MakeSaveModele = on; });
    return page;
}

void TeacherCtl::Init()
{
    Procedure proc(m_errors, "TeacherCtl", "Init");
    showFolder();
    showCode();
    showUrl();
    {
        // With signals blocked, restoring the box from the settings doesn't run its toggled
        // handlers.
        const QSignalBlocker blocker(m_archivage);
        m_archivage->setChecked(m_settings.AutoArchive);
    }
    m_tabs->setCurrentIndex(ConfigurationTab);
    {
        // The blocker keeps the lambda from running, which is why MakeSaveModele is reset
        // separately below.
        const QSignalBlocker blocker(m_saveModele);
        m_saveModele->setChecked(false);
    }
    MakeSaveModele = false;
    m_modeles->Init();
}

void TeacherCtl::Init_TraceMode()
{
    Procedure proc(m_errors, "TeacherCtl", "Init_TraceMode");
    AppSettings& s = m_settings;
    // Clearing and refilling would otherwise send index changes for each step.
    const QSignalBlocker blocker(m_traceMode);
    m_traceMode->clear();
    m_traceMode->addItems(
        {QStringLiteral("Complet"), QStringLiteral("Intermédiaire"), QStringLiteral("Minimum")});
    // An empty mode is replaced by the default, and the default is written into the settings.
    if (s.TraceMode.isEmpty())
        s.TraceMode = s.TraceModeDefault;
    // A mode written by hand in KEO.ini is shown as it is.
    if (m_traceMode->findText(s.TraceMode) < 0)
        m_traceMode->addItem(s.TraceMode);
    // After the add above, findText always finds the mode, so the index is never -1.
    m_traceMode->setCurrentIndex(m_traceMode->findText(s.TraceMode));
}

void TeacherCtl::SSTab1_Click(int index)
{
    Procedure proc(m_errors, "TeacherCtl", "SSTab1_Click", {QString::number(index)});
    // The list of users is hidden only on the Modèles tab.
    const bool liste = index != TemplatesTab;
    m_inscrits->setVisible(liste);
    m_users->setVisible(liste);
    // The groups are read again each time the Groupes tab is shown.
    if (index == GroupsTab)
        m_groupes->Init();
    // Every tab switch, whichever tab is chosen, calls NoUserSelect on the list.
    m_users->NoUserSelect();
}

} // namespace keo

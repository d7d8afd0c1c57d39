/*
 * Builds and drives the "Groupes" tab: the list of groups read from the users folder, a frame with
 * the selected group's members and comment, and a creation frame that stays hidden until asked
 * for. The constructor builds the frames, connects them and then calls Init, which reads the
 * groups again into m_groupes and refills the list. Creating and deleting go through RegisterGroup
 * and DeleteGroup on m_groupes, after which the list is refilled from m_groupes. usersChanged then
 * asks the list of users beside the tabs to read again. The new group's members come from the
 * selection in the list given by setUsersList, or else the one found in the window.
 */
#include "GestGroupes.h"

#include "PanelControls.h"
#include "UsersListCtl.h"
#include "core/base/ErrorHandler.h"
#include "core/base/TextFile.h"
#include "core/users/GroupActions.h"
#include "core/users/UserNames.h"
#include "core/users/Users.h"
#include "core/users/UsersFolder.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace keo {
namespace {

// Title of the group frame: the selected group's name is appended to it, and it goes back to the
// bare caption when no group is shown.
const QString kCaption = QStringLiteral("Groupe : ");

// The text boxes show plain line feeds; the groups keep CR LF.
QString toDisplayText(const QString& text)
{
    // Only CR LF pairs are turned into line feeds; a lone CR is left in the text.
    return QString(text).replace(kCrLf, QStringLiteral("\n"));
}

QString toFileText(const QString& text)
{
    // Pairs are first reduced to "\n" so that an existing CR LF doesn't become CR CR LF. For
    // example, "a\r\nb\nc" becomes "a\nb\nc" and then "a\r\nb\r\nc".
    return QString(text).replace(kCrLf, QStringLiteral("\n")).replace(u'\n', kCrLf);
}

} // namespace

GestGroupes::GestGroupes(ErrorHandler& errors, UsersFolder& usersFolder, QWidget* parent)
    : QWidget(parent), m_errors(errors), m_usersFolder(usersFolder)
{
    // The list frame is returned rather than kept, because only buildLayout needs it.
    QGroupBox* crees = buildGroupListFrame();
    buildGroupFrame();
    buildCreationFrame();
    buildLayout(crees);
    connectControls();

    // Init must come after connectControls: its setCurrentRow(0) reaches lstGroupes_Click only
    // through the connection, and that is how the first group gets shown.
    Init();
}

QGroupBox* GestGroupes::buildGroupListFrame()
{
    auto* crees = panel::boldGroupBox(QStringLiteral("Groupes créés :"), "FrameGroupes", this);
    m_lstGroupes = new QListWidget(crees);
    m_lstGroupes->setObjectName(QStringLiteral("lstGroupes"));
    m_cmdCreer = panel::pushButton(QStringLiteral("Créer un groupe"), "cmdCreer", crees);
    // The bold font of the frame would pass to its children; clearing it keeps the list and the
    // button in the ordinary font.
    for (QWidget* w : {static_cast<QWidget*>(m_lstGroupes), static_cast<QWidget*>(m_cmdCreer)})
        panel::clearBold(w);
    auto* creesLayout = new QVBoxLayout(crees);
    creesLayout->addWidget(m_lstGroupes);
    creesLayout->addWidget(m_cmdCreer);
    return crees;
}

void GestGroupes::buildGroupFrame()
{
    m_frameGroupe = panel::boldGroupBox(kCaption, "FrameGroupe", this);
    auto* commentaire =
        panel::groupBox(QStringLiteral("Commentaire"), "FrameCommentaire", m_frameGroupe);
    m_txtInfoGroupe = new QPlainTextEdit(commentaire);
    m_txtInfoGroupe->setObjectName(QStringLiteral("txtInfoGroupe"));
    m_txtInfoGroupe->setReadOnly(true);
    auto* commentaireLayout = new QVBoxLayout(commentaire);
    commentaireLayout->addWidget(m_txtInfoGroupe);
    m_cmdSupprimer =
        panel::pushButton(QStringLiteral("Supprimer le groupe"), "cmdSupprimer", m_frameGroupe);
    for (QWidget* w : {static_cast<QWidget*>(commentaire), static_cast<QWidget*>(m_cmdSupprimer)})
        panel::clearBold(w);
    auto* groupeLayout = new QVBoxLayout(m_frameGroupe);
    groupeLayout->addWidget(commentaire);
    groupeLayout->addWidget(m_cmdSupprimer);
}

void GestGroupes::buildCreationFrame()
{
    m_frameCreation =
        panel::groupBox(QStringLiteral("Création d'un groupe"), "FrameCreation", this);
    m_txtNomGroupe = new QLineEdit(m_frameCreation);
    m_txtNomGroupe->setObjectName(QStringLiteral("txtNomGroupe"));
    m_txtCommentGroupe = new QPlainTextEdit(m_frameCreation);
    m_txtCommentGroupe->setObjectName(QStringLiteral("txtCommentGroupe"));
    m_cmdInscrire =
        panel::pushButton(QStringLiteral("Inscrire ce groupe"), "cmdInscrire", m_frameCreation);
    m_cmdAnnuler = panel::pushButton(QStringLiteral("Annuler"), "cmdAnnuler", m_frameCreation);
    auto* creationLayout = new QGridLayout(m_frameCreation);
    creationLayout->addWidget(new QLabel(QStringLiteral("Nom du groupe :"), m_frameCreation), 0, 0);
    creationLayout->addWidget(m_txtNomGroupe, 0, 1);
    creationLayout->addWidget(new QLabel(QStringLiteral("Commentaire :"), m_frameCreation), 1, 0,
                              Qt::AlignTop);
    creationLayout->addWidget(m_txtCommentGroupe, 1, 1);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(m_cmdInscrire);
    boutons->addWidget(m_cmdAnnuler);
    creationLayout->addLayout(boutons, 2, 0, 1, 2);
}

void GestGroupes::buildLayout(QGroupBox* crees)
{
    auto* haut = new QHBoxLayout;
    haut->addWidget(crees);
    haut->addWidget(m_frameGroupe);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(haut);
    layout->addWidget(m_frameCreation);
    layout->addStretch();
}

void GestGroupes::connectControls()
{
    connect(m_lstGroupes, &QListWidget::currentRowChanged, this, &GestGroupes::lstGroupes_Click);
    connect(m_cmdCreer, &QPushButton::clicked, this, &GestGroupes::cmdCreer_Click);
    connect(m_cmdAnnuler, &QPushButton::clicked, this, &GestGroupes::cmdAnnuler_Click);
    connect(m_cmdInscrire, &QPushButton::clicked, this, &GestGroupes::cmdInscrire_Click);
    connect(m_cmdSupprimer, &QPushButton::clicked, this, &GestGroupes::cmdSupprimer_Click);
    // Inscrire can only be clicked while a group name is typed.
    connect(m_txtNomGroupe, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_cmdInscrire->setEnabled(!text.isEmpty()); });
    // The name box starts empty, so textChanged hasn't enabled the button yet.
    m_cmdInscrire->setEnabled(false);
}

void GestGroupes::setUsersList(UsersListCtl* list)
{
    m_usersList = list;
}

UsersListCtl* GestGroupes::usersList()
{
    // The list is looked up again whenever the pointer is null, which includes after a stored list
    // was destroyed, since QPointer clears itself then.
    if (!m_usersList)
        m_usersList = window()->findChild<UsersListCtl*>();
    return m_usersList;
}

void GestGroupes::Init()
{
    Procedure proc(m_errors, "GestGroupes", "Init");
    m_groupes = Groupes();
    m_groupes.ReadGroups(m_usersFolder);
    m_txtInfoGroupe->clear();
    m_frameGroupe->setTitle(kCaption);
    // fillList leaves no current row with its signals blocked. Choosing row 0 here, with signals
    // on, runs lstGroupes_Click for the first group.
    fillList();
    if (m_lstGroupes->count() > 0)
        m_lstGroupes->setCurrentRow(0);
    m_frameCreation->hide();
}

void GestGroupes::fillList()
{
    // Without the blocker, clearing and adding would run lstGroupes_Click on a half-filled list;
    // callers choose the row afterwards.
    const QSignalBlocker blocker(m_lstGroupes);
    m_lstGroupes->clear();
    for (const Groupe& groupe : m_groupes)
        m_lstGroupes->addItem(groupe.GroupName);
    m_lstGroupes->setCurrentRow(-1);
    // Supprimer is enabled only while some group is listed.
    m_cmdSupprimer->setEnabled(m_lstGroupes->count() > 0);
}

void GestGroupes::lstGroupes_Click(int row)
{
    // No current row arrives as -1, for example after the list is cleared; rows beyond m_groupes
    // are ignored too.
    if (row < 0 || row >= m_groupes.Count())
        return;
    // Groupes counts from 1: row 0 is Item(1).
    const Groupe& groupe = m_groupes.Item(row + 1);
    // The comment box shows the bracketed member names on the first line and the group comment
    // below them. The CR LF joining them becomes a line feed for display.
    m_txtInfoGroupe->setPlainText(toDisplayText(QStringLiteral("[") + groupe.GetUsersNames() +
                                                QStringLiteral("]") + kCrLf + groupe.GroupComment));
    m_frameGroupe->setTitle(kCaption + groupe.GroupName);
}

void GestGroupes::cmdCreer_Click()
{
    Procedure proc(m_errors, "GestGroupes", "cmdCreer_Click");
    m_frameCreation->show();
    // Inscrire stays disabled until a name is set; setText re-enables it through textChanged. An
    // empty answer from ReturnValideNameUser counts as a cancel and hides the frame again.
    m_cmdInscrire->setEnabled(false);
    const QString name = ReturnValideNameUser(m_usersFolder, QString());
    if (name.isEmpty()) {
        m_frameCreation->hide();
        return;
    }
    m_txtNomGroupe->setText(name);
}

void GestGroupes::cmdAnnuler_Click()
{
    m_frameCreation->hide();
    m_txtNomGroupe->clear();
    m_txtCommentGroupe->clear();
}

void GestGroupes::cmdInscrire_Click()
{
    Procedure proc(m_errors, "GestGroupes", "cmdInscrire_Click");
    UsersListCtl* list = usersList();
    // Every registered name, whether the list shows it or not.
    QStringList registered = Users(m_usersFolder).ReadUsers();
    // The list's names are added to those read from the folder, so a name may appear twice.
    if (list)
        registered += list->allNames();
    // Without a list the selection is empty; RegisterGroup decides what that means.
    const QString selection = list ? list->UserSelectionMultiple() : QString();
    // The registered names go in as one text of lines, and the comment as CR LF text.
    const GroupRegistration result = RegisterGroup(m_usersFolder, m_groupes, m_txtNomGroupe->text(),
                                                   textfile::joinLines(registered), selection,
                                                   toFileText(m_txtCommentGroupe->toPlainText()));
    switch (result) {
    case GroupRegistration::Inscrit:
        m_txtNomGroupe->clear();
        m_txtCommentGroupe->clear();
        fillList();
        // The last row is selected, which fillList fills from the last group of m_groupes.
        m_lstGroupes->setCurrentRow(m_lstGroupes->count() - 1);
        m_frameCreation->hide();
        Q_EMIT usersChanged();
        break;
    // A refused name empties and closes the frame, as Annuler does; a refused selection leaves
    // everything as it is, so the user can change the selection and try again.
    case GroupRegistration::NameRefused:
        cmdAnnuler_Click();
        break;
    case GroupRegistration::SelectionRefusee:
        break;
    case GroupRegistration::Echec:
        // The frame stays open for another name; the groups file may have changed meanwhile.
        fillList();
        if (m_lstGroupes->count() > 0)
            m_lstGroupes->setCurrentRow(0);
        Q_EMIT usersChanged();
        break;
    }
}

void GestGroupes::cmdSupprimer_Click()
{
    Procedure proc(m_errors, "GestGroupes", "cmdSupprimer_Click");
    const int row = m_lstGroupes->currentRow();
    // Rows count from 0 and positions from 1; with no current row, 0 is passed to DeleteGroup as
    // it stands.
    const int position = row >= 0 ? row + 1 : 0;
    const bool supprime = DeleteGroup(m_usersFolder, m_groupes, position);
    if (supprime) {
        fillList();
        if (m_lstGroupes->count() == 0) {
            m_txtInfoGroupe->clear();
            m_frameGroupe->setTitle(kCaption);
        } else {
            m_lstGroupes->setCurrentRow(0);
        }
    }
    // usersChanged is also sent after a call with position 0, even though no deletion was
    // reported.
    if (supprime || position == 0)
        Q_EMIT usersChanged();
}

} // namespace keo

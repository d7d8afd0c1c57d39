/*
 * Builds and runs the KEO main window, where a user is chosen before navigating, taking notes or
 * going to administration. The constructor lays out four bands through Init, then Form_Load fixes
 * the size, sets the mode label and has UsersCtl read the users. UsersCtl's signals open a user
 * through NouvelUtilisateur or close him through AbandonnerUtilisateur, and the shared UserSession
 * holds the current user that userOpen tests. Navigation, notes and administration are only asked
 * for by signal; a signal with no receiver gets a not-yet-available message instead. m_farewell,
 * set at load and cleared only by Gerer, tells closeEvent whether to show the leaving splash.
 */
#include "FormUsers.h"

#include "core/base/AppSettings.h"
#include "core/base/Dialogs.h"
#include "core/base/ErrorHandler.h"
#include "core/base/ProgramFolder.h"
#include "core/base/TextFile.h"
#include "core/history/SessionRows.h"
#include "core/notes/TemplateChoice.h"
#include "core/notes/TemplateConfig.h"
#include "core/shell/AccessCode.h"
#include "core/shell/UserOpening.h"
#include "core/shell/UserSession.h"
#include "core/users/User.h"
#include "core/users/UsersFolder.h"
#include "platform/web/BrowserWindow.h"
#include "ui/base/CentreOnScreen.h"
#include "ui/base/ElidedLabel.h"
#include "ui/base/KeyCodes.h"
#include "ui/base/KeyPreview.h"
#include "ui/resources/ImageStrip.h"
#include "ui/shell/FrmSplash.h"
#include "ui/shell/RebarBand.h"
#include "ui/shell/UserInfoPanel.h"
#include "ui/shell/UsersCtl.h"
#include "ui/shell/UsersToolbar.h"
#include "ui/users/FormZip.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <QWindow>

namespace keo {
namespace {

// 8000 x 5500 twips.
constexpr int kWidth = 533;
// At 15 twips a pixel: 8000 / 15 = 533 and 5500 / 15 ≈ 367.
constexpr int kHeight = 367;

QLabel* plainLabel(const QString& text, QWidget* parent)
{
    // Plain text, so a user's name or folder is never read as markup.
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

FormUsers::FormUsers(ErrorHandler& errors, Dialogs& dialogs, AppSettings& settings,
                     ProgramFolder& program, UsersFolder& usersFolder, UserSession& session,
                     QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_errors(errors), m_dialogs(dialogs), m_settings(settings), m_program(program),
      m_usersFolder(usersFolder), m_session(session)
{
    setObjectName(QStringLiteral("FormUsers"));
    // Each close destroys the window, so every path through closeEvent ends its life.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("KEO - Keoscope"));
    setWindowIcon(programIcon());
    previewKeys(this, &FormUsers::Form_KeyDown);
    // Runs in the constructor, so the bands exist and the users are read before the window is
    // first shown.
    Form_Load();
}

FormUsers::~FormUsers()
{
    delete m_splash.data();
}

void FormUsers::Form_Load()
{
    Procedure proc(m_errors, "FormUsers", "Form_Load");
    Init();

    // The panel stays empty and hidden until a user is opened; InfosUtilisateur shows it.
    m_panel->clear();
    m_panel->hide();
    setFixedSize(kWidth, kHeight);
    centreOnScreen(*this);
    m_farewell = true;

    m_mode->setText(m_session.AdminMode ? QStringLiteral("Administrateur")
                                        : QStringLiteral("Utilisateur"));
    m_usersCtl->ReadUsers();
}

void FormUsers::Init()
{
    Procedure proc(m_errors, "FormUsers", "Init");

    m_toolbar = new UsersToolbar(this);
    connect(m_toolbar, &UsersToolbar::ButtonClick, this, &FormUsers::Toolbar1_ButtonClick);

    // Band 2: the user chooser and the mode.
    auto* chooser = new QWidget(this);
    // UsersCtl asks whether a user is open through this lambda, which reads the session each time.
    m_usersCtl = new UsersCtl(
        m_errors, m_usersFolder, [this] { return userOpen(); }, chooser);
    m_usersCtl->setObjectName(QStringLiteral("UsersCtl1"));
    connect(m_usersCtl, &UsersCtl::NouvelUtilisateur, this, &FormUsers::NouvelUtilisateur);
    connect(m_usersCtl, &UsersCtl::AbandonnerUtilisateur, this, &FormUsers::AbandonnerUtilisateur);
    m_mode = plainLabel(QString(), chooser);
    m_mode->setObjectName(QStringLiteral("LabelMode"));
    m_mode->setFrameShape(QFrame::Panel);
    m_mode->setFrameShadow(QFrame::Sunken);
    m_mode->setAlignment(Qt::AlignCenter);
    // Wide enough for the longer mode text plus 20 pixels, so the band keeps its width in either
    // mode.
    m_mode->setMinimumWidth(
        m_mode->fontMetrics().horizontalAdvance(QStringLiteral("Administrateur")) + 20);
    auto* chooserLayout = new QHBoxLayout(chooser);
    chooserLayout->setContentsMargins(0, 0, 0, 0);
    chooserLayout->addWidget(m_usersCtl, 1);
    chooserLayout->addSpacing(16);
    chooserLayout->addWidget(plainLabel(QStringLiteral("Mode :"), chooser));
    chooserLayout->addWidget(m_mode);

    // Band 3: where the work is kept and how notes are laid out.
    auto* places = new QWidget(this);
    m_usersFolderLabel = new ElidedLabel(places);
    m_usersFolderLabel->setObjectName(QStringLiteral("LabelUsersFolder"));
    m_usersFolderLabel->setFullText(m_settings.UsersFolder);
    m_template = new ElidedLabel(places);
    m_template->setObjectName(QStringLiteral("LabelModele"));
    // The template description is read once, here, when the band is built.
    m_template->setFullText(ReadDescriptionModele());
    auto* placesLayout = new QGridLayout(places);
    placesLayout->setContentsMargins(0, 0, 0, 0);
    placesLayout->setVerticalSpacing(2);
    placesLayout->addWidget(plainLabel(QStringLiteral("dossier de sauvegarde :"), places), 0, 0);
    placesLayout->addWidget(m_usersFolderLabel, 0, 1);
    placesLayout->addWidget(plainLabel(QStringLiteral("modèle de notes :"), places), 1, 0);
    placesLayout->addWidget(m_template, 1, 1);
    // Column 1 stretches, so the elided labels take the width the captions leave.
    placesLayout->setColumnStretch(1, 1);

    // Band 4: the information panel.
    m_panel = new UserInfoPanel(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(new RebarBand(QString(), m_toolbar, this));
    layout->addWidget(new RebarBand(QStringLiteral("Utilisateur : "), chooser, this));
    layout->addWidget(new RebarBand(QString(), places, this));
    // Stretch 1 gives the panel the height left by the other bands.
    layout->addWidget(new RebarBand(QString(), m_panel, this), 1);
}

QString FormUsers::ReadDescriptionModele() const
{
    // A TemplateConfig is built for the current template choice on each call.
    return TemplateConfig(m_errors, m_dialogs, TemplateChoice(m_settings, m_program))
        .ReadDescriptionModele();
}

void FormUsers::Toolbar1_ButtonClick(int index)
{
    Procedure proc(m_errors, "FormUsers", "Toolbar1_ButtonClick", {QString::number(index)});
    // An index outside the toolbar's five buttons does nothing.
    switch (index) {
    case UsersToolbar::Quitter:
        Quitter();
        break;
    case UsersToolbar::Naviguer:
        Naviguer();
        break;
    case UsersToolbar::PrendreDesNotes:
        PrendreDesNotes();
        break;
    case UsersToolbar::Gerer:
        Gerer();
        break;
    case UsersToolbar::APropos:
        APropos();
        break;
    default:
        break;
    }
}

void FormUsers::NouvelUtilisateur(const QString& name)
{
    // A user whose files fail the check is not opened; the window stays as it was.
    if (!LoadUser(m_session, m_usersFolder, name))
        return;
    InfosUtilisateur();
    // His session is open elsewhere: closed again when declined, else shown as consulted.
    if (!OpenSession(m_session, m_dialogs)) {
        AbandonnerUtilisateur();
        m_panel->clear();
        m_panel->hide();
        return;
    }
    // The panel set by InfosUtilisateur is labelled again for a user opened read-only.
    const User& user = *m_session.CurrentUser;
    if (user.ConsultationSeule)
        m_panel->setUserLabel(user.Name + QStringLiteral("  - en consultation seulement"));
}

void FormUsers::AbandonnerUtilisateur()
{
    Procedure proc(m_errors, "FormUsers", "UsersCtl1_AbandonnerUtilisateur");
    FermerUtilisateur();
}

void FormUsers::InfosUtilisateur()
{
    Procedure proc(m_errors, "FormUsers", "InfosUtilisateur");
    const User& user = *m_session.CurrentUser;
    m_panel->show();
    // The first kCrLf.size() characters of the group names are dropped; a user in no group gets an
    // empty list.
    m_panel->setGroups(user.estdansunGroupe ? user.strGroupeName.mid(kCrLf.size()) : QString());
    m_panel->setUserLabel(user.estunGroupe ? user.Name + QStringLiteral("  - est un groupe")
                                           : user.Name);
    m_panel->setSessions(SessionRows(*m_session.CurrentHisto()));
}

void FormUsers::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Shown again after navigating or taking notes, the window refreshes the sessions list, but
    // only with a user open and the panel in view.
    if (m_session.CurrentUser && m_panel->isVisibleTo(this))
        m_panel->setSessions(SessionRows(*m_session.CurrentHisto()));
}

void FormUsers::FermerUtilisateur()
{
    // The archive of the end of a session shows its progress window.
    FormZip archivage(m_usersFolder, this);
    // The progress object comes from the window on the stack, so it stays valid for the whole
    // closing call.
    const ArchiveProgress progress = archivage.progress();
    keo::FermerUtilisateur(m_session, m_usersFolder, &progress);
    FermerFenetresIE();
    // KEO's browser windows are closed here once they exist.
}

bool FormUsers::userOpen() const
{
    return m_session.CurrentUser != nullptr;
}

bool FormUsers::Acces_Gestion()
{
    Procedure proc(m_errors, "FormUsers", "Acces_Gestion");
    // In teacher mode, or with no administrator code set, no code is asked.
    if (m_session.ModeProf || m_settings.AdminCode.isEmpty())
        return true;

    QString error;
    // The input starts with one space, and each round offers the last answer again.
    QString answer = QStringLiteral(" ");
    for (;;) {
        answer = m_dialogs.input(
            {QString(),
             error + kCrLf + kCrLf + QStringLiteral("Tapez le code d'accès administrateur :"),
             answer, true});
        // An empty answer is a refusal and ends the loop; only the right code or an empty answer
        // leaves it.
        if (answer.isEmpty())
            return false;
        if (accesscode::matches(m_settings.AdminCode, answer))
            return true;
        // A wrong code beeps and asks again, with the error above the prompt.
        error = QStringLiteral("Code d'accès NON VALIDE !!!");
        m_dialogs.beep();
    }
}

void FormUsers::msgNoUserSelect()
{
    Procedure proc(m_errors, "FormUsers", "msgNoUserSelect");
    m_dialogs.beep();
    m_dialogs.okBox(QStringLiteral("Naviguer et prendre des notes ne sont opérationnels que si") +
                    kCrLf + QStringLiteral("un utilisateur a été sélectionné."));
}

void FormUsers::notYetAvailable()
{
    m_dialogs.information(
        QStringLiteral("Cette fonction n'est pas encore disponible dans cette version de KEO."));
}

FrmSplash* FormUsers::splash() const
{
    return m_splash;
}

FrmSplash* FormUsers::loadSplash()
{
    // The splash is built at most once while it lives; m_splash is tested again after calls that
    // may end it.
    if (!m_splash)
        m_splash = new FrmSplash;
    return m_splash;
}

void FormUsers::Quitter()
{
    // The user is closed first, so closeEvent finds no user open.
    if (userOpen())
        FermerUtilisateur();
    close();
}

void FormUsers::Naviguer()
{
    if (!userOpen()) {
        msgNoUserSelect();
        return;
    }
    if (!hasReceiver(&FormUsers::navigateRequested)) {
        notYetAvailable();
        return;
    }
    // The help is closed and the window hidden before the receiver takes over.
    Q_EMIT closeHelpRequested();
    hide();
    Q_EMIT navigateRequested();
}

void FormUsers::PrendreDesNotes()
{
    if (!userOpen()) {
        msgNoUserSelect();
        return;
    }
    if (!hasReceiver(&FormUsers::takeNotesRequested)) {
        notYetAvailable();
        return;
    }
    FrmSplash* splash = loadSplash();
    // Mode 0 is the loading splash, shown while the notes window is built.
    splash->SetMode(0, false);
    splash->SetTitle(QString());
    splash->SetMsg(QStringLiteral("Chargement en cours ..."));
    hide();
    // Lets the hide and the splash be drawn before the receivers' slow work.
    QCoreApplication::processEvents();
    Q_EMIT closeHelpRequested();
    Q_EMIT takeNotesRequested();
    // The splash may be gone once the receivers return.
    if (m_splash)
        m_splash->QuitMode(0);
}

void FormUsers::Gerer()
{
    // The user is closed before the code is asked, even when it is then refused.
    if (userOpen())
        FermerUtilisateur();
    if (!Acces_Gestion())
        return;
    if (!hasReceiver(&FormUsers::administrationRequested)) {
        notYetAvailable();
        return;
    }
    hide();
    // Cleared before close, so closeEvent skips the leaving splash.
    m_farewell = false;
    Q_EMIT administrationRequested();
    close();
}

void FormUsers::APropos()
{
    // Modal: the window is gone when this returns.
    loadSplash()->SetMode(3, true);
}

void FormUsers::Form_KeyDown(int keyCode, int shift, bool& handled)
{
    Procedure proc(m_errors, "FormUsers", "Form_KeyDown",
                   {QString::number(keyCode), QString::number(shift)});
    // Only F1 is handled; other keys go on as usual.
    if (keyCode == kKeyF1) {
        Q_EMIT helpRequested(kHelpTopic);
        handled = true;
    }
}

void FormUsers::closeEvent(QCloseEvent* event)
{
    Procedure proc(m_errors, "FormUsers", "Form_Unload");
    // Closed from its title bar with a user open: his session must still be closed.
    if (userOpen())
        FermerUtilisateur();
    if (m_farewell) {
        hide();
        // Mode 2 is the leaving splash; processEvents lets it be drawn before QuitMode(2) ends it.
        loadSplash()->SetMode(2, false);
        Q_EMIT closeHelpRequested();
        QCoreApplication::processEvents();
        if (m_splash)
            m_splash->QuitMode(2);
    }
    // Each close is accepted, so the window is always deleted.
    event->accept();
}

} // namespace keo

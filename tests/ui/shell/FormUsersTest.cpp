/*
 * Drives the FormUsers main window through FormUsersFixture, which provides the program services,
 * scripted dialogs, a users folder and the form. The tests check its layout, its toolbar, picking
 * users, the administrator code prompt, the splash and about windows, help keys, and what each
 * user's trace file gets. Buttons are clicked by their index in Toolbar1, names are picked in the
 * UserList combo, and labels are read by object name. Scripted dialogs record beeps, messages and
 * input boxes and answer from queued values, so tests clear them before the step they check.
 * Windows that unload are checked only after keo::test::flushDeletes.
 */
#include "FormUsersFixture.h"
#include "core/capture/TraceEvents.h"
#include "core/capture/TraceRecorder.h"
#include "core/shell/AccessCode.h"
#include "core/shell/ProgramServices.h"
#include "ui/shell/FrmSplash.h"
#include "ui/shell/UsersCtl.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

using namespace keo;
using keo::test::FormUsersFixture;

namespace {

// The message given when Naviguer or Prendre des notes is clicked before any user is open.
const QString kNoUser = QStringLiteral("Naviguer et prendre des notes ne sont opérationnels que si"
                                       "\r\nun utilisateur a été sélectionné.");
// The information message given when the requested window is not available.
const QString kNotYet =
    QStringLiteral("Cette fonction n'est pas encore disponible dans cette version de KEO.");
// The end of the administrator code prompt; after a wrong answer the prompt is prefixed with a
// warning.
const QString kPrompt = QStringLiteral("\r\n\r\nTapez le code d'accès administrateur :");

// The indices follow the order of Toolbar1's actions, which is checked against the captions when
// the form loads.
enum Button { Quitter = 0, Naviguer = 1, PrendreDesNotes = 2, Gerer = 3, APropos = 4 };

class FormUsersTest : public FormUsersFixture
{
protected:
    QList<QAction*> buttons() const
    {
        return form->findChild<QToolBar*>(QStringLiteral("Toolbar1"))->actions();
    }

    // Clicks the widget Qt made for the action, so the action fires as it would from the mouse;
    // the ASSERT stops the helper if the action has no widget.
    void click(Button index)
    {
        auto* toolbar = form->findChild<QToolBar*>(QStringLiteral("Toolbar1"));
        QWidget* button = toolbar->widgetForAction(toolbar->actions().at(index));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    QString text(const char* name) const
    {
        auto* label = form->findChild<QLabel*>(QLatin1String(name));
        // A missing label returns a marker text, so the comparison fails with a message instead of
        // dereferencing null.
        return label ? label->text() : QStringLiteral("<absent>");
    }

    QComboBox* userList() const { return form->findChild<QComboBox*>(QStringLiteral("UserList")); }

    void pick(const QString& name) { keo::test::pickInCombo(userList(), name); }

    // The labels of the error handler's call stack, newest first, which show the procedures the
    // form has entered.
    QStringList stack() { return app.errors.callStack().newestFirst(); }
};

} // namespace

// The window has a fixed size (its minimum equals its maximum) and no minimise or maximise
// buttons. The names are not in raw code point order, because the lowercase and accented names
// fall among the capitalised ones. An index of -1 means no name is picked yet.
TEST_F(FormUsersTest, LoadsWithItsCaptionSizeBandsAndSortedNames)
{
    openForm();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("KEO - Keoscope"));
    EXPECT_EQ(form->size(), QSize(533, 367));
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
    EXPECT_FALSE(form->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(form->windowFlags() & Qt::WindowMaximizeButtonHint);

    QStringList captions;
    QStringList tooltips;
    for (QAction* action : buttons()) {
        captions << action->text();
        tooltips << action->toolTip();
        EXPECT_FALSE(action->icon().isNull()) << action->text().toStdString();
    }
    EXPECT_EQ(captions,
              (QStringList{"Quitter", "Naviguer", "Prendre des notes", "Gérer", "A propos"}));
    EXPECT_EQ(tooltips, (QStringList{"Quitter le logiciel", "Naviguer", "Prendre des notes",
                                     "Gérer les utilisateurs", "A propos"}));

    QStringList names;
    for (int i = 0; i < userList()->count(); ++i)
        names << userList()->itemText(i);
    EXPECT_EQ(names, (QStringList{"Alice", "bernard", "david", "Émile"}));
    EXPECT_FALSE(userList()->isEditable());
    EXPECT_EQ(userList()->currentIndex(), -1);

    EXPECT_EQ(text("LabelMode"), QStringLiteral("Utilisateur"));
    EXPECT_EQ(text("LabelUsersFolder"), usersFolder.path());
    EXPECT_EQ(text("LabelModele"), QString());
    EXPECT_FALSE(form->findChild<QWidget*>(QStringLiteral("PanelInfos"))->isVisible());
    // A freshly loaded form has farewell set and no user open.
    EXPECT_TRUE(form->farewell());
    EXPECT_FALSE(form->userOpen());
    EXPECT_TRUE(stack().contains(QStringLiteral("FormUsers.Form_Load()")));
    EXPECT_TRUE(stack().contains(QStringLiteral("FormUsers.Init()")));
}

TEST_F(FormUsersTest, ModeLabelReadsAdministrateurInAdministratorMode)
{
    app.session.AdminMode = true;
    openForm();
    EXPECT_EQ(text("LabelMode"), QStringLiteral("Administrateur"));
}

// Both buttons are tried on a fresh form. Each must beep once, show one plain OK box, emit no
// request and leave the window visible. The form is deleted so that the next openForm starts
// again.
TEST_F(FormUsersTest, NavigateAndTakeNotesWithoutUserBeepAndExplain)
{
    for (Button button : {Naviguer, PrendreDesNotes}) {
        openForm();
        QSignalSpy navigate(form.data(), &FormUsers::navigateRequested);
        QSignalSpy notes(form.data(), &FormUsers::takeNotesRequested);
        dialogs.clear();
        click(button);
        EXPECT_EQ(dialogs.beeps(), 1);
        ASSERT_EQ(dialogs.messages().size(), 1);
        const MessageBox box = dialogs.messages().first();
        EXPECT_EQ(box.title, QStringLiteral("KEO-Keoscope"));
        EXPECT_EQ(box.text, kNoUser);
        EXPECT_EQ(box.icon, DialogIcon::None);
        EXPECT_EQ(box.buttons, DialogButtons::Ok);
        EXPECT_TRUE(navigate.isEmpty());
        EXPECT_TRUE(notes.isEmpty());
        EXPECT_TRUE(form->isVisible());
        delete form.data();
    }
}

TEST_F(FormUsersTest, PickingANameOpensTheUserAndPickingAnotherClosesHimFirst)
{
    openForm();
    QStringList events;
    QObject::connect(form->usersCtl(), &UsersCtl::AbandonnerUtilisateur,
                     [&] { events << "abandon"; });
    QObject::connect(form->usersCtl(), &UsersCtl::NouvelUtilisateur,
                     [&](const QString& name) { events << "nouvel " + name; });

    pick(QStringLiteral("david"));
    EXPECT_TRUE(form->userOpen());
    EXPECT_EQ(app.session.CurrentUserName, QStringLiteral("david"));
    EXPECT_TRUE(form->findChild<QWidget*>(QStringLiteral("PanelInfos"))->isVisible());
    EXPECT_EQ(text("LabelUserSelect"), QStringLiteral("david"));
    // A user that was just opened has no recorded sessions, and a user who belongs to no group
    // hides the groups frame.
    EXPECT_EQ(text("LabelNbSessions"), QStringLiteral("sessions de navigation enregistrées : 0"));
    EXPECT_EQ(form->findChild<QListWidget*>(QStringLiteral("ListSessions"))->count(), 0);
    EXPECT_FALSE(form->findChild<QGroupBox*>(QStringLiteral("FrameGroupes"))->isVisible());

    pick(QStringLiteral("Émile"));
    EXPECT_EQ(events, (QStringList{"nouvel david", "abandon", "nouvel Émile"}));
    EXPECT_EQ(text("LabelUserSelect"), QStringLiteral("Émile"));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(FormUsersTest, NavigateWithAUserHidesTheWindowForTheBar)
{
    openForm();
    pick(QStringLiteral("Alice"));
    QStringList events;
    // The help window is asked to close before the bar is requested, and the window is already
    // hidden when the request arrives.
    QObject::connect(form.data(), &FormUsers::closeHelpRequested, [&] { events << "help"; });
    QObject::connect(form.data(), &FormUsers::navigateRequested,
                     [&] { events << (form->isVisible() ? "bar, shown" : "bar, hidden"); });
    click(Naviguer);
    EXPECT_EQ(events, (QStringList{"help", "bar, hidden"}));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(FormUsersTest, TakeNotesShowsTheLoadingNoticeWhileTheWindowOpens)
{
    openForm();
    pick(QStringLiteral("Alice"));
    QStringList events;
    QObject::connect(form.data(), &FormUsers::closeHelpRequested, [&] { events << "help"; });
    // The checks run inside the slot, because the loading splash exists only while the request is
    // handled. It must be in mode 0 with the loading text, and the form must be hidden.
    QObject::connect(form.data(), &FormUsers::takeNotesRequested, [&] {
        FrmSplash* splash = form->splash();
        ASSERT_NE(splash, nullptr);
        EXPECT_TRUE(splash->isVisible());
        EXPECT_EQ(splash->currentMode(), 0);
        EXPECT_EQ(splash->findChild<QLabel*>(QStringLiteral("LabelInformation"))->text(),
                  QStringLiteral("Chargement en cours ..."));
        EXPECT_EQ(splash->findChild<QGroupBox*>(QStringLiteral("FrameInformation"))->title(),
                  QString());
        EXPECT_FALSE(form->isVisible());
        events << "notes";
    });
    click(PrendreDesNotes);
    EXPECT_EQ(events, (QStringList{"help", "notes"}));
    // After deferred deletions run, the splash is gone.
    keo::test::flushDeletes();
    EXPECT_EQ(form->splash(), nullptr);
}

TEST_F(FormUsersTest, LaterWindowsNotYetThereKeepTheMainWindow)
{
    // Here nothing is connected to the request signals. Each of the three buttons then gives the
    // information message, and the window stays visible with farewell still set.
    for (Button button : {Naviguer, PrendreDesNotes, Gerer}) {
        openForm();
        pick(QStringLiteral("Alice"));
        dialogs.clear();
        click(button);
        ASSERT_EQ(dialogs.messages().size(), 1) << button;
        EXPECT_EQ(dialogs.messages().first().text, kNotYet);
        EXPECT_EQ(dialogs.messages().first().icon, DialogIcon::Information);
        keo::test::flushDeletes();
        ASSERT_FALSE(form.isNull());
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(form->farewell());
        EXPECT_EQ(form->splash(), nullptr);
        delete form.data();
    }
}

// With no stored code, or in teacher mode, Gerer asks for nothing. When the request arrives the
// form is already hidden, with farewell cleared and the user closed, and it unloads afterwards.
TEST_F(FormUsersTest, ManageWithoutCodeOrInTeacherModeOpensThePanelAtOnce)
{
    struct Case
    {
        QString code;
        bool modeProf;
    };
    for (const Case& c : {Case{QString(), false}, Case{QStringLiteral("ABC"), true}}) {
        app.settings.AdminCode = c.code;
        app.session.ModeProf = c.modeProf;
        openForm();
        pick(QStringLiteral("bernard"));
        dialogs.clear();
        bool hiddenWhenAsked = false;
        QObject::connect(form.data(), &FormUsers::administrationRequested, [&] {
            hiddenWhenAsked = !form->isVisible() && !form->farewell() && !form->userOpen();
        });
        click(Gerer);
        EXPECT_TRUE(hiddenWhenAsked);
        EXPECT_TRUE(dialogs.shown().isEmpty());
        keo::test::flushDeletes();
        EXPECT_TRUE(form.isNull()) << "the main window unloads";
    }
}

TEST_F(FormUsersTest, ManageAsksTheCodeAgainAfterAWrongAnswer)
{
    // Runs once with a plain stored code and once with a hashed one. The second answer " abc " is
    // accepted both times, so spaces are trimmed and the plain "ABC" still matches despite the
    // different case.
    for (const QString& stored : {QStringLiteral("ABC"), accesscode::hash(QStringLiteral("abc"))}) {
        app.settings.AdminCode = stored;
        openForm();
        QSignalSpy admin(form.data(), &FormUsers::administrationRequested);
        dialogs.clear();
        dialogs.queueInput(QStringLiteral("abd"));
        dialogs.queueInput(QStringLiteral(" abc "));
        click(Gerer);

        const QList<InputBox> inputs = dialogs.inputs();
        ASSERT_EQ(inputs.size(), 2);
        EXPECT_EQ(inputs[0].title, QStringLiteral("KEO-Keoscope"));
        EXPECT_EQ(inputs[0].prompt, kPrompt);
        // The first prompt starts with a single space as its default answer.
        EXPECT_EQ(inputs[0].defaultText, QStringLiteral(" "));
        // The retry prompt adds the warning in front and offers the wrong answer as the new
        // default.
        EXPECT_EQ(inputs[1].prompt, QStringLiteral("Code d'accès NON VALIDE !!!") + kPrompt);
        EXPECT_EQ(inputs[1].defaultText, QStringLiteral("abd"));
        EXPECT_TRUE(inputs[0].secret && inputs[1].secret) << "the code typed never shows";
        // Only the wrong answer beeps, and the accepted one sends exactly one administration
        // request.
        EXPECT_EQ(dialogs.beeps(), 1);
        EXPECT_EQ(admin.count(), 1);
        keo::test::flushDeletes();
    }
}

// A refused prompt closes the open user but keeps the window, with farewell still set.
TEST_F(FormUsersTest, ManageRefusedLeavesTheMainWindowWithNoUserOpen)
{
    app.settings.AdminCode = QStringLiteral("ABC");
    openForm();
    pick(QStringLiteral("Alice"));
    QSignalSpy admin(form.data(), &FormUsers::administrationRequested);
    dialogs.clear();
    dialogs.queueInput(QStringLiteral(" ")); // the default answer, unchanged: not the code
    click(Gerer);                            // then Annuler

    ASSERT_EQ(dialogs.inputs().size(), 2);
    EXPECT_EQ(dialogs.inputs()[1].defaultText, QStringLiteral(" "));
    EXPECT_EQ(dialogs.beeps(), 1);
    EXPECT_TRUE(admin.isEmpty());
    keo::test::flushDeletes();
    ASSERT_FALSE(form.isNull());
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->userOpen());
    EXPECT_TRUE(form->farewell());
}

TEST_F(FormUsersTest, AboutShowsTheAboutBoxModally)
{
    openForm();
    int mode = -1;
    QString about;
    // The watcher is handed the modal window while it is open. It reads the window and then clicks
    // Fermer so that the click on A propos can return.
    const keo::test::ModalWatch watch([&](QWidget* modal) {
        auto* splash = qobject_cast<FrmSplash*>(modal);
        ASSERT_NE(splash, nullptr);
        mode = splash->currentMode();
        about = splash->findChild<QPlainTextEdit*>(QStringLiteral("TextAbout"))->toPlainText();
        QTest::mouseClick(splash->findChild<QPushButton*>(QStringLiteral("CommandFermer")),
                          Qt::LeftButton);
    });
    click(APropos);
    EXPECT_EQ(mode, 3);
    // The text box holds lines ending in LF, so the expected text has its CRLF pairs turned into
    // LF before comparing.
    EXPECT_EQ(about, QString(FrmSplash::aboutText()).replace("\r\n", "\n"));
    keo::test::flushDeletes();
    EXPECT_EQ(form->splash(), nullptr);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(FormUsersTest, QuitClosesTheUserShowsTheFarewellAndUnloads)
{
    // Quitting from the button and closing from the title bar must behave the same way.
    for (const bool fromTitleBar : {false, true}) {
        openForm();
        pick(QStringLiteral("Alice"));
        QString seen;
        QObject::connect(form.data(), &FormUsers::closeHelpRequested, [&] {
            FrmSplash* splash = form->splash();
            ASSERT_NE(splash, nullptr);
            auto* farewell = splash->findChild<QLabel*>(QStringLiteral("LabelFarewell"));
            // The checks are taken when help is asked to close. The values are the splash mode,
            // then whether the splash, the farewell label and the form are visible, and whether a
            // user is open, each true value printed as 1.
            seen = QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(splash->currentMode())
                       .arg(splash->isVisible())
                       .arg(farewell->isVisible())
                       .arg(form->isVisible())
                       .arg(form->userOpen());
            EXPECT_EQ(farewell->text(), QStringLiteral("KEO - Keoscope - Au revoir !"));
            EXPECT_TRUE(farewell->font().italic());
        });
        if (fromTitleBar)
            form->close();
        else
            click(Quitter);
        EXPECT_EQ(seen, QStringLiteral("2 1 1 0 0")) << fromTitleBar;
        // A guarded pointer to the splash is taken before deferred deletions run, so its deletion
        // can be seen.
        QPointer<FrmSplash> splash = form ? form->splash() : nullptr;
        keo::test::flushDeletes();
        EXPECT_TRUE(form.isNull());
        EXPECT_TRUE(splash.isNull());
    }
}

TEST_F(FormUsersTest, F1AsksForTheHelpTopicOfTheMainWindow)
{
    openForm();
    QSignalSpy help(form.data(), &FormUsers::helpRequested);
    userList()->setFocus();

    // Other keys are seen first, then reach the control: a letter picks a name (and opening
    // the user pushes more labels than the ring keeps, so the key's label is checked alone).
    app.errors.callStack().clear();
    // The combo's signals are blocked so that the letter moves the selection without opening the
    // user.
    userList()->blockSignals(true);
    QTest::keyClick(form->windowHandle(), Qt::Key_A);
    userList()->blockSignals(false);
    EXPECT_TRUE(help.isEmpty());
    // The key reaches the form's handler first, logged with key code 65 and no modifiers, and then
    // reaches the combo.
    EXPECT_EQ(stack(), QStringList{QStringLiteral("FormUsers.Form_KeyDown(65, 0)")});
    EXPECT_EQ(userList()->currentText(), QStringLiteral("Alice"));

    QTest::keyClick(form->windowHandle(), Qt::Key_F1);
    ASSERT_EQ(help.count(), 1);
    // F1, logged with key code 112, asks for help topic 11000 instead of reaching the control.
    EXPECT_EQ(help.first().first().toInt(), 11000);
    EXPECT_EQ(stack().first(), QStringLiteral("FormUsers.Form_KeyDown(112, 0)"));
}

TEST_F(FormUsersTest, OpeningAThenBClosesASessionAndOpensBs)
{
    openForm();
    pick(QStringLiteral("Alice"));
    pick(QStringLiteral("david"));
    const QByteArray header = "version 4.3\r\n";
    // A trace file starts with the version line and the user's name. Each record then holds a
    // quoted date and time, a sequence number, a code, a 0 and an empty field. Picking another
    // user closed Alice's session with FSess.
    EXPECT_EQ(trace("Alice"), header + "Alice\r\n"
                                       "\"02/03/2026\",\"09:30:00\",1,\"OSess\",0,\"\"\r\n"
                                       "\"02/03/2026\",\"09:30:00\",2,\"FSess\",0,\"\"\r\n");
    EXPECT_EQ(trace("david"), header + "david\r\n"
                                       "\"02/03/2026\",\"09:30:00\",1,\"OSess\",0,\"\"\r\n");
    ASSERT_TRUE(app.session.CurrentUser);
    EXPECT_EQ(app.session.CurrentUser->Name, QStringLiteral("david"));
    EXPECT_TRUE(app.session.CurrentUser->SessionOpen);
    // Only the open user's trace is kept by the recorder.
    EXPECT_EQ(app.session.Recorder().trace()->Count(), 1);

    // Quitter closes the last one.
    click(Quitter);
    keo::test::flushDeletes();
    // Quitting writes FSess as record 2 of the last user's trace.
    EXPECT_TRUE(trace("david").endsWith("\"02/03/2026\",\"09:30:00\",2,\"FSess\",0,\"\"\r\n"));
}

TEST_F(FormUsersTest, InAdministratorModeOpeningWritesNothing)
{
    app.session.AdminMode = true;
    openForm();
    EXPECT_EQ(text("LabelMode"), QStringLiteral("Administrateur"));
    pick(QStringLiteral("Alice"));
    pick(QStringLiteral("david"));
    EXPECT_TRUE(form->userOpen());
    // In administrator mode opening users adds no records, so each file keeps only its header and
    // name.
    EXPECT_EQ(trace("Alice"), QByteArray("version 4.3\r\nAlice\r\n"));
    EXPECT_EQ(trace("david"), QByteArray("version 4.3\r\ndavid\r\n"));
}

TEST_F(FormUsersTest, AUserWhoseTraceBelongsToAnotherIsNotOpened)
{
    // A trace whose second line names another user makes that trace incompatible.
    QFile file(usersFolder.filePath(QStringLiteral("bernard/bernard.csv")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("version 4.3\r\nanne\r\n");
    file.close();

    openForm();
    pick(QStringLiteral("bernard"));
    // Such a user stays closed after a single message that names the file.
    EXPECT_FALSE(form->userOpen());
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages().at(0).text,
              QStringLiteral("Le fichier des TRACES ") +
                  usersFolder.filePath("bernard/bernard.csv") +
                  QStringLiteral("\r\nn'est pas compatible avec cette version."));

    // Naviguer then answers with the no-user message.
    dialogs.clear();
    click(Naviguer);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages().at(0).text,
              QStringLiteral("Naviguer et prendre des notes ne sont opérationnels que si\r\nun "
                             "utilisateur a été sélectionné."));
}

TEST_F(FormUsersTest, ThePanelShowsGroupsAndGroupUsers)
{
    // Read from Groupes.txt with the list of users.
    QFile groups(usersFolder.filePath(QStringLiteral("Groupes.txt")));
    ASSERT_TRUE(groups.open(QIODevice::WriteOnly));
    for (const char* name : {"david", "equipe"}) {
        // Each group record lists its name between Nom tags and its members between Liste tags.
        // Both groups here list Alice as a member.
        groups.write(QByteArray("<Groupe>\r\n<Nom>\r\n") + name +
                     "\r\n</Nom>\r\n<Liste>\r\nAlice\r\n</Liste>\r\n<Commentaire>\r\n\r\n"
                     "</Commentaire>\r\n</Groupe>\r\n");
    }
    groups.close();
    openForm();
    EXPECT_EQ(app.users.Groups.Count(), 2);
    pick(QStringLiteral("Alice"));
    EXPECT_TRUE(form->findChild<QGroupBox*>(QStringLiteral("FrameGroupes"))->isVisible());
    // A member's panel lists each of its groups on its own line.
    EXPECT_EQ(text("LabelListGrp"), QStringLiteral("david\nequipe"));

    pick(QStringLiteral("david"));
    // Picking a group's own name marks it as a group and hides the groups frame.
    EXPECT_EQ(text("LabelUserSelect"), QStringLiteral("david  - est un groupe"));
    EXPECT_FALSE(form->findChild<QGroupBox*>(QStringLiteral("FrameGroupes"))->isVisible());
}

TEST_F(FormUsersTest, ThePanelListsTheSessionsThatHoldSomething)
{
    QFile file(usersFolder.filePath(QStringLiteral("bernard/bernard_Histo.csv")));
    ASSERT_TRUE(file.open(QIODevice::Append));
    // The first session holds a page record ("S") after its opening. The next two sessions are
    // openings followed by nothing, so they are not listed.
    file.write("\"1\",\"O\",\"OSess\",\"05/02/2026\",\"09:07:41\"\r\n"
               "\"2\",\"S\",\"www.a.fr\",\"/\",\"vers cadre : - \",\"http://www.a.fr/\","
               "\"05/02/2026\",\"09:08:00\",\"\"\r\n"
               "\"3\",\"O\",\"OSess\",\"06/02/2026\",\"10:00:00\"\r\n"
               "\"4\",\"O\",\"OSess\",\"07/02/2026\",\"11:00:00\"\r\n");
    file.close();

    openForm();
    pick(QStringLiteral("bernard"));
    EXPECT_EQ(text("LabelNbSessions"), QStringLiteral("sessions de navigation enregistrées : 1"));
    auto* list = form->findChild<QListWidget*>(QStringLiteral("ListSessions"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 1);
    // A listed session shows the day, the abbreviated month, the year, and the time to the minute.
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("5 févr. 2026 - 09:07"));
}

TEST_F(FormUsersTest, ThePanelCountsTheSessionsRecordedWhileTheWindowWasHidden)
{
    openForm();
    pick(QStringLiteral("david"));
    ASSERT_EQ(text("LabelNbSessions"), QStringLiteral("sessions de navigation enregistrées : 0"));

    // As when the bar takes the window's place and the pupil browses.
    form->hide();
    // A page record is written through the recorder while the form is hidden, as the bar would do.
    TraceEvent page = CreateEventTrace(app.errors, app.clock, TraceCode::DNav, 1,
                                       QStringLiteral(";vers cadre : - ;http://www.a.fr/"));
    ASSERT_TRUE(app.session.Recorder().ProcessTrace(page));
    form->show();

    // Showing the form again refreshes the panel, which now counts and lists the new session.
    EXPECT_EQ(text("LabelNbSessions"), QStringLiteral("sessions de navigation enregistrées : 1"));
    auto* list = form->findChild<QListWidget*>(QStringLiteral("ListSessions"));
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("2 mars 2026 - 09:30"));
    EXPECT_EQ(text("LabelUserSelect"), QStringLiteral("david"));
}

namespace {

TEST_F(FormUsersTest, AUserOpenOnAnotherMachineIsOpenedForConsultationOnlyOrNotAtAll)
{
    // Alice's session is open on another machine of the room.
    QFile lock(usersFolder.filePath(QStringLiteral("Alice/.session.lck")));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    // A lock file in Alice's folder marks her session as open on another machine.
    lock.write("4242\nkeo\npc-salle-12\n");
    lock.close();
    const QByteArray before = trace(QStringLiteral("Alice"));
    openForm();

    // Answering No to the already-open question leaves no current user and keeps the panel hidden.
    dialogs.queueAnswer(DialogAnswer::No);
    pick(QStringLiteral("Alice"));
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages().first().title, QStringLiteral("Utilisateur déjà ouvert"));
    EXPECT_FALSE(app.session.CurrentUser);
    EXPECT_FALSE(form->findChild<QWidget*>(QStringLiteral("PanelInfos"))->isVisible());

    dialogs.queueAnswer(DialogAnswer::Yes);
    // david is picked in between so that Alice is picked anew, and the queued Yes opens her for
    // consultation only.
    pick(QStringLiteral("david"));
    pick(QStringLiteral("Alice"));
    ASSERT_TRUE(app.session.CurrentUser);
    EXPECT_TRUE(app.session.CurrentUser->ConsultationSeule);
    EXPECT_EQ(text("LabelUserSelect"), QStringLiteral("Alice  - en consultation seulement"));
    click(Quitter);
    keo::test::flushDeletes();
    // Quitting a user opened for consultation only leaves that user's trace file unchanged.
    EXPECT_EQ(trace(QStringLiteral("Alice")), before);
}

} // namespace

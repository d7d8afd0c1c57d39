/*
 * Drives the FormTeacher administration panel through Qt key and mouse events, then checks the
 * settings, session flags and KEO.ini it leaves behind. Before each test the fixture copies the
 * delivered data into the program folder, writes a known KEO.ini that points at the temporary
 * users folder, and reads it through Config. openPanel must run before child, clickButton or the
 * typing helpers, since they all search inside panel. The scripted dialogs answer message, folder
 * and input boxes in the order they were queued. ModalWatch handles the real Qt dialogs that open
 * modally.
 */
#include "ui/users/FormTeacher.h"

#include "FormUsersFixture.h"
#include "core/notes/TemplateConfig.h"
#include "core/shell/AccessCode.h"
#include "core/shell/Config.h"
#include "ui/notes/FormNewModele.h"
#include "ui/notes/ModelsViewCtl.h"
#include "ui/users/PathUser.h"
#include "ui/users/TeacherCtl.h"
#include "ui/users/UsersListCtl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace keo;
using keo::test::ansi;
using keo::test::copyTree;
using keo::test::FormUsersFixture;

namespace {

// The administration panel over a program folder laid out as at a real start: delivered
// templates, a KEO.ini with a start URL and an administrator code.
class FormTeacherTest : public FormUsersFixture
{
protected:
    void SetUp() override
    {
        // The base SetUp runs first because folder, usersFolder, app and dialogs are built there.
        FormUsersFixture::SetUp();
        // The delivered data is copied first, so the KEO.ini written below replaces whatever copy
        // it brought.
        copyTree(QStringLiteral(KEO_SOURCE_DATA_DIR), folder.path());
        // Absolute users folder, start URL ancien.fr, default template, archiving NON, clear
        // administrator code abc and trace Complet; tests compare the saved file byte for byte
        // against iniBefore.
        iniBefore = ansi(QStringLiteral("'KEO\r\n\r\n[SAVE_PATH_USERS]\r\nMODE=ABSOLUTE\r\n"
                                        "REPERTOIRE=%1\r\n\r\n[STARTING_URL]\r\n"
                                        "URL=http://ancien.fr\r\n\r\n[MODELE]\r\n"
                                        "NOM=modele_defaut.txt\r\n\r\n[ARCHIVAGE_SEANCE]\r\n"
                                        "MODE=NON\r\n\r\n[PASSWORD]\r\n' CODE=\r\n\r\n"
                                        "[ACCES_GESTION]\r\nCODE=abc\r\n\r\n[TRACE_MODE]\r\n"
                                        "MODE=Complet\r\n")
                             .arg(usersFolder.path()));
        folder.write("KEO.ini", iniBefore);
        // Reading must succeed so that the settings hold these values before any panel opens.
        ASSERT_TRUE(Config(app.errors, app.dialogs, app.settings, app.program, app.session)
                        .GetPrivateIniString());
        // Clearing the recorded dialogs means later message counts only cover what the panel
        // itself shows.
        dialogs.clear();
    }

    void TearDown() override
    {
        // panel is a QPointer, so data() is null if the panel was already destroyed, and deleting
        // null does nothing.
        delete panel.data();
        FormUsersFixture::TearDown();
    }

    FormTeacher* openPanel()
    {
        panel = new FormTeacher(app.errors, app.dialogs, app.settings, app.program, app.users,
                                app.session);
        panel->show();
        return panel;
    }

    template <class T> T* child(const char* name) const
    {
        T* found = panel->findChild<T*>(QLatin1String(name));
        // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions
        // returning void; a missing widget records a failure naming it and yields null.
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    void clickButton(const char* name)
    {
        QTest::mouseClick(child<QPushButton>(name), Qt::LeftButton);
    }

    // Typing in a box then Enter, which takes the value as leaving the box does.
    void typeUrl(const QString& text)
    {
        auto* box = child<QPlainTextEdit>("TextBoxURL");
        // Selecting everything first makes the typed text replace the current value instead of
        // being inserted into it.
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    void typeCode(const QString& text)
    {
        auto* box = child<QLineEdit>("TextBoxCodeAdmin");
        box->selectAll();
        // With no text, Delete clears the selection so that Enter commits an empty box.
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Delete);
        else
            QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }

    QByteArray iniBefore;
    QPointer<FormTeacher> panel;
};

} // namespace

TEST_F(FormTeacherTest, OpensOnTheConfigurationTabWithEverySettingShown)
{
    openPanel();
    EXPECT_EQ(panel->windowTitle(), QStringLiteral(" KEO - Gestion des utilisateurs"));
    // Equal minimum and maximum sizes mean the panel cannot be resized.
    EXPECT_EQ(panel->minimumSize(), panel->maximumSize());
    EXPECT_FALSE(panel->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(panel->windowFlags() & Qt::WindowMaximizeButtonHint);

    auto* tabs = child<QTabWidget>("SSTab1");
    QStringList captions;
    for (int i = 0; i < tabs->count(); ++i)
        captions << tabs->tabText(i);
    EXPECT_EQ(captions,
              (QStringList{"Configuration", "Utilisateurs", "Mises à jour", "Modèles", "Groupes"}));
    EXPECT_EQ(tabs->currentIndex(), 0);

    // Both the text and the tooltip show the users folder path from the ini written in SetUp.
    EXPECT_EQ(child<QPlainTextEdit>("Dossier")->toPlainText(), usersFolder.path());
    EXPECT_EQ(child<QPlainTextEdit>("Dossier")->toolTip(), usersFolder.path());
    EXPECT_EQ(child<QPlainTextEdit>("TextBoxURL")->toPlainText(),
              QStringLiteral("http://ancien.fr"));
    // The code is set: the box tells so, never what it is.
    EXPECT_EQ(child<QLineEdit>("TextBoxCodeAdmin")->text(), QStringLiteral("(défini)"));
    EXPECT_EQ(child<QLineEdit>("TextBoxCodeAdmin")->toolTip(), QStringLiteral("(défini)"));
    EXPECT_FALSE(child<QCheckBox>("CheckArchivageAuto")->isChecked());
    EXPECT_FALSE(child<QCheckBox>("CheckSaveConfig")->isChecked());

    auto* mode = child<QComboBox>("TraceMode");
    ASSERT_EQ(mode->count(), 3);
    EXPECT_EQ(mode->itemText(0), QStringLiteral("Complet"));
    EXPECT_EQ(mode->itemText(1), QStringLiteral("Intermédiaire"));
    EXPECT_EQ(mode->itemText(2), QStringLiteral("Minimum"));
    EXPECT_EQ(mode->currentText(), QStringLiteral("Complet"));
    EXPECT_EQ(app.settings.TraceMode, QStringLiteral("Complet"));

    // The registered users beside every tab but "Modèles"; a selection does not survive a tab.
    auto* list = child<UsersListCtl>("UsersListCtl1");
    // Visibility is checked on each tab in turn; the list is hidden only on
    // TeacherCtl::TemplatesTab.
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        EXPECT_EQ(list->isVisible(), i != TeacherCtl::TemplatesTab) << i;
    }
}

TEST_F(FormTeacherTest, AnnulerPutsTheStartUrlAndTheCodeBack)
{
    openPanel();
    const QString codeBefore = app.settings.AdminCode;
    // Each helper ends with Enter, which commits the value to the settings immediately, as checked
    // just below.
    typeUrl(QStringLiteral("http://nouveau.fr"));
    typeCode(QStringLiteral("nouveau"));
    EXPECT_EQ(app.settings.StartingURL, QStringLiteral("http://nouveau.fr"));
    // The code was typed in lower case, yet the check with the upper-case form passes.
    EXPECT_TRUE(accesscode::matches(app.settings.AdminCode, QStringLiteral("NOUVEAU")));
    EXPECT_EQ(child<QLineEdit>("TextBoxCodeAdmin")->text(), QStringLiteral("(défini)"));

    QSignalSpy closed(panel.data(), &FormTeacher::closed);
    // AdminMode is forced on so the test can show that Annuler leaves it untouched.
    app.session.AdminMode = true;
    clickButton("CommandAnnuler");
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(app.settings.StartingURL, QStringLiteral("http://ancien.fr"));
    EXPECT_EQ(app.settings.AdminCode, codeBefore);
    EXPECT_TRUE(app.session.AdminMode) << "Annuler leaves the mode as it was";
    // CheckSaveConfig was never ticked, so the file must still equal exactly what SetUp wrote.
    EXPECT_EQ(folder.read("KEO.ini"), iniBefore) << "nothing asked to be saved";
}

TEST_F(FormTeacherTest, EscapePutsTheCurrentValuesBackInTheTwoBoxes)
{
    openPanel();
    auto* url = child<QPlainTextEdit>("TextBoxURL");
    url->selectAll();
    QTest::keyClicks(url, QStringLiteral("http://autre.fr"));
    // Escape restores the value currently in the settings, not the text that was just typed.
    QTest::keyClick(url, Qt::Key_Escape);
    EXPECT_EQ(url->toPlainText(), QStringLiteral("http://ancien.fr"));

    auto* code = child<QLineEdit>("TextBoxCodeAdmin");
    code->selectAll();
    QTest::keyClicks(code, QStringLiteral("autre"));
    QTest::keyClick(code, Qt::Key_Escape);
    EXPECT_EQ(code->text(), QStringLiteral("(défini)"));
    // The stored code still matches abc, so the typed "autre" never reached the settings.
    EXPECT_TRUE(accesscode::matches(app.settings.AdminCode, QStringLiteral("abc")));
    EXPECT_TRUE(panel->isVisible()) << "Escape in a box does not close the panel";
}

TEST_F(FormTeacherTest, AnEmptyCodeBoxRemovesTheCodeOnlyWhenTheTeacherConfirms)
{
    openPanel();
    // The queued No is the answer to the removal confirmation that the empty box triggers.
    dialogs.queueAnswer(DialogAnswer::No);
    typeCode(QString());
    ASSERT_EQ(dialogs.messages().size(), 1);
    const MessageBox box = dialogs.messages().first();
    EXPECT_EQ(box.title, QStringLiteral("Code d'accès administrateur"));
    EXPECT_EQ(box.text, QStringLiteral("Supprimer le code d'accès administrateur ?\r\n\r\n"
                                       "L'accès à la gestion des utilisateurs sera alors libre."));
    EXPECT_EQ(box.buttons, DialogButtons::YesNo);
    EXPECT_EQ(box.defaultAnswer, DialogAnswer::No);
    EXPECT_FALSE(app.settings.AdminCode.isEmpty());
    // After the refusal the code stays set and the box shows the placeholder again.
    EXPECT_EQ(child<QLineEdit>("TextBoxCodeAdmin")->text(), QStringLiteral("(défini)"));

    // Same empty entry a second time, now confirmed, so the code is removed and the box shows
    // nothing.
    dialogs.queueAnswer(DialogAnswer::Yes);
    typeCode(QString());
    EXPECT_TRUE(app.settings.AdminCode.isEmpty());
    EXPECT_EQ(child<QLineEdit>("TextBoxCodeAdmin")->text(), QString());
}

TEST_F(FormTeacherTest, SavingAtClosingWritesTheFileWithTheFormerUrlAsAComment)
{
    openPanel();
    // Ticking the box sets gMakeSaveConfig, which makes the panel write KEO.ini when it closes.
    child<QCheckBox>("CheckSaveConfig")->click();
    EXPECT_TRUE(panel->teacherCtl()->gMakeSaveConfig);
    typeUrl(QStringLiteral("http://nouveau.fr"));
    child<QComboBox>("TraceMode")->setCurrentIndex(2);
    // QComboBox only emits activated on user interaction, so after setCurrentIndex the signal is
    // emitted by hand to reach the panel's handler.
    Q_EMIT child<QComboBox>("TraceMode")->activated(2);
    child<QCheckBox>("CheckArchivageAuto")->click();
    EXPECT_TRUE(app.settings.AutoArchive);
    // Quitting as a user closes the panel, and with saving asked this writes the file.
    clickButton("CommandQuitterUtilisateur");

    const QByteArray ini = folder.read("KEO.ini");
    // Each changed key is written with its new value, followed by the former value as a line
    // starting with "' "; unchanged keys such as NOM keep a single line.
    EXPECT_TRUE(ini.contains("[STARTING_URL]\r\nURL=http://nouveau.fr\r\n' URL=http://ancien.fr\r\n"
                             "\r\n[MODELE]\r\nNOM=modele_defaut.txt\r\n\r\n[ARCHIVAGE_SEANCE]\r\n"
                             "MODE=OUI\r\n' MODE=NON\r\n\r\n[PASSWORD]\r\n' CODE=\r\n"))
        << ini.constData();
    EXPECT_TRUE(ini.contains("[TRACE_MODE]\r\nMODE=Minimum\r\n' MODE=Complet\r\n"));
    // The administrator code is saved in a pbkdf2$ form, never as the clear abc read from the
    // file.
    EXPECT_TRUE(ini.contains("[ACCES_GESTION]\r\nCODE=pbkdf2$"));
    EXPECT_FALSE(ini.contains("CODE=abc")) << "the clear code is not kept";
    // No KEO.ini_new file may remain after the save.
    EXPECT_FALSE(QFileInfo::exists(folder.file("KEO.ini_new")));
    // Leaving as a user turns off both the administrator mode and the teacher mode.
    EXPECT_FALSE(app.session.AdminMode);
    EXPECT_FALSE(app.session.ModeProf);
}

TEST_F(FormTeacherTest, AnnulerWithSavingAskedWritesTheValuesPutBack)
{
    openPanel();
    child<QCheckBox>("CheckSaveConfig")->click();
    // The new URL is committed, then Annuler puts the former one back before the requested save
    // runs.
    typeUrl(QStringLiteral("http://nouveau.fr"));
    clickButton("CommandAnnuler");
    const QByteArray ini = folder.read("KEO.ini");
    // The former URL is written with no "' " comment line, since the value written is the same as
    // the one read.
    EXPECT_TRUE(ini.contains("[STARTING_URL]\r\nURL=http://ancien.fr\r\n\r\n")) << ini.constData();
    EXPECT_FALSE(ini.contains("nouveau"));
}

TEST_F(FormTeacherTest, AdministratorModeOpensUsersWithoutWritingTheirTrace)
{
    openPanel();
    QSignalSpy closed(panel.data(), &FormTeacher::closed);
    // The administrator exit closes the panel once and turns on both session flags.
    clickButton("CommandQuitterAdministrateur");
    ASSERT_EQ(closed.count(), 1);
    EXPECT_TRUE(app.session.AdminMode);
    EXPECT_TRUE(app.session.ModeProf);

    // Alice's trace is captured before the users form opens, to compare after opening and closing
    // her.
    const QByteArray before = trace(QStringLiteral("Alice"));
    openForm();
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("LabelMode"))->text(),
              QStringLiteral("Administrateur"));
    keo::test::pickInCombo(form->findChild<QComboBox*>(QStringLiteral("UserList")),
                           QStringLiteral("Alice"));
    ASSERT_TRUE(form->userOpen());
    // Switching to another user closes Alice, which in a normal run would add a closing line to
    // her trace.
    keo::test::pickInCombo(form->findChild<QComboBox*>(QStringLiteral("UserList")),
                           QStringLiteral("bernard"));
    EXPECT_EQ(trace(QStringLiteral("Alice")), before) << "no opening nor closing line";
    // The code is not asked again in this run.
    EXPECT_TRUE(form->Acces_Gestion());
    // The form is destroyed before the panel is reopened for the user exit.
    delete form.data();

    openPanel();
    clickButton("CommandQuitterUtilisateur");
    EXPECT_FALSE(app.session.AdminMode);
    EXPECT_FALSE(app.session.ModeProf);
}

TEST_F(FormTeacherTest, F1AsksForTheHelpTopicOfThePanel)
{
    openPanel();
    QSignalSpy help(panel.data(), &FormTeacher::helpRequested);
    child<QLineEdit>("TextBoxCodeAdmin")->setFocus();
    // F1 goes to the panel's window while the code box has focus, and the panel still emits a
    // single help request.
    QTest::keyClick(panel->windowHandle(), Qt::Key_F1);
    ASSERT_EQ(help.count(), 1);
    EXPECT_EQ(help.first().first().toInt(), 10000);
}

TEST_F(FormTeacherTest, TheUsersFolderDialogChangesTheFolderOnlyWhenKeoCanWriteThere)
{
    openPanel();
    QTemporaryDir other;
    // Two folders are queued for the two Changer clicks: the first is refused with a message, the
    // second is accepted.
    dialogs.queueFolder(QStringLiteral("/proc/sys"));
    dialogs.queueFolder(other.path());
    QString shownAfterRefusal;
    const keo::test::ModalWatch watch([&](QWidget* modal) {
        auto* dialog = qobject_cast<PathUser*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Modification du dossier de sauvegarde"));
        auto* changer = dialog->findChild<QPushButton*>(QStringLiteral("CommandChanger"));
        QTest::mouseClick(changer, Qt::LeftButton);
        // After the refusal the text box still shows the current users folder.
        shownAfterRefusal = dialog->findChild<QLineEdit*>(QStringLiteral("Text1"))->text();
        QTest::mouseClick(changer, Qt::LeftButton);
        // Ok closes the modal dialog, and only then does the change reach the settings.
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("CommandOk")),
                          Qt::LeftButton);
    });
    clickButton("CommandDossier");

    EXPECT_EQ(shownAfterRefusal, usersFolder.path());
    // Both folder choices were really shown, and only the first one produced a message.
    const auto folders = dialogs.choices(keo::test::ScriptedDialogs::Shown::FolderChoice);
    ASSERT_EQ(folders.size(), 2);
    EXPECT_EQ(folders.first().choiceTitle, QStringLiteral("Sélectionner un dossier :"));
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages().first().title, QStringLiteral("Sélection d'un dossier"));
    EXPECT_TRUE(dialogs.messages().first().text.startsWith(
        QStringLiteral("La sélection est impossible !\r\n\r\n")));
    // The settings and the panel's Dossier box both take the second, accepted folder.
    EXPECT_EQ(app.settings.UsersFolder, other.path());
    EXPECT_EQ(child<QPlainTextEdit>("Dossier")->toPlainText(), other.path());
}

TEST_F(FormTeacherTest, TheTemplateChosenOnItsTabIsSavedWhenAsked)
{
    openPanel();
    auto* tabs = child<QTabWidget>("SSTab1");
    tabs->setCurrentIndex(TeacherCtl::TemplatesTab);
    auto* list = child<QListWidget>("ModelesList");
    ASSERT_GE(list->count(), 2);
    int fiche = -1;
    // The loop keeps the last row whose text differs from the current template description, so a
    // different template gets selected.
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->text() != app.settings.TemplateDescription)
            fiche = i;
    }
    ASSERT_GE(fiche, 0);
    list->setCurrentRow(fiche);
    // Selecting a row changes TemplateFile at once, before any saving.
    EXPECT_TRUE(app.settings.TemplateFile.endsWith(QStringLiteral("/modele_fiche.txt")));
    // The selection also fills the preview picture.
    EXPECT_FALSE(child<QLabel>("Picture1")->pixmap().isNull());
    child<QCheckBox>("CheckSaveModele")->click();
    EXPECT_TRUE(panel->teacherCtl()->MakeSaveModele);
    // Closing with MakeSaveModele set writes the new template name, with the former one as a
    // comment line.
    panel->close();
    EXPECT_TRUE(folder.read("KEO.ini").contains(
        "[MODELE]\r\nNOM=modele_fiche.txt\r\n' NOM=modele_defaut.txt\r\n"));
}

TEST_F(FormTeacherTest, TheTemplateDialogPutsTheFormerTemplateBackOnAnnuler)
{
    const QString before = app.settings.TemplateFile;
    // The dialog is run once per button, starting each pass from the same template.
    for (const char* button : {"CmdAnnuler", "CmdValider"}) {
        app.settings.TemplateFile = before;
        // The default template is read again so that each pass starts from the same loaded
        // template.
        ASSERT_TRUE(TemplateConfig(app.errors, app.dialogs, app.templates())
                        .Read_File_Modele(QStringLiteral("modele_defaut.txt")));
        const keo::test::ModalWatch watch([&](QWidget* modal) {
            EXPECT_EQ(modal->windowTitle(),
                      QStringLiteral("Changer de modèle pour la mise en page"));
            auto* list = modal->findChild<QListWidget*>(QStringLiteral("ModelesList"));
            // Visiting every row other than the current one leaves a different template selected
            // while the dialog is open.
            for (int i = 0; i < list->count(); ++i) {
                if (i != list->currentRow())
                    list->setCurrentRow(i);
            }
            EXPECT_NE(app.settings.TemplateFile, before);
            QTest::mouseClick(modal->findChild<QPushButton*>(QLatin1String(button)),
                              Qt::LeftButton);
        });
        const bool valide =
            FormNewModele::Choose(app.errors, app.dialogs, app.settings, app.program, nullptr);
        // Choose returns true only when CmdValider closes the dialog.
        EXPECT_EQ(valide, QLatin1String(button) == QLatin1String("CmdValider"));
        // With CmdAnnuler the former TemplateFile comes back; with CmdValider the new one is kept.
        EXPECT_EQ(app.settings.TemplateFile == before, !valide) << button;
    }
}

TEST_F(FormTeacherTest, TheUsersFolderDialogAddsAndDeletesSubFoldersBeforeOk)
{
    // PathUser is opened on its own, without the panel, to check its buttons directly.
    PathUser dialog(app.errors, app.dialogs, app.settings);
    dialog.show();
    auto* text = dialog.findChild<QLineEdit*>(QStringLiteral("Text1"));
    EXPECT_EQ(text->text(), usersFolder.path());
    EXPECT_TRUE(text->isReadOnly());

    // The queued text answers the name prompt that CommandAjouter shows.
    dialogs.queueInput(QStringLiteral("Classe de 3e"));
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("CommandAjouter")),
                      Qt::LeftButton);
    ASSERT_EQ(dialogs.inputs().size(), 1);
    EXPECT_EQ(dialogs.inputs().first().title, QStringLiteral("Nouveau dossier"));
    EXPECT_EQ(dialogs.inputs().first().prompt, QStringLiteral("Nom du dossier :"));
    const QString added = usersFolder.path() + QStringLiteral("/Classe de 3e");
    // The new subfolder is created on disk and becomes the shown path.
    EXPECT_EQ(text->text(), added);
    EXPECT_TRUE(QFileInfo(added).isDir());
    // The settings keep the old folder until Ok.
    EXPECT_EQ(app.settings.UsersFolder, usersFolder.path()) << "only Ok changes it";

    // Supprimer deletes the shown subfolder and moves the text box back to its parent.
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("CommandSupprimer")),
                      Qt::LeftButton);
    EXPECT_EQ(text->text(), usersFolder.path());
    EXPECT_FALSE(QFileInfo::exists(added));

    // The users folder holds the pupils' folders: it is not deleted.
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("CommandSupprimer")),
                      Qt::LeftButton);
    // A second Supprimer, now on the users folder itself, only shows a message and leaves the
    // folder in place.
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages().first().title, QStringLiteral("Suppression d'un dossier"));
    EXPECT_TRUE(QFileInfo(usersFolder.path()).isDir());

    // Ok accepts the dialog with the text back on the original folder, so the settings are
    // unchanged.
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("CommandOk")), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(app.settings.UsersFolder, usersFolder.path());
}

// The "Utilisateurs", "Mises à jour" and "Groupes" tabs of the administration panel, with the
// list of registered users beside them, driven through the scripted dialogs.

#include "HangGuard.h"
#include "ProgressWatch.h"
#include "TestProgram.h"
#include "UiTestSupport.h"
#include "ZipTools.h"
#include "core/base/KeoError.h"
#include "core/shell/ProgramServices.h"
#include "core/users/User.h"
#include "core/users/UserArchive.h"
#include "core/users/UsersFolder.h"
#include "ui/users/FormUnzip.h"
#include "ui/users/FormZip.h"
#include "ui/users/GestGroupes.h"
#include "ui/users/UpdatesPage.h"
#include "ui/users/UsersListCtl.h"
#include "ui/users/UsersPage.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

// Readable failures: the texts themselves rather than their bytes.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

using namespace keo;
using namespace keo::test;

namespace {

// Line ending used throughout the registry and group files the tests write and compare.
const QString kCrLfText = QStringLiteral("\r\n");

// The list and the three tabs side by side, wired as the panel wires them.
class AdminUsersPanelTest : public ::testing::Test, public TestProgram
{
protected:
    // The program's clock is fixed at a set moment, so anything the code stamps with the time is
    // the same on every run.
    AdminUsersPanelTest() : TestProgram(QDateTime(QDate(2026, 3, 2), QTime(9, 30))) {}

    // Points the program at the temporary folder before each test, so all registry, group and user
    // files are written there.
    void SetUp() override { app.settings.UsersFolder = usersFolder.path(); }

    // Resetting the host deletes the list and the three pages, which are its children;
    // flushDeletes then runs any deferred deletion they left pending.
    void TearDown() override
    {
        host.reset();
        flushDeletes();
    }

    // Registers the names (Users.txt in that order) with their folders and files.
    void registerUsers(const QStringList& names)
    {
        // Each name gets its folder and its trace and history files, and Users.txt receives the
        // names in the given order, in the program's ANSI encoding with CRLF endings; for example
        // paul then anne give paul CRLF anne CRLF.
        QByteArray registry;
        for (const QString& name : names) {
            registry += ansi(name + kCrLfText);
            QDir(usersFolder.path()).mkdir(name);
            User(app.users).CreateFilesTraceAndHisto(name);
        }
        write(QStringLiteral("Users.txt"), registry);
    }

    void write(const QString& relative, const QByteArray& bytes)
    {
        // Missing parent folders are created first, so a nested path such as
        // anne/html/page.img/image.png can be written in one call; the file closes when the QFile
        // leaves scope.
        const QString path = usersFolder.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray read(const QString& relative) const
    {
        QFile file(usersFolder.filePath(relative));
        // A missing or unreadable file reads as the marker <absent>, so it can never match an
        // expected content, not even an empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<absent>");
    }

    bool exists(const QString& relative) const
    {
        return QFileInfo::exists(usersFolder.filePath(relative));
    }

    void openPanel()
    {
        // Builds the list and the three pages as children of one host widget, sharing the
        // program's error handler, dialogs, settings and users. The groups page is given the list
        // to read its selection from, and its usersChanged signal makes the list reread the users.
        // Showing the host makes isVisible meaningful for the frames checked later.
        host = std::make_unique<QWidget>();
        list = new UsersListCtl(app.errors, app.settings, app.users, host.get());
        utilisateurs =
            new UsersPage(app.errors, app.dialogs, app.settings, app.users, *list, host.get());
        misesAJour = new UpdatesPage(app.errors, app.users, *list, host.get());
        groupes = new GestGroupes(app.errors, app.users, host.get());
        groupes->setUsersList(list);
        QObject::connect(groupes, &GestGroupes::usersChanged, list, &UsersListCtl::ReadUsers);
        auto* layout = new QHBoxLayout(host.get());
        layout->addWidget(list);
        layout->addWidget(utilisateurs);
        layout->addWidget(misesAJour);
        layout->addWidget(groupes);
        host->show();
    }

    template <class T> T* child(const char* name) const
    {
        // Throws rather than returning null, so a misspelt control name fails the test with that
        // name instead of crashing on a null pointer.
        T* found = host->findChild<T*>(QLatin1String(name));
        if (!found)
            throw std::runtime_error(std::string("no control ") + name);
        return found;
    }
    QCheckBox* box(const char* name) const { return child<QCheckBox>(name); }
    QPushButton* button(const char* name) const { return child<QPushButton>(name); }
    void click(const char* name) { QTest::mouseClick(button(name), Qt::LeftButton); }

    void select(const QStringList& names)
    {
        // Clears any earlier selection first; each name must then appear exactly once in the list,
        // or the test stops.
        list->clearSelection();
        for (const QString& name : names) {
            const QList<QListWidgetItem*> items = list->findItems(name, Qt::MatchExactly);
            ASSERT_EQ(items.size(), 1) << name.toStdString();
            items.first()->setSelected(true);
        }
    }

    QStringList rows(const QListWidget* widget) const
    {
        QStringList texts;
        for (int row = 0; row < widget->count(); ++row)
            texts << widget->item(row)->text();
        return texts;
    }

    // Every box shown, as "[title] text".
    QStringList boxes() const
    {
        QStringList texts;
        // Formats every message box the scripted dialogs recorded, in the order shown; for example
        // title KEO-Keoscope and text x give "[KEO-Keoscope] x".
        for (const MessageBox& box : dialogs.messages())
            texts << QStringLiteral("[") + box.title + QStringLiteral("] ") + box.text;
        return texts;
    }

    // A group block of Groupes.txt.
    static QByteArray groupBlock(const QString& name, const QStringList& members,
                                 const QString& comment)
    {
        // Each tag and each value sits on its own CRLF line, members one per line: name equipe
        // with members anne and zoe gives <Groupe>, <Nom>, equipe, </Nom>, <Liste>, anne, zoe,
        // </Liste>, then the comment between its tags and </Groupe>.
        QString text = QStringLiteral("<Groupe>\r\n<Nom>\r\n") + name +
                       QStringLiteral("\r\n</Nom>\r\n<Liste>\r\n");
        for (const QString& member : members)
            text += member + kCrLfText;
        text += QStringLiteral("</Liste>\r\n<Commentaire>\r\n") + comment +
                QStringLiteral("\r\n</Commentaire>\r\n</Groupe>\r\n");
        return ansi(text);
    }

    // Declared before host, so it is destroyed after the widgets that work in it.
    QTemporaryDir usersFolder;
    std::unique_ptr<QWidget> host;
    // Raw pointers into widgets owned by host; they are left dangling once host is reset.
    UsersListCtl* list = nullptr;
    UsersPage* utilisateurs = nullptr;
    UpdatesPage* misesAJour = nullptr;
    GestGroupes* groupes = nullptr;
};

// Every option box across the Utilisateurs and Mises à jour pages; the arming test expects
// checking any one of them to clear all the others.
const char* const kBoxes[] = {"CheckConserver",
                              "CheckSupprimerArchive",
                              "CheckListeEtDonnees",
                              "CheckListeSeulement",
                              "CheckPagesLocales",
                              "CheckFichierZip",
                              "CheckRegenerationHistorique",
                              "CheckMiseAJour"};
// The action buttons the boxes arm. CommandInscrire is not in this list, so the arming checks say
// nothing about it.
const char* const kButtons[] = {"CommandZip", "CommandSupprimer", "CommandFichierZip",
                                "CommandRegenerationHistorique", "CommandMiseAJour"};

// One box, the single button it must enable, and the caption the box must carry.
struct Arming
{
    const char* box;
    const char* button;
    const char* caption;
};

TEST_F(AdminUsersPanelTest, EachBoxArmsItsButtonAloneAndClearingItDisarms)
{
    openPanel();
    for (const char* name : kButtons)
        EXPECT_FALSE(button(name)->isEnabled()) << name;

    const Arming armings[] = {
        {"CheckConserver", "CommandZip", "Conserver ou"},
        {"CheckSupprimerArchive", "CommandZip", "Supprimer l'utilisateur et ses données"},
        {"CheckListeEtDonnees", "CommandSupprimer",
         "De la liste des inscrits et de toutes les données "},
        {"CheckListeSeulement", "CommandSupprimer",
         "De la liste des inscrits sans supprimer les données"},
        {"CheckPagesLocales", "CommandSupprimer", "Uniquement des pages copiées localement"},
        {"CheckFichierZip", "CommandFichierZip", "à partir d'un fichier comprimé (zip)"},
        {"CheckRegenerationHistorique", "CommandRegenerationHistorique", "à partir des traces"},
        {"CheckMiseAJour", "CommandMiseAJour", "Fichiers traces et historique"},
    };
    for (const Arming& arming : armings) {
        SCOPED_TRACE(arming.box);
        EXPECT_EQ(box(arming.box)->text(), QString::fromUtf8(arming.caption));
        // The other boxes are checked in turn, one of the other tab last: checking this one
        // leaves it alone checked.
        const bool onUpdates = qstrcmp(arming.button, "CommandRegenerationHistorique") == 0 ||
                               qstrcmp(arming.button, "CommandMiseAJour") == 0;
        for (const char* other : kBoxes) {
            if (qstrcmp(other, arming.box) != 0)
                box(other)->setChecked(true);
        }
        box(onUpdates ? "CheckConserver" : "CheckMiseAJour")->setChecked(true);
        // The click turns this box on, which must uncheck every other box, those on the other page
        // included, and enable only its own button.
        box(arming.box)->click();
        for (const char* other : kBoxes)
            EXPECT_EQ(box(other)->isChecked(), qstrcmp(other, arming.box) == 0) << other;
        for (const char* name : kButtons)
            EXPECT_EQ(button(name)->isEnabled(), qstrcmp(name, arming.button) == 0) << name;

        // A second click turns the box off, which must leave every action button disabled again.
        box(arming.box)->click();
        for (const char* name : kButtons)
            EXPECT_FALSE(button(name)->isEnabled()) << name;
    }
    // Toggling boxes alone must not open any dialog.
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(AdminUsersPanelTest, TheCaptionsOfTheTabsAreTheProgramsOwn)
{
    openPanel();
    const QStringList frames{child<QGroupBox>("FrameSelection")->title(),
                             child<QGroupBox>("FrameArchivage")->title(),
                             child<QGroupBox>("FrameSuppression")->title(),
                             child<QGroupBox>("FrameRegeneration")->title(),
                             child<QGroupBox>("FrameRegenerationHistorique")->title(),
                             child<QGroupBox>("FrameMiseAJour")->title()};
    EXPECT_EQ(frames, (QStringList{QStringLiteral("Pour les utilisateurs sélectionnés"),
                                   QStringLiteral("Archivage des données dans un fichier "
                                                  "comprimé (zip)"),
                                   QStringLiteral("Suppression "),
                                   QStringLiteral("Régénération d'un utilisateur"),
                                   QStringLiteral("Regénération d'un historique"),
                                   QStringLiteral("Mise à jour de la version 4.1 vers la "
                                                  "version 4.3")}));
    const QStringList captions{button("CommandZip")->text(),
                               button("CommandSupprimer")->text(),
                               button("CommandFichierZip")->text(),
                               button("CommandInscrire")->text(),
                               button("CommandRegenerationHistorique")->text(),
                               button("CommandMiseAJour")->text()};
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Archiver"), QStringLiteral("Supprimer"),
                                     QStringLiteral("Sélectionner le fichier"),
                                     QStringLiteral("Inscrire un utilisateur"),
                                     QStringLiteral("Effectuer la création"),
                                     QStringLiteral("Effectuer la mise à jour")}));
}

TEST_F(AdminUsersPanelTest, RegisteringClearsTheBoxesAndAsksUntilTheNameFits)
{
    registerUsers({QStringLiteral("anne")});
    QDir(usersFolder.path()).mkdir(QStringLiteral("orphelin"));
    openPanel();
    const QString prompt = QStringLiteral("Entrez un nom :\r\n(Maximum 14 caractères)");
    const QString title = QStringLiteral("Inscription sans espace et en minuscules");

    struct Case
    {
        QStringList typed;
        QString registered;
        QStringList boxes;
    };
    // The cases run in order on the same panel. With nothing queued, one input box answers nothing
    // and no one is registered. A 15-character name is asked again, then "Jean  Paul " is trimmed,
    // lowered and has its run of spaces made one underscore, giving jean_paul with a notice. "  _
    // " is asked again and 14 letters pass silently. A forbidden character, an existing name in
    // other case, and a name whose folder already exists are each refused with a message.
    const Case cases[] = {
        {{}, QString(), {}},
        {{QStringLiteral("abcdefghijklmno"), QStringLiteral("Jean  Paul ")},
         QStringLiteral("jean_paul"),
         {QStringLiteral("[Inscription] Le nom « Jean  Paul » a été enregistré sous la forme "
                         "« jean_paul ».")}},
        {{QStringLiteral("  _ "), QStringLiteral("abcdefghijklmn")},
         QStringLiteral("abcdefghijklmn"),
         {}},
        {{QStringLiteral("an?ne")},
         QString(),
         {QStringLiteral("[KEO-Keoscope] Les caractères suivants sont interdits dans le nom d'un "
                         "utilisateur : \r\n\r\n\\/:*?<>|\"\r\n\r\nCet utilisateur n'est donc "
                         "pas inscrit.")}},
        {{QStringLiteral("Anne")},
         QString(),
         {QStringLiteral(
             "[KEO-Keoscope] Cet utilisateur existe déjà !! \t\nInscrivez-le sous un autre "
             "nom")}},
        {{QStringLiteral("orphelin")},
         QString(),
         {QStringLiteral(
             "[KEO-Keoscope] Cet utilisateur ne peut-être inscrit car\t\nil existe déjà un "
             "dossier de même nom !! \t\n\nSupprimez ce dossier ou renommez le "
             "ou\t\ninscrivez l'utilisateur sous un autre nom.")}},
    };
    // Starts from the file as registerUsers wrote it; each case that registers appends its name,
    // so the whole file is compared after every case.
    QByteArray registry = read(QStringLiteral("Users.txt"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.join(u'|').toStdString());
        dialogs.clear();
        // Checked and selected before each click, to show that registering clears both whatever
        // the outcome.
        box("CheckPagesLocales")->setChecked(true);
        box("CheckMiseAJour")->setChecked(true);
        select({QStringLiteral("anne")});
        for (const QString& answer : c.typed)
            dialogs.queueInput(answer);

        click("CommandInscrire");

        for (const char* name : kBoxes)
            EXPECT_FALSE(box(name)->isChecked()) << name;
        EXPECT_TRUE(list->selectedItems().isEmpty());
        // Each typed answer takes one input box, and an empty queue still shows one; every box
        // beeps once, so two answers give two inputs and two beeps.
        const int asked = std::max<int>(1, c.typed.size());
        ASSERT_EQ(dialogs.inputs().size(), asked);
        for (const InputBox& input : dialogs.inputs()) {
            EXPECT_EQ(input.prompt, prompt);
            EXPECT_EQ(input.title, title);
            EXPECT_EQ(input.defaultText, QString());
        }
        EXPECT_EQ(dialogs.beeps(), asked);
        EXPECT_EQ(boxes(), c.boxes);
        if (!c.registered.isEmpty()) {
            registry += ansi(c.registered + kCrLfText);
            EXPECT_TRUE(rows(list).contains(c.registered));
            // A new user gets a trace file holding the version line and the name, plus an html
            // folder.
            EXPECT_EQ(read(c.registered + u'/' + c.registered + QStringLiteral(".csv")),
                      ansi(QStringLiteral("version 4.3\r\n") + c.registered + kCrLfText));
            EXPECT_TRUE(
                QFileInfo(usersFolder.filePath(c.registered + QStringLiteral("/html"))).isDir());
        }
        EXPECT_EQ(read(QStringLiteral("Users.txt")), registry);
    }
    // The name with a forbidden character left no folder behind.
    EXPECT_FALSE(exists(QStringLiteral("an?ne")));
    // The list shows the names sorted, while Users.txt keeps them in the order they were
    // registered.
    EXPECT_EQ(rows(list), (QStringList{QStringLiteral("abcdefghijklmn"), QStringLiteral("anne"),
                                       QStringLiteral("jean_paul")}));
}

TEST_F(AdminUsersPanelTest, DeletingAllTheDataOfTwoUsersWithOneRefusalListsTheOther)
{
    registerUsers({QStringLiteral("paul"), QStringLiteral("anne"), QStringLiteral("zoe"),
                   QStringLiteral("equipe")});
    write(QStringLiteral("Groupes.txt"),
          groupBlock(QStringLiteral("equipe"), {QStringLiteral("anne"), QStringLiteral("zoe")},
                     QStringLiteral("projet")));
    openPanel();
    box("CheckListeEtDonnees")->click();
    select({QStringLiteral("paul"), QStringLiteral("anne")});
    dialogs.queueAnswer(DialogAnswer::Yes); // the deletion
    dialogs.queueAnswer(DialogAnswer::No);  // anne, member of a group

    // The confirmation lists the selection sorted, anne before paul. anne, a member of equipe, is
    // then asked about on her own and refused, so only paul is deleted.
    click("CommandSupprimer");

    EXPECT_EQ(boxes(),
              (QStringList{
                  QStringLiteral(
                      "[KEO-Keoscope] Attention !!! La suppression du dossier est\r\nirréversible."
                      "\r\n\r\nSuppression du nom et du dossier de : \r\n\r\nanne\r\n"
                      "paul\r\n"),
                  QStringLiteral(
                      "[KEO-Keoscope] Un utilisateur nommé ...\tanne\r\nest un élément du (des) "
                      "groupe(s) :\t\r\nequipe\r\n\r\nVous confirmez cette "
                      "suppression ?"),
                  QStringLiteral("[Suppression(s) d'utilisateur(s)] Suppression(s) "
                                 "effectuée(s) pour :\r\npaul")}));
    // Users.txt keeps its order without paul, and anne's data stay because her deletion was
    // refused.
    EXPECT_EQ(read(QStringLiteral("Users.txt")), QByteArray("anne\r\nzoe\r\nequipe\r\n"));
    EXPECT_FALSE(exists(QStringLiteral("paul")));
    EXPECT_TRUE(exists(QStringLiteral("anne/anne.csv")));
    EXPECT_EQ(rows(list), (QStringList{QStringLiteral("anne"), QStringLiteral("equipe"),
                                       QStringLiteral("zoe")}));
    EXPECT_TRUE(list->selectedItems().isEmpty());
}

TEST_F(AdminUsersPanelTest, DeletingWithNothingSelectedSaysSoAndChangesNothing)
{
    registerUsers({QStringLiteral("anne")});
    openPanel();
    // With no one selected, the message is shown at once and no confirmation is asked.
    box("CheckListeSeulement")->click();
    click("CommandSupprimer");
    EXPECT_EQ(boxes(), (QStringList{QStringLiteral(
                           "[Suppression(s) d'utilisateur(s)] Aucune suppression ne sera "
                           "effectuée car\r\naucun utilisateur n'est sélectionné.")}));
    EXPECT_EQ(read(QStringLiteral("Users.txt")), QByteArray("anne\r\n"));
}

TEST_F(AdminUsersPanelTest, ArchivingWithDeletionOfAUserWithoutFolderKeepsHisLine)
{
    registerUsers({QStringLiteral("anne")});
    // Overwrites the registry so that zoe is registered but has no folder.
    write(QStringLiteral("Users.txt"), "anne\r\nzoe\r\n");
    openPanel();
    box("CheckSupprimerArchive")->click();
    select({QStringLiteral("zoe")});
    dialogs.queueAnswer(DialogAnswer::Yes);

    // The confirmation is accepted, but with no folder to archive nothing is zipped, and zoe keeps
    // her registration and her place in the list.
    click("CommandZip");

    EXPECT_EQ(
        boxes(),
        (QStringList{QStringLiteral("[KEO-Keoscope] Attention !!! La suppression des dossiers est "
                                    "irréversible\r\n\r\nArchivage de \r\nzoe\r\n\r\navec "
                                    "suppression de l'inscription et des dossiers ?"),
                     QStringLiteral("[KEO-Keoscope] Il n'y a pas de dossier à archiver pour zoe"),
                     QStringLiteral("[Archivage(s) d'utilisateur(s)] Aucune archivage "
                                    "effectué.")}));
    EXPECT_EQ(read(QStringLiteral("Users.txt")), QByteArray("anne\r\nzoe\r\n"));
    EXPECT_EQ(rows(list), (QStringList{QStringLiteral("anne"), QStringLiteral("zoe")}));
    EXPECT_FALSE(exists(QStringLiteral("zoe.zip")));
}

TEST_F(AdminUsersPanelTest, ArchivingShowsEachFileInTheWindowThenDeletesTheUser)
{
    registerUsers({QStringLiteral("anne"), QStringLiteral("paul")});
    // Nested html files check that the archive entries keep their subfolders.
    write(QStringLiteral("anne/html/page.htm"), "<p>page</p>");
    write(QStringLiteral("anne/html/page.img/image.png"), "image");
    openPanel();
    box("CheckSupprimerArchive")->click();
    select({QStringLiteral("anne")});
    dialogs.queueAnswer(DialogAnswer::Yes);

    ProgressWatch watch;
    click("CommandZip");

    ASSERT_EQ(watch.runs.size(), 1);
    const ProgressWatch::Run& run = watch.runs.first();
    EXPECT_EQ(run.title, QStringLiteral("Archivage"));
    EXPECT_EQ(run.label1, QStringLiteral("Archivage en cours de : anne"));
    EXPECT_EQ(run.waiting, QStringLiteral("Préparation de l'archivage ..."));
    EXPECT_TRUE(run.modal);
    // The window shows the entry paths with backslashes, while the zip stores them with forward
    // slashes, as the unzipList check below shows.
    EXPECT_EQ(run.files, (QStringList{QStringLiteral("Archivage de : anne.csv"),
                                      QStringLiteral("Archivage de : anne_Histo.csv"),
                                      QStringLiteral("Archivage de : html\\page.htm"),
                                      QStringLiteral("Archivage de : html\\page.img\\image.png")}));
    // A last window was recorded; it ends hidden after showing all four files.
    ASSERT_TRUE(watch.last);
    EXPECT_FALSE(watch.last->isVisible());
    EXPECT_EQ(watch.last->filesShown(), 4);
    EXPECT_EQ(boxes().last(), QStringLiteral("[Archivage(s) d'utilisateur(s)] Archivage(s) "
                                             "effectué(s) pour :\r\nanne"));
    EXPECT_EQ(
        unzipList(usersFolder.filePath(QStringLiteral("anne.zip"))),
        (QStringList{QStringLiteral("anne.csv"), QStringLiteral("anne_Histo.csv"),
                     QStringLiteral("html/page.htm"), QStringLiteral("html/page.img/image.png")}));
    EXPECT_FALSE(exists(QStringLiteral("anne")));
    EXPECT_EQ(read(QStringLiteral("Users.txt")), QByteArray("paul\r\n"));
    EXPECT_EQ(rows(list), QStringList{QStringLiteral("paul")});
    // No busy cursor is left overridden once the work ends.
    EXPECT_FALSE(QApplication::overrideCursor());
}

TEST_F(AdminUsersPanelTest, RegeneratingAnUnregisteredNameRegistersHim)
{
    registerUsers({QStringLiteral("anne"), QStringLiteral("marc")});
    write(QStringLiteral("marc/html/page.htm"), "<p>marc</p>");
    // Makes marc.zip, then removes marc's folder and drops him from Users.txt, so the archive is
    // all that is left of him.
    ASSERT_EQ(ArchiveUser(app.users, QStringLiteral("marc")), ZipResult::Done);
    QDir(usersFolder.filePath(QStringLiteral("marc"))).removeRecursively();
    write(QStringLiteral("Users.txt"), "anne\r\n");
    const QString zipPath = usersFolder.filePath(QStringLiteral("marc.zip"));
    openPanel();
    box("CheckFichierZip")->click();
    EXPECT_TRUE(button("CommandFichierZip")->isEnabled());

    // The chooser cancelled: nothing more.
    click("CommandFichierZip");
    EXPECT_TRUE(dialogs.messages().isEmpty());

    dialogs.clear();
    // This time the chooser answers with marc.zip.
    dialogs.queueOpenFile(zipPath);
    ProgressWatch watch;
    click("CommandFichierZip");

    const QList<ScriptedDialogs::Shown> choices =
        dialogs.choices(ScriptedDialogs::Shown::FileChoice);
    ASSERT_EQ(choices.size(), 1);
    EXPECT_EQ(choices.first().choiceTitle, QStringLiteral("Régénération d'un utilisateur"));
    EXPECT_EQ(choices.first().choiceDetail, QStringLiteral("Fichiers zip (*.zip)"));
    EXPECT_EQ(choices.first().choiceStart, app.settings.UsersFolder);
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("[Régénération d'un utilisateur] marc a été "
                                                  "inscrit\r\ndans la liste des utilisateurs.")});
    EXPECT_EQ(read(QStringLiteral("Users.txt")), QByteArray("anne\r\nmarc\r\n"));
    EXPECT_EQ(rows(list), (QStringList{QStringLiteral("anne"), QStringLiteral("marc")}));
    EXPECT_EQ(read(QStringLiteral("marc/html/page.htm")), QByteArray("<p>marc</p>"));
    EXPECT_EQ(read(QStringLiteral("marc/marc.csv")), QByteArray("version 4.3\r\nmarc\r\n"));
    ASSERT_EQ(watch.runs.size(), 1);
    EXPECT_EQ(watch.runs.first().title, QStringLiteral("Regénération d'un utilisateur"));
    EXPECT_EQ(watch.runs.first().label1, QStringLiteral("Archivage en cours de : marc"));
    // Only three entries: the two files registerUsers made and the single page written in the html
    // folder.
    EXPECT_EQ(watch.runs.first().files,
              (QStringList{QStringLiteral("Extraction de : marc.csv"),
                           QStringLiteral("Extraction de : marc_Histo.csv"),
                           QStringLiteral("Extraction de : html\\page.htm")}));
    EXPECT_FALSE(watch.last->isVisible());
    EXPECT_FALSE(QApplication::overrideCursor());
}

TEST_F(AdminUsersPanelTest, RegeneratingARegisteredUserAsksFirst)
{
    registerUsers({QStringLiteral("anne")});
    ASSERT_EQ(ArchiveUser(app.users, QStringLiteral("anne")), ZipResult::Done);
    // A file added after archiving: its disappearance after a confirmed regeneration shows the
    // folder was replaced by the archive's content.
    write(QStringLiteral("anne/html/nouveau.htm"), "nouveau");
    const QString zipPath = usersFolder.filePath(QStringLiteral("anne.zip"));
    openPanel();
    box("CheckFichierZip")->click();
    const QString question = QStringLiteral(
        "[Régénération d'un utilisateur] Attention : cet utilisateur étant inscrit,\r\ntoutes "
        "ses données vont être supprimées puis\r\nremplacées par celle du fichier "
        "comprimé.\r\n\r\nVoulez-vous effectuer cette régénération");

    dialogs.queueOpenFile(zipPath);
    // Refused: the file added after archiving must still be there.
    dialogs.queueAnswer(DialogAnswer::No);
    click("CommandFichierZip");
    EXPECT_EQ(boxes(), QStringList{question});
    EXPECT_TRUE(exists(QStringLiteral("anne/html/nouveau.htm")));

    dialogs.clear();
    dialogs.queueOpenFile(zipPath);
    dialogs.queueAnswer(DialogAnswer::Yes);
    click("CommandFichierZip");
    EXPECT_EQ(boxes(), (QStringList{question, QStringLiteral("[Régénération d'un utilisateur] "
                                                             "anne a été regénéré.")}));
    EXPECT_FALSE(exists(QStringLiteral("anne/html/nouveau.htm")));
    EXPECT_TRUE(exists(QStringLiteral("anne/html")));
    // Regenerating a user already registered does not add a second line to Users.txt.
    EXPECT_EQ(read(QStringLiteral("Users.txt")), QByteArray("anne\r\n"));
}

TEST_F(AdminUsersPanelTest, RebuildingAHistoryFromTheUpdatesTab)
{
    registerUsers({QStringLiteral("anne"), QStringLiteral("paul")});
    // Two trace lines after the version and name lines, for the history to be rebuilt from.
    write(QStringLiteral("anne/anne.csv"), "version 4.3\r\nanne\r\n"
                                           "\"02/03/2026\",\"09:30:00\",1,\"OSess\",0,\"\"\r\n"
                                           "\"02/03/2026\",\"09:31:00\",2,\"FSess\",0,\"\"\r\n");
    openPanel();
    box("CheckRegenerationHistorique")->click();

    // Nothing selected: said, and nothing done.
    click("CommandRegenerationHistorique");
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("[Suppression(s) d'utilisateur(s)] Action "
                                                  "impossible car ...\r\naucun utilisateur "
                                                  "n'est sélectionné.")});

    dialogs.clear();
    select({QStringLiteral("anne")});
    dialogs.queueAnswer(DialogAnswer::Yes);
    click("CommandRegenerationHistorique");
    EXPECT_EQ(boxes(),
              (QStringList{QStringLiteral("[KEO-Keoscope] Mise à jour de : \r\nanne\r\n"),
                           QStringLiteral("[KEO-Keoscope] Le fichier historique a été créé "
                                          "à partir du fichier des traces\r\net du "
                                          "précédent fichier des historiques :\r\n") +
                               usersFolder.filePath(QStringLiteral("anne/anne_Histo.csv")),
                           QStringLiteral("[Mises(s) à jour d'utilisateur(s)] Mise(s) à "
                                          "jour effectuée(s) pour :\r\nanne")}));
    EXPECT_TRUE(read(QStringLiteral("anne/anne_Histo.csv")).contains("\"O\""));
    EXPECT_TRUE(list->selectedItems().isEmpty());
    // This action clears the selection but, unlike registering, leaves its own box checked.
    EXPECT_TRUE(box("CheckRegenerationHistorique")->isChecked());
}

TEST_F(AdminUsersPanelTest, GroupsAreCreatedAndDeletedThroughTheTab)
{
    registerUsers({QStringLiteral("paul"), QStringLiteral("anne"), QStringLiteral("zoe")});
    openPanel();
    auto* lstGroupes = child<QListWidget>("lstGroupes");
    auto* creation = child<QGroupBox>("FrameCreation");
    auto* caption = child<QGroupBox>("FrameGroupe");
    auto* info = child<QPlainTextEdit>("txtInfoGroupe");
    EXPECT_EQ(lstGroupes->count(), 0);
    EXPECT_FALSE(creation->isVisible());
    EXPECT_FALSE(button("cmdSupprimer")->isEnabled());
    EXPECT_EQ(caption->title(), QStringLiteral("Groupe : "));

    // A name that is a user's, in any case, is refused and the frame goes.
    dialogs.queueInput(QStringLiteral("ANNE"));
    click("cmdCreer");
    EXPECT_TRUE(creation->isVisible());
    EXPECT_EQ(child<QLineEdit>("txtNomGroupe")->text(), QStringLiteral("anne"));
    EXPECT_TRUE(button("cmdInscrire")->isEnabled());
    click("cmdInscrire");
    EXPECT_EQ(boxes(),
              QStringList{QStringLiteral("[KEO-Keoscope] Création impossible : nom de groupe "
                                         "identique à celui d'un utilisateur")});
    EXPECT_FALSE(creation->isVisible());
    EXPECT_TRUE(child<QLineEdit>("txtNomGroupe")->text().isEmpty());

    // One member is not enough: the frame stays for another selection.
    dialogs.clear();
    dialogs.queueInput(QStringLiteral("Equipe  Un"));
    click("cmdCreer");
    // The Return key splits the comment: the info box shows it as a newline and Groupes.txt stores
    // it as CRLF.
    QTest::keyClicks(child<QPlainTextEdit>("txtCommentGroupe"), QStringLiteral("projet, eau"));
    QTest::keyClick(child<QPlainTextEdit>("txtCommentGroupe"), Qt::Key_Return);
    QTest::keyClicks(child<QPlainTextEdit>("txtCommentGroupe"), QStringLiteral("ligne 2"));
    select({QStringLiteral("anne")});
    click("cmdInscrire");
    EXPECT_EQ(boxes(),
              QStringList{QStringLiteral("[KEO-Keoscope] Un groupe doit contenir au moins 2 "
                                         "inscrits.\r\nCréation refusée.")});
    EXPECT_TRUE(creation->isVisible());

    dialogs.clear();
    // Selected as zoe then anne; the members are stored and shown sorted, anne first.
    select({QStringLiteral("zoe"), QStringLiteral("anne")});
    click("cmdInscrire");
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_FALSE(creation->isVisible());
    // "Equipe  Un" becomes equipe_un, by the same rule as user names.
    EXPECT_EQ(rows(lstGroupes), QStringList{QStringLiteral("equipe_un")});
    EXPECT_EQ(lstGroupes->currentRow(), 0);
    EXPECT_EQ(caption->title(), QStringLiteral("Groupe : equipe_un"));
    EXPECT_EQ(info->toPlainText(), QStringLiteral("[anne zoe]\nprojet, eau\nligne 2"));
    EXPECT_TRUE(button("cmdSupprimer")->isEnabled());
    EXPECT_EQ(read(QStringLiteral("Groupes.txt")),
              groupBlock(QStringLiteral("equipe_un"),
                         {QStringLiteral("anne"), QStringLiteral("zoe")},
                         QStringLiteral("projet, eau\r\nligne 2")));
    // The group is also appended to Users.txt, gets a history file, and appears in the sorted
    // users list.
    EXPECT_EQ(read(QStringLiteral("Users.txt")),
              QByteArray("paul\r\nanne\r\nzoe\r\nequipe_un\r\n"));
    EXPECT_EQ(read(QStringLiteral("equipe_un/equipe_un_Histo.csv")),
              QByteArray("version 4.3\r\nequipe_un\r\n"));
    EXPECT_EQ(rows(list), (QStringList{QStringLiteral("anne"), QStringLiteral("equipe_un"),
                                       QStringLiteral("paul"), QStringLiteral("zoe")}));
    EXPECT_EQ(app.users.Groups.Count(), 1);

    // Deleting: No changes nothing, Yes removes the folder, the block and the line.
    dialogs.queueAnswer(DialogAnswer::No);
    click("cmdSupprimer");
    EXPECT_TRUE(exists(QStringLiteral("equipe_un")));
    dialogs.clear();
    dialogs.queueAnswer(DialogAnswer::Yes);
    click("cmdSupprimer");
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("[Suppression d'un groupe] Toutes les données "
                                                  "du groupe equipe_un\r\n vont être "
                                                  "supprimées.\r\n\r\nVous confirmez cette "
                                                  "suppression ?")});
    EXPECT_EQ(lstGroupes->count(), 0);
    EXPECT_TRUE(info->toPlainText().isEmpty());
    EXPECT_EQ(caption->title(), QStringLiteral("Groupe : "));
    EXPECT_FALSE(button("cmdSupprimer")->isEnabled());
    EXPECT_FALSE(exists(QStringLiteral("equipe_un")));
    // Groupes.txt is left in place but empty; a missing file would have read as <absent>.
    EXPECT_EQ(read(QStringLiteral("Groupes.txt")), QByteArray());
    EXPECT_EQ(read(QStringLiteral("Users.txt")), QByteArray("paul\r\nanne\r\nzoe\r\n"));
    // The members' own data are untouched by the group's deletion.
    EXPECT_TRUE(exists(QStringLiteral("anne/anne.csv")));
    EXPECT_EQ(rows(list),
              (QStringList{QStringLiteral("anne"), QStringLiteral("paul"), QStringLiteral("zoe")}));
    EXPECT_EQ(app.users.Groups.Count(), 0);
}

TEST_F(AdminUsersPanelTest, ALargeUsersFolderWithAccentsAndACutGroupsFileListsWhatItCan)
{
    QStringList names;
    QByteArray registry;
    for (int i = 0; i < 1000; ++i) {
        // Padded to four digits, eleve0000 to eleve0999, so the names sort in numeric order.
        names << QStringLiteral("eleve%1").arg(i, 4, 10, QLatin1Char('0'));
        registry += names.last().toLatin1() + "\r\n";
    }
    // Three accented names follow the thousand plain ones, in the program's ANSI encoding.
    registry += ansi(QStringLiteral("Émile\r\nzoé\r\nandré\r\n"));
    write(QStringLiteral("Users.txt"), registry);
    QByteArray groups =
        groupBlock(QStringLiteral("équipe"), {QStringLiteral("Émile"), QStringLiteral("zoé")},
                   QStringLiteral("première"));
    const QByteArray second =
        groupBlock(QStringLiteral("suite"), {QStringLiteral("andré")}, QStringLiteral("coupé"));
    // The second block is cut in the middle, so only the first, complete group can be read.
    groups += second.left(second.size() / 2);
    write(QStringLiteral("Groupes.txt"), groups);

    openPanel();

    // 1000 plain names plus 3 accented ones. andré comes before eleve0000 and Émile just after
    // eleve0999, so accents and capitals do not push names to the end of the sorted list.
    EXPECT_EQ(list->count(), 1003);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("andré"));
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("eleve0000"));
    EXPECT_EQ(list->item(1001)->text(), QStringLiteral("Émile"));
    EXPECT_EQ(list->item(1002)->text(), QStringLiteral("zoé"));
    // The cut group is left out without any message, and the complete one is selected and shown.
    EXPECT_EQ(rows(child<QListWidget>("lstGroupes")), QStringList{QStringLiteral("équipe")});
    EXPECT_EQ(child<QGroupBox>("FrameGroupe")->title(), QStringLiteral("Groupe : équipe"));
    EXPECT_EQ(child<QPlainTextEdit>("txtInfoGroupe")->toPlainText(),
              QStringLiteral("[Émile zoé]\npremière"));
    EXPECT_EQ(app.users.Groups.Count(), 1);
    EXPECT_TRUE(dialogs.shown().isEmpty());
    // Opening reads and writes nothing else.
    EXPECT_EQ(read(QStringLiteral("Groupes.txt")), groups);
}

// The run's work goes to another thread while the window's thread keeps handling its
// messages: the work below can only end once the window's thread has answered it.
TEST_F(AdminUsersPanelTest, TheLongWorkRunsWhileTheWindowKeepsHandlingItsMessages)
{
    QThread* const windowThread = QThread::currentThread();
    QThread* workThread = nullptr;
    std::atomic<bool> answered{false};
    ArchiveProgressWindow::runOffGuiThread([&] {
        workThread = QThread::currentThread();
        // Posted to qApp, which lives on the window's thread, so the lambda can only run there and
        // only while that thread handles its events.
        QMetaObject::invokeMethod(
            qApp, [&] { answered = true; }, Qt::QueuedConnection);
        QElapsedTimer guard;
        guard.start();
        // Bounded by the hang guard, so a window thread that stopped handling events makes the
        // test fail with answered false instead of hanging.
        while (!answered && guard.elapsed() < kHangGuardMs)
            QThread::msleep(1);
    });
    EXPECT_TRUE(answered);
    EXPECT_NE(workThread, windowThread);

    // A failure of the work is thrown again on the window's thread.
    EXPECT_THROW(ArchiveProgressWindow::runOffGuiThread(
                     [] { throw KeoError(ErrorNumber::DiskFull, QStringLiteral("plein")); }),
                 KeoError);
}

// The program's voice, told which thread speaks: a box shown from another thread than the
// windows' would break the windows.
class ThreadNotingDialogs final : public Dialogs
{
public:
    // One entry per box shown, with the thread it was shown from.
    QList<QThread*> threads;
    QStringList texts;
    void beep() override {}

protected:
    DialogAnswer showMessage(const MessageBox& box) override
    {
        threads << QThread::currentThread();
        texts << box.text;
        // Answers every box with Ignore; input requests get an empty string.
        return DialogAnswer::Ignore;
    }
    QString askInput(const InputBox&) override { return QString(); }
};

TEST_F(AdminUsersPanelTest, AFailingArchiveIsReportedByTheHandlerOnTheWindowsThread)
{
    registerUsers({QStringLiteral("anne")});
    write(QStringLiteral("anne.zip"), "pas une archive");
    ThreadNotingDialogs noting;
    // A second program over the same folder but speaking through noting; the lambda given last
    // throws if it is ever called.
    ProgramServices other{folder.path(), noting, clock, [] { throw std::runtime_error("fin"); }};
    other.settings.UsersFolder = usersFolder.path();
    FormZip form(other.users);

    // The corrupt anne.zip makes the archive fail. The error must be reported once, from the
    // calling thread, and the form ends neither shown nor running.
    EXPECT_EQ(form.Init(QStringLiteral("anne")), ZipResult::Failed);
    const QString zipPath = usersFolder.filePath(QStringLiteral("anne.zip"));
    EXPECT_EQ(noting.texts, QStringList{QStringLiteral("Erreur 321 à la ligne 5.\r\nLe fichier ") +
                                        zipPath + QStringLiteral(" n'est pas une archive zip.")});
    EXPECT_EQ(noting.threads, QList<QThread*>{QThread::currentThread()});
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.isRunning());
    // The unreadable archive is left as it was.
    EXPECT_EQ(read(QStringLiteral("anne.zip")), QByteArray("pas une archive"));
}

TEST_F(AdminUsersPanelTest, TheRestoreWindowShowsEachEntry)
{
    registerUsers({QStringLiteral("anne")});
    write(QStringLiteral("anne/html/page.htm"), "<p>page</p>");
    ASSERT_EQ(ArchiveUser(app.users, QStringLiteral("anne")), ZipResult::Done);
    const QString zipPath = usersFolder.filePath(QStringLiteral("anne.zip"));
    QDir(usersFolder.filePath(QStringLiteral("anne"))).removeRecursively();

    FormUnzip form(app.users);
    QStringList shown;
    QObject::connect(&form, &FormUnzip::fileShown, [&](const QString& text) { shown << text; });
    // shown fills during Init, one text per extracted entry, and the form is hidden again once
    // Init returns.
    EXPECT_TRUE(form.Init(zipPath, QStringLiteral("anne"), usersFolder.path()));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Regénération d'un utilisateur"));
    EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("Label1"))->text(),
              QStringLiteral("Archivage en cours de : anne"));
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Extraction de : anne.csv"),
                                  QStringLiteral("Extraction de : anne_Histo.csv"),
                                  QStringLiteral("Extraction de : html\\page.htm")}));
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(read(QStringLiteral("anne/html/page.htm")), QByteArray("<p>page</p>"));
}

} // namespace

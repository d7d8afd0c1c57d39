// Every box that asks before destroying a pupil's data proposes the answer that keeps it: Enter
// (the box's default answer, which the scripted dialogs give when nothing is queued) never
// destroys.

#include "TestProgram.h"
#include "ZipTools.h"
#include "core/users/AdminOperations.h"
#include "core/users/GroupActions.h"
#include "core/users/Groupes.h"
#include "core/users/UserArchiving.h"
#include "core/users/UserDeletion.h"
#include "core/users/UserRegeneration.h"
#include "core/users/UserUpdates.h"
#include "core/users/UsersFolder.h"

#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

using namespace keo;
using namespace keo::test;

namespace {

using Files = QMap<QString, QByteArray>;

// Fixture whose users folder is a copy of the adminops test tree placed under the fixture's
// folder, so each test starts from the same pupils, groups and files; the boxes come from
// TestProgram's scripted dialogs.
class ConfirmationDefaultsTest : public ::testing::Test, public TestProgram
{
protected:
    ConfirmationDefaultsTest()
    {
        // The folder is set before the copy and before the group read, since both work from
        // app.settings.UsersFolder through app.users.
        app.settings.UsersFolder = folder.file(QStringLiteral("Users"));
        copyTree(QStringLiteral(KEO_TEST_DATA_DIR "/adminops/users"), app.settings.UsersFolder);
        // Groups are read into app.users.Groups so the group-deletion case finds equipe;
        // positionOf gives 0 for a name it does not hold.
        app.users.Groups.ReadGroups(app.users);
    }

    // Every file of the users folder with its bytes, and every folder.
    Files usersFolder() const
    {
        // Snapshot of path to bytes. A folder, or a file that cannot be opened, maps to an empty
        // array, so an added or removed entry or any changed byte makes two snapshots unequal;
        // hidden entries count too.
        Files files;
        QDirIterator it(app.settings.UsersFolder,
                        QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            files.insert(path, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
        }
        return files;
    }

    // The box asked that begins so.
    std::optional<MessageBox> boxBeginning(const QString& beginning) const
    {
        // Searches every box of the run by its opening words rather than by position, because
        // questions answered from the queue can come before the box under test.
        for (const MessageBox& box : dialogs.messages()) {
            if (box.text.startsWith(beginning))
                return box;
        }
        return std::nullopt;
    }
};

TEST_F(ConfirmationDefaultsTest, EnterKeepsEveryUserAndFileABoxOffersToDestroy)
{
    // An archive of anne's made beforehand, for the boxes that replace one.
    dialogs.queueAnswer(DialogAnswer::Yes);
    // Answering Yes archives anne into anne.zip in the users folder, which the replacement and
    // regeneration cases need; the assertion checks that exactly one user was handled.
    ASSERT_EQ(ArchiveUsers(app.users, false, QStringLiteral("anne\r\n")).traites.size(), 1);
    const QString zip = app.settings.UsersFolder + QStringLiteral("/anne.zip");

    const struct
    {
        const char* operation;
        // Answers given before the box under test, which only lead to it.
        QList<DialogAnswer> before;
        // The operation, capturing the fixture so that it acts on app.users.
        std::function<void()> run;
        // Opening words that pick out the box under test among all boxes the run shows.
        QString beginning;
        DialogButtons buttons;
        // The default answer the box must propose; every case here expects No.
        DialogAnswer expected;
    } cases[] = {
        {"suppression du nom",
         {},
         [this] { DelUser(app.users, DeletionMode::ListOnly, QStringLiteral("ab\r\n")); },
         QStringLiteral("Suppression de : \r\n"),
         DialogButtons::YesNo,
         DialogAnswer::No},
        {"suppression du dossier",
         {},
         [this] { DelUser(app.users, DeletionMode::ListAndData, QStringLiteral("ab\r\n")); },
         QStringLiteral("Attention !!! La suppression du dossier est\r\nirréversible."),
         DialogButtons::YesNo,
         DialogAnswer::No},
        {"suppression des pages",
         {},
         [this] { DelUser(app.users, DeletionMode::PagesLocales, QStringLiteral("ab\r\n")); },
         QStringLiteral("Attention !!! La suppression des pages sauvegardées\r\n"),
         DialogButtons::YesNo,
         DialogAnswer::No},
        {"suppression d'un membre de groupe",
         {DialogAnswer::Yes},
         [this] { DelUser(app.users, DeletionMode::ListAndData, QStringLiteral("anne\r\n")); },
         QStringLiteral("Un utilisateur nommé ...\tanne\r\n"),
         DialogButtons::YesNo,
         DialogAnswer::No},
        {"suppression d'un groupe inscrit",
         {DialogAnswer::Yes},
         [this] { DelUser(app.users, DeletionMode::ListAndData, QStringLiteral("equipe\r\n")); },
         QStringLiteral("equipe est un groupe.\r\nVous confirmez sa suppression ?"),
         DialogButtons::YesNo,
         DialogAnswer::No},
        {"suppression d'un groupe",
         {},
         [this] {
             DeleteGroup(app.users, app.users.Groups,
                         app.users.Groups.positionOf(QStringLiteral("equipe")));
         },
         QStringLiteral("Toutes les données du groupe equipe\r\n"),
         DialogButtons::YesNo,
         DialogAnswer::No},
        {"archivage avec suppression",
         {},
         [this] { ArchiveUsers(app.users, true, QStringLiteral("ab\r\n")); },
         QStringLiteral("Attention !!! La suppression des dossiers est irréversible\r\n"),
         DialogButtons::YesNo,
         DialogAnswer::No},
        {"archive remplacée",
         {DialogAnswer::Yes},
         [this] { ArchiveUsers(app.users, false, QStringLiteral("anne\r\n")); },
         QStringLiteral("Il existe déjà un fichier de même nom :\r\n"),
         DialogButtons::YesNo,
         DialogAnswer::No},
        {"régénération d'un inscrit",
         {},
         [this, zip] { RestoreFromZipFile(app.users, zip); },
         QStringLiteral("Attention : cet utilisateur étant inscrit,\r\n"),
         DialogButtons::YesNo,
         DialogAnswer::No},
        {"historique refait",
         {},
         [this] { UpdateUsers(app.users, UpdateMode::APartirDesTraces, QStringLiteral("ab\r\n")); },
         QStringLiteral("Mise à jour de : \r\n"),
         DialogButtons::YesNo,
         DialogAnswer::No},
    };
    // The cases run in order on one folder, and each must leave it unchanged, so anne.zip made
    // above is still there for the later cases.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        const Files before = usersFolder();
        // Drops the boxes of the earlier case, which boxBeginning would otherwise also search.
        dialogs.clear();
        for (DialogAnswer answer : c.before)
            dialogs.queueAnswer(answer);
        // Once the queued answers are used up, nothing is queued for the box under test, so its
        // default decides what happens.
        c.run();
        const std::optional<MessageBox> box = boxBeginning(c.beginning);
        // Ends the whole test at the first case whose box is missing, printing the opening words
        // that were sought.
        ASSERT_TRUE(box) << c.beginning.toStdString();
        EXPECT_EQ(box->buttons, c.buttons);
        EXPECT_EQ(box->defaultAnswer, c.expected);
        // With the default check above, this shows that taking the default leaves every file and
        // folder as it was.
        EXPECT_EQ(usersFolder(), before);
    }
}

// The plain archive destroys nothing, so its first box proposes Yes; with nothing queued, that
// default is taken, ab.zip is made and the folder ab stays.
TEST_F(ConfirmationDefaultsTest, APlainArchiveWhichDestroysNothingIsStillTheDefault)
{
    dialogs.clear();
    const OperationResult result = ArchiveUsers(app.users, false, QStringLiteral("ab\r\n"));
    // first() needs a non-empty list, hence the assertion before it.
    ASSERT_FALSE(dialogs.messages().isEmpty());
    const MessageBox box = dialogs.messages().first();
    EXPECT_EQ(box.text, QStringLiteral("Archivage de : \r\nab\r\n"));
    EXPECT_EQ(box.defaultAnswer, DialogAnswer::Yes);
    EXPECT_TRUE(result.confirmee);
    EXPECT_TRUE(QFile::exists(app.settings.UsersFolder + QStringLiteral("/ab.zip")));
    EXPECT_TRUE(QFile::exists(app.settings.UsersFolder + QStringLiteral("/ab")));
}

} // namespace

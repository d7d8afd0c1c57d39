/*
 * Exercises the administrator's operations on the users folder and what opening or closing a
 * session does with auto-archiving and the session lock. The operations are deletion in three
 * modes, archiving to zip files with or without deletion, regeneration from a zip, and updates
 * from the traces. Each test copies a data tree into a fresh Users folder, writes a garder.txt
 * file beside it and reads the groups. Questions are answered from a queue filled beforehand.
 * Results are checked through the returned OperationResult, the message boxes rendered as one-line
 * strings, and before/after snapshots of whole folder trees.
 */
#include "core/users/AdminOperations.h"

#include "TestProgram.h"
#include "ZipTools.h"
#include "core/base/KeoError.h"
#include "core/capture/TraceEvent.h"
#include "core/capture/TraceRecorder.h"
#include "core/shell/UserOpening.h"
#include "core/users/User.h"
#include "core/users/UserArchive.h"
#include "core/users/UserArchiving.h"
#include "core/users/UserDeletion.h"
#include "core/users/UserRegeneration.h"
#include "core/users/UserUpdates.h"
#include "core/users/UsersFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <gtest/gtest.h>

using namespace keo;
using namespace keo::test;

namespace {

using Files = QMap<QString, QByteArray>;

// Every file under a folder, by relative path, and every folder (with a final "/").
Files readTree(const QString& folder)
{
    // QMap keeps its keys sorted, so two snapshots compare equal whatever order the iterator
    // yields entries in.
    Files files;
    // Hidden brings dot-files such as the session lock into the snapshot; Subdirectories makes the
    // walk recurse into every folder.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Keys are relative to the root, so trees read from different roots can be compared
        // directly.
        const QString name = QDir(folder).relativeFilePath(path);
        if (it.fileInfo().isDir()) {
            // Folders map to an empty value under a trailing slash, so a folder that appears,
            // vanishes or is emptied changes the map.
            files.insert(name + u'/', QByteArray());
            continue;
        }
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        files.insert(name, file.readAll());
    }
    return files;
}

// One box as a line: title | icon | buttons | text.
QString describe(const MessageBox& box)
{
    // Icon and buttons are written as their integer values. The answer is not part of the line, so
    // shown and expected boxes compare on these four fields only.
    return box.title + QStringLiteral(" | ") + QString::number(static_cast<int>(box.icon)) +
           QStringLiteral(" | ") + QString::number(static_cast<int>(box.buttons)) +
           QStringLiteral(" | ") + box.text;
}

QString box(const QString& title, DialogIcon icon, DialogButtons buttons, const QString& text)
{
    // Fields follow MessageBox's order, with the text before the icon.
    return describe({title, text, icon, buttons, DialogAnswer::Ok});
}

const QString kKeo = QStringLiteral("KEO-Keoscope");
const QString kSuppressions = QStringLiteral("Suppression(s) d'utilisateur(s)");
const QString kArchivages = QStringLiteral("Archivage(s) d'utilisateur(s)");
const QString kRegeneration = QStringLiteral("Régénération d'un utilisateur");
// Users.txt as copied from the data. ab, cab and abc share letters, so an operation on one of them
// must match whole lines only.
const QString kRegistry = QStringLiteral("ab\r\nanne\r\ncab\r\nabc\r\npaul\r\nequipe\r\n");

QString anneIsAMember(const QString& action)
{
    // Question asked for a user listed in a group, with the operation's phrase ending it;
    // deletion, archiving, regeneration and updates all use it.
    return box(kKeo, DialogIcon::Warning, DialogButtons::YesNo,
               QStringLiteral("Un utilisateur nommé ...\tanne\r\nest un élément du (des) "
                              "groupe(s) :\t\r\nequipe\r\n\r\nVous confirmez ") +
                   action + QStringLiteral(" ?"));
}

class AdminOperationsTest : public ::testing::Test, public TestProgram
{
protected:
    // A fixed clock makes the time-stamped names predictable, such as the archives subfolder in
    // the local-pages test.
    AdminOperationsTest() : TestProgram(QDateTime(QDate(2026, 12, 11), QTime(16, 45, 11)))
    {
        app.settings.UsersFolder = folder.file(QStringLiteral("Users"));
        // Each test starts from the same copied tree in its own temporary folder.
        copyTree(QStringLiteral(KEO_TEST_DATA_DIR "/adminops/users"), app.settings.UsersFolder);
        // What must survive whatever happens in the users folder.
        folder.write(QStringLiteral("garder.txt"), "à garder");
        // Groups are read from the copied data, so membership questions can be asked and
        // Groups.Count starts at one.
        app.users.Groups.ReadGroups(app.users);
    }

    QString users(const QString& relative) const
    {
        return app.settings.UsersFolder + u'/' + relative;
    }
    QByteArray read(const QString& relative) const
    {
        return folder.read(QStringLiteral("Users/") + relative);
    }
    bool exists(const QString& relative) const
    {
        // QFileInfo::exists follows links and is false for a dangling one, so isSymLink is checked
        // as well.
        return QFileInfo::exists(users(relative)) || QFileInfo(users(relative)).isSymLink();
    }
    Files tree(const QString& relative = QString()) const
    {
        // An empty argument means the whole users folder.
        return readTree(relative.isEmpty() ? app.settings.UsersFolder : users(relative));
    }
    QStringList boxes() const
    {
        QStringList out;
        for (const MessageBox& m : dialogs.messages())
            out << describe(m);
        return out;
    }
    // Each question takes the next queued answer, so the list must follow the order in which the
    // questions come.
    void answer(std::initializer_list<DialogAnswer> answers)
    {
        for (DialogAnswer a : answers)
            dialogs.queueAnswer(a);
    }
};

// ---- Deletion ----

TEST_F(AdminOperationsTest, DeletionConfirmationsAnsweredNoChangeNothing)
{
    // Snapshot compared after all six calls: neither a No nor an empty selection may change
    // anything.
    const Files before = tree();
    const QString selection = QStringLiteral("ab\r\nanne\r\n");
    const struct
    {
        DeletionMode mode;
        QString text;
    } cases[] = {
        {DeletionMode::ListOnly, QStringLiteral("Suppression de : \r\n\r\nab\r\nanne\r\n")},
        {DeletionMode::ListAndData,
         QStringLiteral("Attention !!! La suppression du dossier est\r\nirréversible.\r\n\r\n"
                        "Suppression du nom et du dossier de : \r\n\r\nab\r\nanne\r\n")},
        {DeletionMode::PagesLocales,
         QStringLiteral("Attention !!! La suppression des pages sauvegardées\r\nen local est "
                        "irréversible.Seuls les rapports archivés\r\nseront conservés.\r\n\r\n"
                        "Suppression du nom et des pages sauvegardées\r\nen local  de : "
                        "\r\n\r\nab\r\nanne\r\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        dialogs.clear();
        answer({DialogAnswer::No});
        // A No to the first question ends the call with confirmee false, and only that question is
        // shown.
        const OperationResult result = DelUser(app.users, c.mode, selection);
        EXPECT_FALSE(result.confirmee);
        EXPECT_EQ(boxes(),
                  QStringList{box(kKeo, DialogIcon::Warning, DialogButtons::YesNo, c.text)});

        // Nothing selected: told, and nothing asked.
        dialogs.clear();
        // An empty selection shows the information box and asks nothing, in every mode.
        EXPECT_FALSE(DelUser(app.users, c.mode, QString()).confirmee);
        EXPECT_EQ(boxes(),
                  QStringList{box(kSuppressions, DialogIcon::Information, DialogButtons::Ok,
                                  QStringLiteral("Aucune suppression ne sera effectuée "
                                                 "car\r\naucun utilisateur n'est "
                                                 "sélectionné."))});
    }
    EXPECT_EQ(tree(), before);
}

TEST_F(AdminOperationsTest, DeletingTheFirstNameOnlyLeavesHisFolderAndSimilarNames)
{
    const Files abFolder = tree(QStringLiteral("ab"));
    answer({DialogAnswer::Yes});
    // ListOnly removes the registry line only.
    const OperationResult result =
        DelUser(app.users, DeletionMode::ListOnly, QStringLiteral("ab\r\n"));
    EXPECT_EQ(result.traites, QStringList{QStringLiteral("ab")});
    EXPECT_FALSE(result.interrompue);
    // Only the ab line goes; the cab and abc lines, which contain its letters, stay.
    EXPECT_EQ(read(QStringLiteral("Users.txt")),
              QByteArray("anne\r\ncab\r\nabc\r\npaul\r\nequipe\r\n"));
    // The folder of a list-only deletion is left exactly as it was.
    EXPECT_EQ(tree(QStringLiteral("ab")), abFolder);
    EXPECT_EQ(boxes().last(), box(kSuppressions, DialogIcon::Information, DialogButtons::Ok,
                                  QStringLiteral("Suppression(s) effectuée(s) pour :\r\nab")));
    // The operation works on users of its own: it never leaves one in the program's open-user
    // place, where the trace of a later session would be written to the deleted user.
    EXPECT_FALSE(app.session.CurrentUser);
}

TEST_F(AdminOperationsTest, DeletingAllDataAsksAboutAMemberOfGroups)
{
    // anne is a member of equipe: No keeps her, cab goes.
    answer({DialogAnswer::Yes, DialogAnswer::No});
    OperationResult result =
        DelUser(app.users, DeletionMode::ListAndData, QStringLiteral("anne\r\ncab\r\n"));
    EXPECT_EQ(result.traites, QStringList{QStringLiteral("cab")});
    // mid(1) skips the first confirmation; the summary names only cab.
    EXPECT_EQ(boxes().mid(1),
              QStringList({anneIsAMember(QStringLiteral("cette suppression")),
                           box(kSuppressions, DialogIcon::Information, DialogButtons::Ok,
                               QStringLiteral("Suppression(s) effectuée(s) pour :\r\ncab"))}));
    EXPECT_EQ(read(QStringLiteral("Users.txt")),
              QByteArray("ab\r\nanne\r\nabc\r\npaul\r\nequipe\r\n"));
    // ListAndData removes the folder along with the registry line.
    EXPECT_FALSE(exists(QStringLiteral("cab")));
    EXPECT_TRUE(exists(QStringLiteral("anne/anne.csv")));
    // The abc folder is kept, although its name uses the same letters as cab.
    EXPECT_TRUE(exists(QStringLiteral("abc/abc.csv")));

    dialogs.clear();
    // Yes to the confirmation and to the membership question removes this member, folder included.
    answer({DialogAnswer::Yes, DialogAnswer::Yes});
    result = DelUser(app.users, DeletionMode::ListAndData, QStringLiteral("anne\r\n"));
    EXPECT_EQ(result.traites, QStringList{QStringLiteral("anne")});
    EXPECT_FALSE(exists(QStringLiteral("anne")));
    EXPECT_EQ(read(QStringLiteral("Users.txt")), QByteArray("ab\r\nabc\r\npaul\r\nequipe\r\n"));
    // Her group is not touched.
    EXPECT_EQ(app.users.Groups.Count(), 1);
    EXPECT_TRUE(exists(QStringLiteral("equipe/equipe.csv")));
    // The file beside the users folder shows the deletion stayed inside that folder.
    EXPECT_TRUE(folder.exists(QStringLiteral("garder.txt")));
}

TEST_F(AdminOperationsTest, DeletingAGroupRemovesItsBlockFolderAndLine)
{
    const QByteArray groups = read(QStringLiteral("Groupes.txt"));
    // Yes confirms the deletion; No answers the second question, which asks about the group
    // itself.
    answer({DialogAnswer::Yes, DialogAnswer::No});
    OperationResult result =
        DelUser(app.users, DeletionMode::ListOnly, QStringLiteral("equipe\r\n"));
    // Refusing the group leaves nothing processed, and the summary says no deletion was made.
    EXPECT_TRUE(result.traites.isEmpty());
    EXPECT_EQ(boxes().at(1),
              box(QStringLiteral("Suppression d'un groupe"), DialogIcon::None, DialogButtons::YesNo,
                  QStringLiteral("equipe est un groupe.\r\nVous confirmez sa "
                                 "suppression ?")));
    EXPECT_EQ(boxes().last(), box(kSuppressions, DialogIcon::Information, DialogButtons::Ok,
                                  QStringLiteral("Aucune suppression effectuée.")));
    // A refused group keeps its block in Groupes.txt.
    EXPECT_EQ(read(QStringLiteral("Groupes.txt")), groups);

    // dialogs is not cleared here: new boxes are appended, and only the outcome is checked below.
    answer({DialogAnswer::Yes, DialogAnswer::Yes});
    result = DelUser(app.users, DeletionMode::ListOnly, QStringLiteral("equipe\r\n"));
    EXPECT_EQ(result.traites, QStringList{QStringLiteral("equipe")});
    // Set once a group has been removed; Groupes.txt ends up empty because equipe was the only
    // group.
    EXPECT_TRUE(result.groupsChanged);
    EXPECT_EQ(read(QStringLiteral("Groupes.txt")), QByteArray());
    EXPECT_EQ(app.users.Groups.Count(), 0);
    EXPECT_FALSE(exists(QStringLiteral("equipe")));
    EXPECT_EQ(read(QStringLiteral("Users.txt")),
              QByteArray("ab\r\nanne\r\ncab\r\nabc\r\npaul\r\n"));
    // The members' folders stay; only the group's own folder and registry line go.
    EXPECT_TRUE(exists(QStringLiteral("anne/anne.csv")));
    EXPECT_TRUE(exists(QStringLiteral("paul/paul.csv")));
}

TEST_F(AdminOperationsTest, DeletingLocalPagesKeepsCopiesOfTheHistoryFiles)
{
    // This snapshot supplies both the kept files and the contents of the expected copies.
    const Files before = tree(QStringLiteral("anne"));
    // Confirmation, then the membership question for this member.
    answer({DialogAnswer::Yes, DialogAnswer::Yes});
    const OperationResult result =
        DelUser(app.users, DeletionMode::PagesLocales, QStringLiteral("anne\r\n"));
    EXPECT_EQ(result.traites, QStringList{QStringLiteral("anne")});
    EXPECT_EQ(boxes().last(), box(kSuppressions, DialogIcon::Information, DialogButtons::Ok,
                                  QStringLiteral("Suppression(s) effectuée(s) pour :\r\nanne")));

    // Still registered; the page copies, their images and the notes have gone with html; the
    // archived reports, the marks and the deletions stay; the four files are kept aside.
    EXPECT_EQ(read(QStringLiteral("Users.txt")), kRegistry);
    // The folder must match this map exactly, so any extra or missing entry fails the test.
    Files expected;
    // Trace and history restart with just their two header lines.
    expected.insert(QStringLiteral("anne.csv"), "version 4.3\r\nanne\r\n");
    expected.insert(QStringLiteral("anne_Histo.csv"), "version 4.3\r\nanne\r\n");
    for (const QString& kept :
         {QStringLiteral("anne_Histo_M.txt"), QStringLiteral("anne_Histo_S.txt"),
          QStringLiteral("rapports/"), QStringLiteral("rapports/bilan/"),
          QStringLiteral("rapports/bilan/rapport.htm"),
          QStringLiteral("rapports/bilan/rapport.txt")})
        expected.insert(kept, before.value(kept));
    // The html folder stays, but empty.
    expected.insert(QStringLiteral("html/"), QByteArray());
    expected.insert(QStringLiteral("archives/"), QByteArray());
    // Named from the fixture clock in the yymmdd_hhmmss form.
    expected.insert(QStringLiteral("archives/261211_164511/"), QByteArray());
    // The copies hold the four files as they were before the trace and history were reset.
    for (const QString& copied :
         {QStringLiteral("anne.csv"), QStringLiteral("anne_Histo.csv"),
          QStringLiteral("anne_Histo_M.txt"), QStringLiteral("anne_Histo_S.txt")})
        expected.insert(QStringLiteral("archives/261211_164511/") + copied, before.value(copied));
    EXPECT_EQ(tree(QStringLiteral("anne")), expected);
}

TEST_F(AdminOperationsTest, PagesAreNotDeletedWhenTheCopiesCannotBeMade)
{
    // A plain file where the archives folder must go makes the copies impossible.
    folder.write(QStringLiteral("Users/anne/archives"), "un fichier à la place du dossier");
    const Files before = tree();
    const Files anne = tree(QStringLiteral("anne"));
    answer({DialogAnswer::Yes, DialogAnswer::Yes});
    const OperationResult result =
        DelUser(app.users, DeletionMode::PagesLocales, QStringLiteral("anne\r\n"));
    // The failure interrupts the operation, and the user is not counted as processed.
    EXPECT_TRUE(result.interrompue);
    EXPECT_TRUE(result.traites.isEmpty());
    EXPECT_EQ(boxes().last(), box(kKeo, DialogIcon::Warning, DialogButtons::Ok,
                                  QStringLiteral("TeacherCtl (DelUser)\r\nErreur : 75")));
    // Nothing in the whole tree changes, the trace and history included.
    EXPECT_EQ(tree(), before);

    // A group deleted before the failure leaves the registry all the same.
    answer({DialogAnswer::Yes, DialogAnswer::Yes, DialogAnswer::Yes});
    // One answer each for the confirmation, the group and the member. The group is processed first
    // and stays deleted although the member's failure interrupts the rest.
    EXPECT_EQ(DelUser(app.users, DeletionMode::PagesLocales, QStringLiteral("equipe\r\nanne\r\n"))
                  .traites,
              QStringList{QStringLiteral("equipe")});
    EXPECT_EQ(read(QStringLiteral("Users.txt")),
              QByteArray("ab\r\nanne\r\ncab\r\nabc\r\npaul\r\n"));
    EXPECT_FALSE(exists(QStringLiteral("equipe")));
    EXPECT_EQ(tree(QStringLiteral("anne")), anne);
}

TEST_F(AdminOperationsTest, AMissingRegistryStopsTheDeletion)
{
    // Without Users.txt the deletion stops with an error box, and nothing is changed.
    QFile::remove(users(QStringLiteral("Users.txt")));
    const Files before = tree();
    answer({DialogAnswer::Yes});
    const OperationResult result =
        DelUser(app.users, DeletionMode::ListAndData, QStringLiteral("ab\r\n"));
    EXPECT_TRUE(result.interrompue);
    EXPECT_EQ(boxes().last(), box(kKeo, DialogIcon::None, DialogButtons::Ok,
                                  QStringLiteral("TeacherCtl (DelUser) - Erreur : 53\r\nProblème "
                                                 "rencontré sur le fichier des utilisateurs "
                                                 "Users.txt.")));
    EXPECT_EQ(tree(), before);
}

TEST_F(AdminOperationsTest, NamesThatLeaveTheUsersFolderAreNeverProcessed)
{
    // A registry edited by hand.
    folder.write(QStringLiteral("Users/Users.txt"), "..\r\nab\r\n");
    const Files before = tree();
    // Refusal shown for a registry name that would resolve outside the users folder.
    const QString refused =
        QStringLiteral("Le nom .. ne désigne pas un dossier du dossier des utilisateurs :\r\nil "
                       "n'est pas traité.");
    // Both deletion modes that remove files ask their confirmation first, so the refusal is the
    // second box.
    for (const DeletionMode mode : {DeletionMode::ListAndData, DeletionMode::PagesLocales}) {
        dialogs.clear();
        answer({DialogAnswer::Yes});
        EXPECT_TRUE(DelUser(app.users, mode, QStringLiteral("..\r\n")).traites.isEmpty());
        EXPECT_EQ(boxes().at(1),
                  box(kSuppressions, DialogIcon::Warning, DialogButtons::Ok, refused));
    }
    dialogs.clear();
    answer({DialogAnswer::Yes});
    // Archiving with deletion refuses the same name under its own title.
    EXPECT_TRUE(ArchiveUsers(app.users, true, QStringLiteral("..\r\n")).traites.isEmpty());
    EXPECT_EQ(boxes().at(1), box(kArchivages, DialogIcon::Warning, DialogButtons::Ok, refused));

    EXPECT_EQ(tree(), before);
    // The file in the parent of the users folder is untouched.
    EXPECT_EQ(folder.read(QStringLiteral("garder.txt")), QByteArray("à garder"));
}

// ---- Archiving ----

TEST_F(AdminOperationsTest, ArchivingKeepsTheUsersAndTheirFolders)
{
    // Snapshot used to show that archiving without deletion only adds the zip files.
    const Files before = tree();
    QStringList progress;
    // Callbacks record the progress: started once per user, file for each archived file, finished
    // once per user.
    ArchiveProgress watch;
    watch.started = [&](const QString& name) { progress << QStringLiteral("début ") + name; };
    watch.file = [&](const QString& name, bool&) { progress << name; };
    watch.finished = [&] { progress << QStringLiteral("fin"); };

    // Without deletion no membership question is asked, so one answer is enough.
    answer({DialogAnswer::Yes});
    const OperationResult result =
        ArchiveUsers(app.users, false, QStringLiteral("ab\r\nanne\r\n"), &watch);
    EXPECT_EQ(result.traites, QStringList({QStringLiteral("ab"), QStringLiteral("anne")}));
    EXPECT_EQ(boxes(),
              QStringList({box(kKeo, DialogIcon::Warning, DialogButtons::YesNo,
                               QStringLiteral("Archivage de : \r\nab\r\nanne\r\n")),
                           box(kArchivages, DialogIcon::Information, DialogButtons::Ok,
                               QStringLiteral("Archivage(s) effectué(s) pour :\r\nab\r\nanne"))}));

    // The member's zip must hold every file of the folder, with paths relative to it. mid(5)
    // strips the "anne/" prefix, and folder entries are left out.
    QStringList anneFiles;
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (it.key().startsWith(QLatin1String("anne/")) && !it.key().endsWith(u'/'))
            anneFiles << it.key().mid(5);
    }
    EXPECT_EQ(unzipList(users(QStringLiteral("anne.zip"))), anneFiles);
    EXPECT_EQ(unzipList(users(QStringLiteral("ab.zip"))),
              QStringList({"ab.csv", "ab_Histo.csv", "html/digest.htm"}));
    // Users are archived in selection order.
    EXPECT_EQ(progress.first(), QStringLiteral("début ab"));
    EXPECT_EQ(progress.count(QStringLiteral("fin")), 2);
    // Paths passed to the file callback are relative to the user's folder, nested image folders
    // included.
    EXPECT_TRUE(progress.contains(QStringLiteral("html/060102_101010.img/B.gif")));

    // Apart from the two zip files, the tree is unchanged.
    Files after = tree();
    after.remove(QStringLiteral("ab.zip"));
    after.remove(QStringLiteral("anne.zip"));
    EXPECT_EQ(after, before);
}

TEST_F(AdminOperationsTest, ArchivingWithDeletionRemovesWhatWasArchived)
{
    // Confirmation of archiving with deletion, then the membership question.
    answer({DialogAnswer::Yes, DialogAnswer::Yes});
    const OperationResult result = ArchiveUsers(app.users, true, QStringLiteral("anne\r\ncab\r\n"));
    EXPECT_EQ(result.traites, QStringList({QStringLiteral("anne"), QStringLiteral("cab")}));
    EXPECT_EQ(boxes(),
              QStringList({box(kKeo, DialogIcon::Warning, DialogButtons::YesNo,
                               QStringLiteral("Attention !!! La suppression des dossiers est "
                                              "irréversible\r\n\r\nArchivage de \r\nanne\r\ncab"
                                              "\r\n\r\navec suppression de l'inscription et des "
                                              "dossiers ?")),
                           anneIsAMember(QStringLiteral("la suppression de cet utilisateur après "
                                                        "archivage")),
                           box(kArchivages, DialogIcon::Information, DialogButtons::Ok,
                               QStringLiteral("Archivage(s) effectué(s) pour :\r\nanne\r\ncab"))}));
    // Both registry lines and both folders go; only the zip files remain.
    EXPECT_EQ(read(QStringLiteral("Users.txt")), QByteArray("ab\r\nabc\r\npaul\r\nequipe\r\n"));
    EXPECT_FALSE(exists(QStringLiteral("anne")));
    EXPECT_FALSE(exists(QStringLiteral("cab")));
    EXPECT_EQ(unzipList(users(QStringLiteral("cab.zip"))),
              QStringList({"cab.csv", "cab_Histo.csv", "html/digest.htm"}));
    EXPECT_TRUE(unzipList(users(QStringLiteral("anne.zip"))).contains("html/00000001.frg"));
    // A member's group stays as it was.
    EXPECT_EQ(app.users.Groups.Count(), 1);
}

TEST_F(AdminOperationsTest, AnExistingArchiveIsReplacedOnlyOnYes)
{
    // An archive already present under the name the zip will take.
    folder.write(QStringLiteral("Users/cab.zip"), "ancienne archive");
    const Files before = tree();
    const QString replace = box(kKeo, DialogIcon::None, DialogButtons::YesNo,
                                QStringLiteral("Il existe déjà un fichier de même nom :\r\n") +
                                    users(QStringLiteral("cab.zip")) +
                                    QStringLiteral("\r\n\r\nVoulez-vous le remplacer ?"));

    // Yes confirms and No refuses the replacement, so the user is neither archived nor deleted.
    answer({DialogAnswer::Yes, DialogAnswer::No});
    OperationResult result = ArchiveUsers(app.users, true, QStringLiteral("cab\r\n"));
    EXPECT_TRUE(result.traites.isEmpty());
    EXPECT_EQ(boxes().mid(1),
              QStringList({replace, box(kArchivages, DialogIcon::Information, DialogButtons::Ok,
                                        QStringLiteral("Aucune archivage "
                                                       "effectué."))}));
    // Registry, folder and old archive are all unchanged.
    EXPECT_EQ(tree(), before);

    dialogs.clear();
    // Without deletion this time; Yes to the replacement overwrites the old file with a real
    // archive.
    answer({DialogAnswer::Yes, DialogAnswer::Yes});
    result = ArchiveUsers(app.users, false, QStringLiteral("cab\r\n"));
    EXPECT_EQ(result.traites, QStringList{QStringLiteral("cab")});
    EXPECT_EQ(unzipList(users(QStringLiteral("cab.zip"))),
              QStringList({"cab.csv", "cab_Histo.csv", "html/digest.htm"}));
}

TEST_F(AdminOperationsTest, AUserWithoutFolderStaysRegistered)
{
    // Registers a name that has no folder.
    folder.write(QStringLiteral("Users/Users.txt"), kRegistry.toLatin1() + "fantome\r\n");
    answer({DialogAnswer::Yes});
    // Although deletion is asked for, the missing folder is only reported and the registry line is
    // kept.
    const OperationResult result = ArchiveUsers(app.users, true, QStringLiteral("fantome\r\n"));
    EXPECT_TRUE(result.traites.isEmpty());
    EXPECT_EQ(boxes().at(1),
              box(kKeo, DialogIcon::None, DialogButtons::Ok,
                  QStringLiteral("Il n'y a pas de dossier à archiver pour fantome")));
    EXPECT_EQ(read(QStringLiteral("Users.txt")), kRegistry.toLatin1() + "fantome\r\n");
    EXPECT_FALSE(exists(QStringLiteral("fantome.zip")));
}

TEST_F(AdminOperationsTest, AFailedArchiveKeepsTheRegistryLineAndTheFolder)
{
    const Files before = tree();
    ArchiveProgress watch;
    // Every archived file fails with a device error.
    watch.file = [](const QString&, bool&) {
        throw KeoError(ErrorNumber::DeviceIO, QStringLiteral("lecture impossible"));
    };
    // Ignore answers the error box, which offers Abort, Retry and Ignore.
    answer({DialogAnswer::Yes, DialogAnswer::Ignore});
    const OperationResult result = ArchiveUsers(app.users, true, QStringLiteral("ab\r\n"), &watch);
    // Ignoring skips the user without marking the operation as interrupted.
    EXPECT_TRUE(result.traites.isEmpty());
    EXPECT_FALSE(result.interrompue);
    ASSERT_EQ(dialogs.messages().size(), 3);
    EXPECT_EQ(dialogs.messages().at(1).buttons, DialogButtons::AbortRetryIgnore);
    EXPECT_EQ(boxes().last(), box(kArchivages, DialogIcon::Information, DialogButtons::Ok,
                                  QStringLiteral("Aucune archivage effectué.")));
    // No zip is left behind, and neither the registry line nor the folder was removed.
    EXPECT_EQ(tree(), before);
}

TEST_F(AdminOperationsTest, ArchivingAGroupWithDeletionRemovesItsBlock)
{
    // A single queued answer, for the confirmation.
    answer({DialogAnswer::Yes});
    const OperationResult result = ArchiveUsers(app.users, true, QStringLiteral("equipe\r\n"));
    EXPECT_EQ(result.traites, QStringList{QStringLiteral("equipe")});
    EXPECT_TRUE(result.groupsChanged);
    // The group's block is removed from Groupes.txt, which leaves the file empty.
    EXPECT_EQ(read(QStringLiteral("Groupes.txt")), QByteArray());
    EXPECT_FALSE(exists(QStringLiteral("equipe")));
    EXPECT_EQ(read(QStringLiteral("Users.txt")),
              QByteArray("ab\r\nanne\r\ncab\r\nabc\r\npaul\r\n"));
    EXPECT_EQ(unzipList(users(QStringLiteral("equipe.zip"))),
              QStringList({"equipe.csv", "equipe_Histo.csv", "html/fragments.txt"}));
}

TEST_F(AdminOperationsTest, ArchivingNothingSelectedOrAnsweredNo)
{
    const Files before = tree();
    // An empty selection gives one information box, no question and nothing confirmed.
    EXPECT_FALSE(ArchiveUsers(app.users, false, QString()).confirmee);
    EXPECT_EQ(boxes(), QStringList{box(kSuppressions, DialogIcon::Information, DialogButtons::Ok,
                                       QStringLiteral("Aucun archivage ne sera effectuée car\r\n"
                                                      "aucun utilisateur n'est sélectionné."))});
    // With or without deletion, a No to the confirmation leaves that single box and no change.
    for (const bool avecSuppression : {false, true}) {
        dialogs.clear();
        answer({DialogAnswer::No});
        EXPECT_FALSE(ArchiveUsers(app.users, avecSuppression, QStringLiteral("ab\r\n")).confirmee);
        EXPECT_EQ(dialogs.messages().size(), 1);
    }
    EXPECT_EQ(tree(), before);
}

// ---- Regeneration ----

TEST_F(AdminOperationsTest, RegenerationRoundTripReplacesTheRegisteredUser)
{
    // Archives the registered member without removing anything.
    answer({DialogAnswer::Yes});
    ASSERT_EQ(ArchiveUsers(app.users, false, QStringLiteral("anne\r\n")).traites.size(), 1);
    // The folder as archived, which regeneration must bring back exactly.
    const Files anne = tree(QStringLiteral("anne"));
    // After archiving, a file is removed, one is added and the trace is damaged, so the restore
    // must replace the folder rather than merge into it.
    QFile::remove(users(QStringLiteral("anne/html/00000001.frg")));
    folder.write(QStringLiteral("Users/anne/html/nouveau.htm"), "après l'archivage");
    folder.write(QStringLiteral("Users/anne/anne.csv"), "abîmé");

    dialogs.clear();
    // Yes to the replacement warning, then Yes to the membership question.
    answer({DialogAnswer::Yes, DialogAnswer::Yes});
    EXPECT_EQ(RestoreFromZipFile(app.users, users(QStringLiteral("anne.zip"))),
              QStringLiteral("anne"));
    EXPECT_EQ(boxes(),
              QStringList({box(kRegeneration, DialogIcon::Warning, DialogButtons::YesNo,
                               QStringLiteral("Attention : cet utilisateur étant inscrit,\r\n"
                                              "toutes ses données vont être supprimées puis\r\n"
                                              "remplacées par celle du fichier comprimé.\r\n\r\n"
                                              "Voulez-vous effectuer cette régénération")),
                           anneIsAMember(QStringLiteral("cette régénération")),
                           box(kRegeneration, DialogIcon::Information, DialogButtons::Ok,
                               QStringLiteral("anne a été regénéré."))}));
    // The folder is the archived one: what was added since has gone, nothing is left aside.
    EXPECT_EQ(tree(QStringLiteral("anne")), anne);
    // Only the expected entries remain at the top of the users folder: no journal or set-aside
    // copy is left.
    QStringList left = QDir(app.settings.UsersFolder)
                           .entryList(QDir::Hidden | QDir::AllEntries | QDir::NoDotAndDotDot);
    left.sort();
    EXPECT_EQ(left, QStringList({"Groupes.txt", "Users.txt", "ab", "abc", "anne", "anne.zip", "cab",
                                 "equipe", "paul"}));
    // The user was already registered, so the registry gains no line.
    EXPECT_EQ(read(QStringLiteral("Users.txt")), kRegistry);
}

TEST_F(AdminOperationsTest, ARestoreThatCannotWriteItsJournalLeavesTheUserAsHeWas)
{
    answer({DialogAnswer::Yes});
    ASSERT_EQ(ArchiveUsers(app.users, false, QStringLiteral("anne\r\n")).traites.size(), 1);
    const Files anne = tree(QStringLiteral("anne"));
    // A folder where the journal goes: it can be neither written nor removed.
    folder.write(QStringLiteral("Users/.anne.regeneration/bloque"), "x");

    dialogs.clear();
    answer({DialogAnswer::Ignore, DialogAnswer::Yes, DialogAnswer::Yes, DialogAnswer::Ok});
    // An empty name means nothing was regenerated.
    EXPECT_EQ(RestoreFromZipFile(app.users, users(QStringLiteral("anne.zip"))), QString());
    // His folder was never set aside: nothing of it may go.
    EXPECT_EQ(tree(QStringLiteral("anne")), anne);
}

TEST_F(AdminOperationsTest, RegeneratingAnUnregisteredUserRegistersHim)
{
    answer({DialogAnswer::Yes});
    // With deletion, so cab leaves the registry and its folder goes; only cab.zip stays.
    ASSERT_EQ(ArchiveUsers(app.users, true, QStringLiteral("cab\r\n")).traites.size(), 1);
    // A user archived with an empty html folder, from another place.
    folder.write(QStringLiteral("ailleurs/zoe/zoe.csv"), "version 4.3\r\nzoe\r\n");
    QDir().mkpath(folder.file(QStringLiteral("ailleurs/zoe/html")));
    // Archiving reads from UsersFolder, so it points at the other place for this one call and is
    // then set back.
    app.settings.UsersFolder = folder.file(QStringLiteral("ailleurs"));
    ASSERT_EQ(ArchiveUser(app.users, QStringLiteral("zoe")), ZipResult::Done);
    app.settings.UsersFolder = folder.file(QStringLiteral("Users"));

    // No answers are queued: restoring an unregistered user shows only the information box.
    dialogs.clear();
    EXPECT_EQ(RestoreFromZipFile(app.users, users(QStringLiteral("cab.zip"))),
              QStringLiteral("cab"));
    EXPECT_EQ(boxes(), QStringList{box(kRegeneration, DialogIcon::Information, DialogButtons::Ok,
                                       QStringLiteral("cab a été inscrit\r\ndans la liste des "
                                                      "utilisateurs."))});
    // The restored name is appended at the end of the registry.
    EXPECT_EQ(read(QStringLiteral("Users.txt")),
              QByteArray("ab\r\nanne\r\nabc\r\npaul\r\nequipe\r\ncab\r\n"));
    EXPECT_EQ(read(QStringLiteral("cab/cab.csv")), QByteArray("version 4.3\r\ncab\r\n"));

    // A zip from outside the users folder is restored into it.
    EXPECT_EQ(RestoreFromZipFile(app.users, folder.file(QStringLiteral("ailleurs/zoe.zip"))),
              QStringLiteral("zoe"));
    // The empty html folder is recreated from the archive.
    EXPECT_TRUE(QFileInfo(users(QStringLiteral("zoe/html"))).isDir());
    EXPECT_TRUE(read(QStringLiteral("Users.txt")).endsWith("cab\r\nzoe\r\n"));
}

TEST_F(AdminOperationsTest, ARefusedArchiveLeavesEverythingAsItWas)
{
    folder.write(QStringLiteral("ailleurs/anne.zip"), "pas une archive");
    folder.write(QStringLiteral("ailleurs/zoe.zip"), "pas une archive");
    folder.write(QStringLiteral("ailleurs/..zip"), "pas une archive");
    const Files before = tree();
    // The number with its reason.
    const auto failure = [&](const QString& zip) {
        return QStringLiteral("L'erreur 321 s'est produite lors de la régénération.\r\nLe "
                              "fichier ") +
               folder.file(zip) +
               QStringLiteral(" n'est pas une archive zip.\r\nLa régénération n'est donc pas "
                              "effectuée.");
    };

    // Registered: his folder comes back whole.
    answer({DialogAnswer::Yes, DialogAnswer::Yes});
    // The replacement warning and the membership question are both answered Yes, so the refusal
    // comes from the zip alone.
    EXPECT_TRUE(
        RestoreFromZipFile(app.users, folder.file(QStringLiteral("ailleurs/anne.zip"))).isEmpty());
    // Error box without icon; the registered user's folder is as it was.
    EXPECT_EQ(boxes().last(), box(kKeo, DialogIcon::None, DialogButtons::Ok,
                                  failure(QStringLiteral("ailleurs/anne.zip"))));
    // Not registered: he stays so.
    EXPECT_TRUE(
        RestoreFromZipFile(app.users, folder.file(QStringLiteral("ailleurs/zoe.zip"))).isEmpty());
    EXPECT_EQ(boxes().last(), box(kKeo, DialogIcon::None, DialogButtons::Ok,
                                  failure(QStringLiteral("ailleurs/zoe.zip"))));
    // A name that is no folder of the users folder, nor one registration would give.
    EXPECT_TRUE(
        RestoreFromZipFile(app.users, folder.file(QStringLiteral("ailleurs/..zip"))).isEmpty());
    // The base name of ..zip is .., which is refused as a user name.
    EXPECT_TRUE(boxes().last().contains(
        QStringLiteral("Les caractères suivants sont interdits dans le nom d'un utilisateur")));
    // None of the three refusals changed the users folder.
    EXPECT_EQ(tree(), before);

    // No at the first question, and the cancelled chooser.
    dialogs.clear();
    // A No to the first question ends the restore.
    answer({DialogAnswer::No});
    EXPECT_TRUE(
        RestoreFromZipFile(app.users, folder.file(QStringLiteral("ailleurs/anne.zip"))).isEmpty());
    EXPECT_TRUE(RestoreFromZipFile(app.users, QString()).isEmpty());
    // Across both calls only the first question was shown.
    EXPECT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(tree(), before);
}

// ---- Updates ----

TEST_F(AdminOperationsTest, UpdatesListTheUsersWhoseFilesWereRewritten)
{
    // Title of the update progress and summary boxes.
    const QString titre = QStringLiteral("Mises(s) à jour d'utilisateur(s)");
    // An empty selection gives one information box and nothing confirmed.
    EXPECT_FALSE(UpdateUsers(app.users, UpdateMode::APartirDesTraces, QString()).confirmee);
    EXPECT_EQ(boxes(), QStringList{box(kSuppressions, DialogIcon::Information, DialogButtons::Ok,
                                       QStringLiteral("Action impossible car ...\r\naucun "
                                                      "utilisateur n'est sélectionné."))});
    const Files before = tree();
    dialogs.clear();
    // A No to the confirmation leaves only that box, which has no icon.
    answer({DialogAnswer::No});
    EXPECT_FALSE(
        UpdateUsers(app.users, UpdateMode::APartirDesTraces, QStringLiteral("anne\r\n")).confirmee);
    EXPECT_EQ(boxes(), QStringList{box(kKeo, DialogIcon::None, DialogButtons::YesNo,
                                       QStringLiteral("Mise à jour de : \r\nanne\r\n"))});
    EXPECT_EQ(tree(), before);

    // A trace already current needs no update.
    dialogs.clear();
    answer({DialogAnswer::Yes});
    // The trace of ab is current, so nothing is processed and the summary says no update was made.
    EXPECT_TRUE(UpdateUsers(app.users, UpdateMode::TraceAndHistoryFiles, QStringLiteral("ab\r\n"))
                    .traites.isEmpty());
    EXPECT_EQ(boxes().last(), box(titre, DialogIcon::Information, DialogButtons::Ok,
                                  QStringLiteral("Aucune mise à jour effectuée.")));
    EXPECT_EQ(tree(), before);

    // The history rebuilt from the trace, the previous one kept as its backup.
    dialogs.clear();
    // Confirmation, then the membership question.
    answer({DialogAnswer::Yes, DialogAnswer::Yes});
    const OperationResult result =
        UpdateUsers(app.users, UpdateMode::APartirDesTraces, QStringLiteral("anne\r\n"));
    EXPECT_EQ(result.traites, QStringList{QStringLiteral("anne")});
    EXPECT_EQ(boxes().at(1), anneIsAMember(QStringLiteral("cette mise à jour")));
    EXPECT_EQ(boxes().last(), box(titre, DialogIcon::Information, DialogButtons::Ok,
                                  QStringLiteral("Mise(s) à jour effectuée(s) pour :\r\nanne")));
    // The previous history is kept beside the new one under the _Old suffix.
    EXPECT_EQ(read(QStringLiteral("anne/anne_Histo.csv_Old")),
              before.value(QStringLiteral("anne/anne_Histo.csv")));
    // The teacher saw whose turn it was, and the progress went before the result.
    EXPECT_EQ(dialogs.work(), (QStringList{titre + QStringLiteral(" | Mise à jour de : anne | 0/1"),
                                           QStringLiteral("fin")}));
}

// ---- End of a session ----

TEST_F(AdminOperationsTest, ClosingWithAutoArchiveArchivesAfterTheClosingLine)
{
    // Closing line the trace must end with, stamped from the fixture clock.
    const QByteArray closing = "\"11/12/2026\",\"16:45:11\",2,\"FSess\",0,\"\"\r\n";
    app.settings.AutoArchive = true;
    ASSERT_TRUE(LoadUser(app.session, app.users, QStringLiteral("anne")));
    // The session is open, so closing it writes the closing line.
    OpenSession(app.session, app.dialogs);
    QByteArray traceWhenArchiving;
    ArchiveProgress watch;
    // Runs when archiving starts and captures the trace as it is at that moment.
    watch.started = [&](const QString& name) {
        EXPECT_EQ(name, QStringLiteral("anne"));
        traceWhenArchiving = read(QStringLiteral("anne/anne.csv"));
    };
    // Closing with the watch reports the archive's progress through it.
    FermerUtilisateur(app.session, app.users, &watch);

    EXPECT_FALSE(app.session.CurrentUser);
    // The closing line was already written when archiving began.
    EXPECT_TRUE(traceWhenArchiving.endsWith(closing));
    // unzip -p prints the archived trace to standard output.
    const QByteArray archived =
        runTool(QStringLiteral("unzip"), {QStringLiteral("-p"), users(QStringLiteral("anne.zip")),
                                          QStringLiteral("anne.csv")})
            .out;
    EXPECT_TRUE(archived.endsWith(closing));
    // The archived trace equals the file on disk, so nothing was written after archiving.
    EXPECT_EQ(archived, read(QStringLiteral("anne/anne.csv")));
    // Auto-archiving shows no box.
    EXPECT_TRUE(dialogs.messages().isEmpty());

    // Without the setting, or without an open session, nothing is archived.
    QFile::remove(users(QStringLiteral("anne.zip")));
    // The first pass has AutoArchive off. The second has AutoArchive on but AdminMode set as well.
    // Neither leaves a zip.
    for (const bool autoArchive : {false, true}) {
        app.settings.AutoArchive = autoArchive;
        app.session.AdminMode = autoArchive;
        ASSERT_TRUE(LoadUser(app.session, app.users, QStringLiteral("anne")));
        OpenSession(app.session, app.dialogs);
        FermerUtilisateur(app.session, app.users);
        EXPECT_FALSE(exists(QStringLiteral("anne.zip")));
    }
}

TEST_F(AdminOperationsTest, ASessionOpenElsewhereIsOfferedForConsultationOnly)
{
    // Open here: the lock in his folder says so while his session lasts.
    ASSERT_TRUE(LoadUser(app.session, app.users, QStringLiteral("anne")));
    ASSERT_TRUE(OpenSession(app.session, app.dialogs));
    // The lock exists while the session lasts and is gone once the session is closed.
    EXPECT_TRUE(exists(QStringLiteral("anne/.session.lck")));
    FermerUtilisateur(app.session, app.users);
    EXPECT_FALSE(exists(QStringLiteral("anne/.session.lck")));

    // Open on another machine.
    folder.write(QStringLiteral("Users/anne/.session.lck"), "4242\nkeo\npc-salle-12\n");
    const QByteArray trace = read(QStringLiteral("anne/anne.csv"));
    // The lock written above names a process, a program and a machine, one per line, and the
    // question quotes them back.
    const QString question =
        QStringLiteral("L'utilisateur anne est déjà ouvert par le poste pc-salle-12 (programme "
                       "keo, processus 4242).\r\n\r\nVoulez-vous l'ouvrir en consultation "
                       "seulement ?\r\nRien ne sera alors ajouté à ses traces ni à son "
                       "historique.");
    dialogs.clear();
    // No refuses consultation, so the session does not open.
    answer({DialogAnswer::No});
    ASSERT_TRUE(LoadUser(app.session, app.users, QStringLiteral("anne")));
    EXPECT_FALSE(OpenSession(app.session, app.dialogs));
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages().first().title, QStringLiteral("Utilisateur déjà ouvert"));
    EXPECT_EQ(dialogs.messages().first().text, question);
    // Closes the loaded user before the next attempt.
    FermerUtilisateur(app.session, app.users);

    dialogs.clear();
    // Yes opens the user in consultation only.
    answer({DialogAnswer::Yes});
    ASSERT_TRUE(LoadUser(app.session, app.users, QStringLiteral("anne")));
    EXPECT_TRUE(OpenSession(app.session, app.dialogs));
    ASSERT_TRUE(app.session.CurrentUser);
    EXPECT_TRUE(app.session.CurrentUser->ConsultationSeule);
    TraceEvent navigation = CreateEventTrace(app.errors, app.clock, TraceCode::DNav, 1,
                                             QStringLiteral("http://exemple.fr/"));
    // In consultation the recorder refuses the navigation trace.
    EXPECT_FALSE(app.session.Recorder().ProcessTrace(navigation));
    FermerUtilisateur(app.session, app.users);
    // Nothing was appended: one session only writes his trace.
    EXPECT_EQ(read(QStringLiteral("anne/anne.csv")), trace);
    // The other machine's lock is still there after this close.
    EXPECT_TRUE(exists(QStringLiteral("anne/.session.lck")));
}

} // namespace

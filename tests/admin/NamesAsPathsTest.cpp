/*
 * Checks that the admin tool refuses user names that the registry cannot hold, or that would turn
 * into paths outside the users folder. The fixture sets up a program folder through
 * AdminUsersFolder. Its entries() helper lists every file and folder, so a test can compare the
 * folder before and after a refused command. The four tests cover four ways a name arrives: typed
 * to register, given as a command argument, written by hand into Users.txt, or taken from the file
 * name of an archive passed to restore.
 */
#include "AdminUsersFolder.h"

#include <QDir>
#include <QDirIterator>
#include <gtest/gtest.h>

using namespace keo::test;

namespace {

// The registry every refused command must leave byte for byte: six CRLF-ended names.
const QByteArray kRegistry = "ab\r\nanne\r\ncab\r\nabc\r\npaul\r\nequipe\r\n";

// Expected for every name refused in the first test, including names whose bad character is a line
// end, a control character or a letter outside Windows-1252, not only the characters the message
// lists.
const QString kForbiddenMessage =
    QStringLiteral("[KEO-Keoscope] Les caractères suivants sont interdits dans le nom d'un "
                   "utilisateur : \n\n\\/:*?<>|\"\n\nCet utilisateur n'est donc pas inscrit.\n");

class NamesAsPaths : public AdminUsersFolder
{
protected:
    NamesAsPaths() : AdminUsersFolder(QStringLiteral("adminops/users")) {}

    // Every entry of the program folder, the users folder included.
    QStringList entries() const
    {
        QStringList all;
        // Recursive and including hidden entries, so a lock file or any other dot-file created by
        // a run counts as an added entry.
        QDirIterator it(folder.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            all << it.next();
        // KEO_ERR.LOG is dropped because a refused run may write to it, and that must not read as
        // a leaked file.
        all.removeAll(folder.file("KEO_ERR.LOG"));
        // Sorted so two listings compare equal whatever order the iterator returned.
        all.sort();
        return all;
    }
};

TEST_F(NamesAsPaths, RegisterRefusesNamesTheFilesCannotHold)
{
    // A line end, a control character, characters Windows-1252 has no byte for.
    for (const QString& name :
         {QStringLiteral("ab\ncd"), QStringLiteral("ab\rcd"), QStringLiteral("a\tb"),
          QStringLiteral("a\u0001b"), QStringLiteral("ŝimon"), QStringLiteral("李"),
          QStringLiteral("a\u2028b")}) {
        // Tags any failure with the name that caused it, since the loop runs seven names.
        SCOPED_TRACE(name.toStdString());
        const AdminRun run = admin({"register", name});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, kForbiddenMessage);
        // Checked after each name, so a partial append by any single refusal is caught.
        EXPECT_EQ(read("Users.txt"), kRegistry);
    }
    // Six, the same count as the names in kRegistry, so no refused name left a folder behind.
    EXPECT_EQ(QDir(folder.file("eleves")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 6);

    // Letters of French names are written as they are.
    const AdminRun accented = admin({"register", QStringLiteral("Œdipe_zoé")});
    EXPECT_EQ(accented.status, 0) << accented.err.toStdString();
    // The kept name is the lowercased form, for example "Œdipe_zoé" becomes "œdipe_zoé", appended
    // after the unchanged lines through ansi().
    EXPECT_EQ(read("Users.txt"), kRegistry + ansi(QStringLiteral("œdipe_zoé\n")));
}

TEST_F(NamesAsPaths, NamesGivenToCommandsMustBeRegisteredBeforeBecomingPaths)
{
    // A real user-shaped folder next to the users folder, so a name "../x" used as a path would
    // find files to read or change.
    QDir().mkpath(folder.file("x"));
    folder.write("x/x.csv", "version 4.3\r\nx\r\n");
    folder.write("x/x_Histo.csv", "version 4.3\r\nx\r\n");
    // What any run writes at its start (the delivered templates) written once.
    ASSERT_EQ(admin({"config"}).status, 0);
    // Taken after the config run, so the templates any run writes at its start do not show up as
    // additions.
    const QStringList before = entries();
    // Each command names "../x", "../g" or the unregistered "inconnu" somewhere: as the user, as a
    // group, or as a group member.
    const QList<QStringList> commands{
        {"rebuild-history", "../x"},
        {"upgrade", "../x"},
        {"trace", "../x"},
        {"tree", "../x"},
        {"render", "../x", "Titre"},
        {"archive", "../x", "--yes"},
        {"delete", "../x", "--mode", "all", "--yes"},
        {"delete", "../x", "--mode", "pages", "--yes"},
        {"group-create", "../g", "anne", "paul"},
        {"group-create", "g", "anne", "../x"},
        {"group-delete", "../x", "--yes"},
        {"register", "../x"},
        {"rebuild-history", "inconnu"},
    };
    for (const QStringList& command : commands) {
        SCOPED_TRACE(command.join(' ').toStdString());
        const AdminRun run = admin(command);
        EXPECT_EQ(run.status, 1) << run.err.toStdString();
        QStringList added = entries();
        for (const QString& entry : before)
            added.removeAll(entry);
        // Lists any new path by name, which the size check alone would not show.
        EXPECT_EQ(added, QStringList());
        // Also catches a removed entry, which the difference above cannot see.
        EXPECT_EQ(entries().size(), before.size());
        EXPECT_EQ(read("Users.txt"), kRegistry);
    }
    // The refusal comes from the registry lookup, before the name is ever joined to a folder path.
    const AdminRun unknown = admin({"rebuild-history", "../x"});
    EXPECT_EQ(unknown.err, QStringLiteral("[KEO-Keoscope] ../x n'est pas inscrit dans la liste des "
                                          "utilisateurs.\n"));
}

TEST_F(NamesAsPaths, ANameWrittenByHandInTheRegistryDoesNotLeaveTheUsersFolder)
{
    // "../x" is now a registered name, so the registry lookup alone does not stop it.
    folder.write("eleves/Users.txt", kRegistry + "../x\r\n");
    QDir().mkpath(folder.file("x"));
    folder.write("x/x.csv", "version 4.3\r\nx\r\n");
    const AdminRun run = admin({"rebuild-history", "../x"});
    EXPECT_EQ(run.status, 1);
    // The rebuild would create x_Histo.csv if it had followed "../x" out of the users folder.
    EXPECT_FALSE(folder.exists("x/x_Histo.csv"));
}

TEST_F(NamesAsPaths, RestoreAppliesTheRulesToTheArchiveName)
{
    ASSERT_EQ(admin({"archive", "anne", "--yes"}).status, 0);
    // A valid archive of anne, reused under other file names below.
    const QByteArray archive = read("anne.zip");

    // Named like nobody registration could make.
    folder.write(QStringLiteral("ailleurs/a\tb.zip"), archive);
    AdminRun run = admin({"restore", folder.file(QStringLiteral("ailleurs/a\tb.zip")), "--yes"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, kForbiddenMessage);

    // Longer than the 14-character limit that register reports.
    folder.write("ailleurs/beaucoupbeaucouptroplong.zip", archive);
    run = admin({"restore", folder.file("ailleurs/beaucoupbeaucouptroplong.zip"), "--yes"});
    EXPECT_EQ(run.status, 1);

    // Anne's archive under another user's name: her trace says whose it is.
    folder.write("ailleurs/zoe.zip", archive);
    run = admin({"restore", folder.file("ailleurs/zoe.zip"), "--yes"});
    EXPECT_EQ(run.status, 1);
    // The archive's trace names anne, so restoring it as zoe is refused with both names quoted.
    EXPECT_EQ(run.err, "[Régénération d'un utilisateur] Le fichier comprimé " +
                           folder.file("ailleurs/zoe.zip") +
                           "\ncontient les traces de « anne » et non celles de « zoe ».\nLa "
                           "régénération n'est donc pas effectuée.\n");
    // No folder for zoe and no registry line are created by the refused restore.
    EXPECT_FALSE(exists("zoe"));
    EXPECT_EQ(read("Users.txt"), kRegistry);
}

} // namespace

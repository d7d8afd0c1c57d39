/*
 * Checks the register command with an explicit users folder "eleves": how a typed name is
 * normalised, which files a registration creates, and which names are refused with the panel's
 * messages. registerName passes both the program folder and the users folder on each run.
 */
#include "AdminRun.h"
#include "TempProgramFolder.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace keo::test;

namespace {

class AdminRegister : public ::testing::Test
{
protected:
    AdminRegister() { folder.write("KEO.ini", crlf("[PASSWORD]\nCODE=\n")); }

    AdminRun registerName(const QString& name)
    {
        // The users folder is given explicitly, so registration writes under "eleves" rather than
        // a default.
        return runAdmin({"register", name, "--app-folder", folder.path(), "--users-folder",
                         folder.file("eleves")});
    }

    TempProgramFolder folder{TempProgramFolder::WithDeliveredFiles};
};

} // namespace

TEST_F(AdminRegister, RegistersANameWithItsFolderAndFiles)
{
    QDir().mkpath(folder.file("eleves"));
    // Two inner spaces become one underscore and the trailing space is dropped: "Jean  Paul "
    // gives "jean_paul".
    const AdminRun run = registerName(QStringLiteral("Jean  Paul "));
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("jean_paul\n"));
    EXPECT_EQ(folder.read("eleves/Users.txt"), QByteArray("jean_paul\r\n"));
    // The new trace file holds just the version line and the name, with no trace line yet.
    EXPECT_EQ(folder.read("eleves/jean_paul/jean_paul.csv"),
              QByteArray("version 4.3\r\njean_paul\r\n"));
    EXPECT_TRUE(QDir(folder.file("eleves/jean_paul/html")).exists());
}

TEST_F(AdminRegister, RefusesWithTheMessagesOfThePanel)
{
    QDir().mkpath(folder.file("eleves"));
    ASSERT_EQ(registerName(QStringLiteral("anne")).status, 0);

    // Refused because "Anne" matches the existing "anne" without regard to case.
    const AdminRun existing = registerName(QStringLiteral("Anne"));
    EXPECT_EQ(existing.status, 1);
    EXPECT_EQ(existing.err,
              QStringLiteral("[KEO-Keoscope] Cet utilisateur existe déjà !! \t\nInscrivez-le sous "
                             "un autre nom\n"));

    const AdminRun forbidden = registerName(QStringLiteral("a:b"));
    EXPECT_EQ(forbidden.status, 1);
    EXPECT_EQ(forbidden.err,
              QStringLiteral("[KEO-Keoscope] Les caractères suivants sont interdits dans le nom "
                             "d'un utilisateur : \n\n\\/:*?<>|\"\n\nCet utilisateur n'est donc "
                             "pas inscrit.\n"));

    // Too long: KEO would ask for another name; here the question is cancelled.
    const AdminRun tooLong = registerName(QStringLiteral("abcdefghijklmno"));
    EXPECT_EQ(tooLong.status, 1);
    EXPECT_TRUE(tooLong.err.startsWith(QStringLiteral(
        "[Inscription sans espace et en minuscules] Entrez un nom :\n(Maximum 14 caractères)\n")));

    // Refused, so ".." cannot make the registry name the users folder's parent.
    const AdminRun parent = registerName(QStringLiteral(".."));
    EXPECT_EQ(parent.status, 1);

    // After all four refusals, the registry and the folder list still hold only anne.
    EXPECT_EQ(folder.read("eleves/Users.txt"), QByteArray("anne\r\n"));
    EXPECT_EQ(QDir(folder.file("eleves")).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList{"anne"});
}

TEST_F(AdminRegister, SaysWhichNameWasKeptOnlyWhenItDiffersFromTheGivenOne)
{
    QDir().mkpath(folder.file("eleves"));
    const AdminRun changed = registerName(QStringLiteral("Équipe A"));
    EXPECT_EQ(changed.status, 0);
    // Standard output carries the kept name; standard error explains the change from the typed
    // one.
    EXPECT_EQ(changed.out, QStringLiteral("équipe_a\n"));
    EXPECT_EQ(changed.err, QStringLiteral("[Inscription] Le nom « Équipe A » a été enregistré sous "
                                          "la forme « équipe_a ».\n"));

    const AdminRun unchanged = registerName(QStringLiteral("paul"));
    EXPECT_EQ(unchanged.status, 0);
    EXPECT_EQ(unchanged.out, QStringLiteral("paul\n"));
    // No message when the typed name is already in its kept form.
    EXPECT_EQ(unchanged.err, QString());
}

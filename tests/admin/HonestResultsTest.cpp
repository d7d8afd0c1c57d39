/*
 * Checks that the admin tool exits with failure when the registry or a trace cannot be read as
 * expected, and leaves those files as they were. It also checks that a users folder named in
 * KEO.ini is not created when the command works on another.
 */
#include "AdminUsersFolder.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace keo::test;

namespace {

class HonestResults : public AdminUsersFolder
{
protected:
    HonestResults() : AdminUsersFolder(QStringLiteral("adminops/users")) {}
};

TEST_F(HonestResults, CheckFailsWhenTheRegistryCannotBeRead)
{
    // Users.txt in UTF-16, as an editor may save it.
    QByteArray utf16("\xff\xfe", 2);
    for (const char c : QByteArray("anne\r\npaul\r\n")) {
        utf16.append(c);
        utf16.append('\0');
    }
    folder.write("eleves/Users.txt", utf16);
    const AdminRun check = admin({"check"});
    EXPECT_EQ(check.status, 1);
    EXPECT_EQ(check.err, QStringLiteral("[KEO-Keoscope] Users (ReadUsers) - Erreur : 321\n"
                                        "Problème rencontré lors de la lecture du fichier des "
                                        "utilisateurs Users.txt.\n"));

    // Reported, never rewritten, whatever the command that would change it.
    for (const QStringList& command :
         QList<QStringList>{{"register", "zoe"},
                            {"delete", "anne", "--mode", "name", "--yes"},
                            {"group-create", "g", "anne", "paul"}}) {
        // Every command that would rewrite the registry must fail, and the registry bytes must
        // stay identical.
        SCOPED_TRACE(command.join(' ').toStdString());
        const AdminRun run = admin(command);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(read("Users.txt"), utf16);
    }
    EXPECT_FALSE(exists("zoe"));

    // A registry that is a folder.
    QFile::remove(folder.file("eleves/Users.txt"));
    // A folder standing at the registry's path also makes check fail.
    QDir().mkpath(folder.file("eleves/Users.txt"));
    EXPECT_EQ(admin({"check"}).status, 1);
}

TEST_F(HonestResults, UpgradeRefusesAnEmptyOrForeignTrace)
{
    // An empty file, arbitrary binary bytes, and an earlier-version trace that names another user
    // are all refused.
    for (const QByteArray& trace :
         {QByteArray(), QByteArray("\x01\x02\x00\x03", 4), QByteArray("version 4.1\r\npaul\r\n")}) {
        SCOPED_TRACE(trace.toHex().toStdString());
        folder.write("eleves/anne/anne.csv", trace);
        const AdminRun run = admin({"upgrade", "anne", "--yes"});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "[Mise à jour de fichier] Le fichier des TRACES n'est pas celui "
                           "d'une version antérieure de anne :\n" +
                               folder.file("eleves/anne/anne.csv") +
                               "\nIl n'est pas mis à jour.\n");
        // The unchanged trace and the absence of a backup show that nothing was written.
        EXPECT_EQ(read("anne/anne.csv"), trace);
        EXPECT_FALSE(exists("anne/anne.csv_Old"));
    }
}

TEST_F(HonestResults, TheUsersFolderOfTheIniFileIsNotCreatedWhenAnotherIsGiven)
{
    // KEO.ini names an absolute users folder under "ailleurs". The admin() command works on
    // another folder, so the folder named in the file must not be created.
    folder.write("KEO.ini",
                 crlf("[SAVE_PATH_USERS]\nMODE=ABSOLUTE\nREPERTOIRE=" +
                      folder.file("ailleurs/eleves").toUtf8() + "\n[PASSWORD]\nCODE=\n"));
    const AdminRun run = admin({"check"});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_FALSE(folder.exists("ailleurs"));
    EXPECT_FALSE(run.err.contains(QStringLiteral("a été créé")));
}

} // namespace

/*
 * Checks how the folder chooser judges folders and acts on them. IsNetworkFolder reads a mount
 * table given as text, and IsConfigurableFolder accepts only paths that can go into the
 * configuration. PathUserFolder changes, creates and removes folders, and Ok confirms the choice.
 * Each test runs in a TempProgramFolder sandbox and records message boxes through ScriptedDialogs
 * instead of showing them. dialogOn aims mountsFile at a file that is never created; a test
 * installs networkProc's table when it wants a refusal on a network mount, and that is what adds
 * kRights to the message.
 */
#include "core/shell/PathUserFolder.h"

#include "ScriptedDialogs.h"
#include "TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace keo;
using keo::test::ScriptedDialogs;
using keo::test::TempProgramFolder;

namespace {

// Hint expected after a refusal only when the refused folder lies on a network mount; the CR LF
// pair is part of the text the dialog receives.
const QString kRights = QStringLiteral("Vérifiez que vous avez les droits\r\n"
                                       "ou que le dossier n'est pas en lecture seule.");

class PathUserFolderTest : public ::testing::Test
{
protected:
    // gtest builds a fresh fixture for each test, so every test starts with an empty sandbox and
    // no recorded messages.
    TempProgramFolder sandbox;
    ScriptedDialogs dialogs;

    QString in(const QString& relative) const { return sandbox.file(relative); }
    // Creates the folder along with any missing parents and returns its full path inside the
    // sandbox.
    QString mkdir(const QString& relative) const
    {
        QDir().mkpath(in(relative));
        return in(relative);
    }
    // A mount table where /proc, which nobody can write, is an NFS share.
    QString networkProc() const
    {
        // The nfs entry on /proc is what makes refusals under /proc gain kRights in the tests
        // below.
        sandbox.write("mounts", "proc /proc proc rw 0 0\nserveur:/export /proc nfs rw 0 0\n");
        return in("mounts");
    }
    // mountsFile points at a path the sandbox never writes, so no mount entry applies until a test
    // assigns its own table.
    PathUserFolder dialogOn(const QString& folder)
    {
        PathUserFolder f(dialogs, folder);
        f.mountsFile = in("absent-mounts");
        return f;
    }
    // EXPECT rather than ASSERT lets the caller go on checking fields; QList::value(0) yields a
    // default MessageBox when nothing was recorded, so an empty list fails the count check instead
    // of crashing.
    MessageBox onlyBox() const
    {
        EXPECT_EQ(dialogs.messages().size(), 1);
        return dialogs.messages().value(0);
    }
};

} // namespace

// Folders starting with //, or with /mnt or /media as a whole component, count as network without
// any table entry, while /mntx does not. Otherwise a folder is network when it is a cifs or nfs4
// mount point or lies below one. The table's \040 is read as a space, which is why /srv/Partage
// alone is not network.
TEST(IsNetworkFolder, SharesAndMountedVolumes)
{
    const QString mounts = QStringLiteral("/dev/sda1 / ext4 rw 0 0\n"
                                          "//nas/eleves /srv/Partage\\040Eleves cifs rw 0 0\n"
                                          "nas:/home /net/home nfs4 rw 0 0\n"
                                          "/dev/sdb1 /data ext4 rw 0 0\n");
    const struct
    {
        const char* folder;
        bool network;
    } cases[] = {
        {"//serveur/partage/Eleves", true},
        {"/mnt/cle/Eleves", true},
        {"/media", true},
        {"/mntx/Eleves", false},
        {"/srv/Partage Eleves/classe", true},
        {"/srv/Partage", false},
        {"/net/home/prof", true},
        {"/data/Eleves", false},
        {"/home/prof/Eleves", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsNetworkFolder(QString::fromUtf8(c.folder), mounts), c.network) << c.folder;
}

// Accepts an absolute path even with accents and spaces. Refuses a relative path, a comma, a
// quote, a line break, a .. component, a question mark, an empty component from // and a
// backslash.
TEST(IsConfigurableFolder, OnlyFoldersStartUpReadsBackTheSame)
{
    EXPECT_TRUE(IsConfigurableFolder(QStringLiteral("/srv/keo/Élèves 2026")));
    for (const char* refused : {"Eleves", "/srv/keo/Eleves, 3e", "/srv/\"x\"", "/srv/a\nb",
                                "/srv/../etc", "/srv/a?", "/srv//a", "/srv/a\\b"})
        EXPECT_FALSE(IsConfigurableFolder(QString::fromUtf8(refused))) << refused;
}

TEST_F(PathUserFolderTest, ChangingFolderTestsItByWritingThere)
{
    const QString start = mkdir("Users");
    const QString other = mkdir("Autres");
    sandbox.write("Autres/test.tst", "le fichier du professeur");
    PathUserFolder f = dialogOn(start);

    // An empty path leaves the folder unchanged, and a trailing slash is dropped before the new
    // folder is taken.
    f.changeFolder(QString());
    EXPECT_EQ(f.folder(), start);
    f.changeFolder(other + u'/');
    EXPECT_EQ(f.folder(), other);
    EXPECT_EQ(sandbox.read("Autres/test.tst"), QByteArray("le fichier du professeur"));
    // Exactly one file remains, the teacher's test.tst with its bytes intact, so the write probe
    // neither overwrote it nor left a file of its own.
    EXPECT_EQ(QDir(other).entryList(QDir::Files | QDir::Hidden).size(), 1);
    EXPECT_TRUE(dialogs.messages().isEmpty());

    // With no mount table, /proc/sys is refused with the bare message and the previous folder is
    // kept.
    f.changeFolder(QStringLiteral("/proc/sys"));
    EXPECT_EQ(f.folder(), other);
    const MessageBox box = onlyBox();
    EXPECT_EQ(box.title, QStringLiteral("Sélection d'un dossier"));
    EXPECT_EQ(box.text, QStringLiteral("La sélection est impossible !\r\n\r\n"));
    EXPECT_EQ(box.icon, DialogIcon::Warning);

    dialogs.clear();
    // Now that /proc is an nfs mount, the same refusal appends kRights.
    f.mountsFile = networkProc();
    f.changeFolder(QStringLiteral("/proc/sys"));
    EXPECT_EQ(onlyBox().text, QStringLiteral("La sélection est impossible !\r\n\r\n") + kRights);

    dialogs.clear();
    // The folder exists and can be written, yet the comma is refused because the path could not be
    // stored in KEO.ini.
    const QString comma = mkdir("Eleves, 3e");
    f.changeFolder(comma);
    EXPECT_EQ(f.folder(), other);
    EXPECT_EQ(onlyBox().text,
              QStringLiteral("La sélection est impossible !\r\n\r\nCe chemin ne peut pas être "
                             "écrit dans le fichier de configuration KEO.ini."));
}

TEST_F(PathUserFolderTest, AddingASubFolder)
{
    const QString start = mkdir("Users");
    PathUserFolder f = dialogOn(start);

    // An empty name does nothing; a valid name is created on disk and becomes the current folder.
    f.addSubfolder(QString());
    EXPECT_EQ(f.folder(), start);
    f.addSubfolder(QStringLiteral("Élèves"));
    EXPECT_EQ(f.folder(), start + QStringLiteral("/Élèves"));
    EXPECT_TRUE(QFileInfo(start + QStringLiteral("/Élèves")).isDir());

    // A second object still on start meets the Élèves folder just made and gets the 'already
    // exists' box, whose title differs from the refusals below.
    PathUserFolder again = dialogOn(start);
    again.addSubfolder(QStringLiteral("Élèves"));
    MessageBox box = onlyBox();
    EXPECT_EQ(box.title, QStringLiteral("Création d'un dossier"));
    EXPECT_EQ(box.text, QStringLiteral("Impossible ...\r\nCe dossier existe déjà à ce niveau."));
    EXPECT_EQ(again.folder(), start);

    // A name is one folder of this level, never a way out of it.
    for (const char* name : {"../evasion", "a/b", "..", "a,b"}) {
        // Cleared each round so that onlyBox sees this name's box alone.
        dialogs.clear();
        again.addSubfolder(QString::fromUtf8(name));
        box = onlyBox();
        EXPECT_EQ(box.title, QStringLiteral("Création d'un sous-dossier")) << name;
        EXPECT_EQ(box.text, QStringLiteral("La création est impossible !\r\n\r\n")) << name;
        EXPECT_EQ(again.folder(), start);
    }
    // ../evasion taken from Users would land here, so its absence shows the name was refused
    // before anything was created.
    EXPECT_FALSE(QFileInfo::exists(in("evasion")));

    dialogs.clear();
    // /proc cannot take a new folder; with the nfs table, the refusal carries kRights.
    PathUserFolder proc = dialogOn(QStringLiteral("/proc"));
    proc.mountsFile = networkProc();
    proc.addSubfolder(QStringLiteral("Eleves"));
    EXPECT_EQ(onlyBox().text, QStringLiteral("La création est impossible !\r\n\r\n") + kRights);
}

TEST_F(PathUserFolderTest, OnlyAnEmptyFolderIsDeletedAndNeverThroughALink)
{
    const QString full = mkdir("Users/Plein");
    sandbox.write("Users/Plein/.cache", "x");
    // A single hidden file is enough to make the folder count as not empty; the refusal leaves the
    // folder in place.
    PathUserFolder f = dialogOn(full);
    f.removeLastFolder();
    MessageBox box = onlyBox();
    EXPECT_EQ(box.title, QStringLiteral("Suppression d'un dossier"));
    EXPECT_EQ(box.text,
              QStringLiteral("Impossible...\r\nCar il contient des fichier(s)/dossier(s)"));
    EXPECT_TRUE(QFileInfo(full).isDir());

    const QString target = mkdir("Cible");
    // ASSERT, because the checks below mean nothing without the link.
    ASSERT_TRUE(QFile::link(target, in("Users/Lien")));
    dialogs.clear();
    PathUserFolder link = dialogOn(in("Users/Lien"));
    // Removal through a symbolic link is refused: the link, its target and the current folder all
    // stay as they were.
    link.removeLastFolder();
    box = onlyBox();
    EXPECT_EQ(box.title, QStringLiteral("Suppression d'un sous-dossier"));
    EXPECT_EQ(box.text, QStringLiteral("La suppression est impossible !\r\n\r\n"));
    EXPECT_TRUE(QFileInfo(target).isDir());
    EXPECT_TRUE(QFileInfo(in("Users/Lien")).isSymLink());
    EXPECT_EQ(link.folder(), in("Users/Lien"));

    const QString empty = mkdir("Users/Vide");
    dialogs.clear();
    PathUserFolder e = dialogOn(empty);
    // An empty folder is removed without any message, and the current folder moves up to its
    // parent.
    e.removeLastFolder();
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(empty));
    EXPECT_EQ(e.folder(), in("Users"));
}

// Ok returns true and writes the chosen folder into its argument, whether or not the folder moved.
// For /proc it returns false, leaves the argument as it was and shows the selection refusal.
TEST_F(PathUserFolderTest, OkKeepsAFolderKeoCannotWriteOut)
{
    const QString users = mkdir("Users");
    const QString other = mkdir("Autres");

    PathUserFolder same = dialogOn(users);
    QString current = users;
    EXPECT_TRUE(same.Ok(current));
    EXPECT_EQ(current, users);

    PathUserFolder moved = dialogOn(users);
    moved.changeFolder(other);
    EXPECT_TRUE(moved.Ok(current));
    EXPECT_EQ(current, other);

    PathUserFolder proc = dialogOn(QStringLiteral("/proc"));
    current = users;
    EXPECT_FALSE(proc.Ok(current));
    EXPECT_EQ(current, users);
    EXPECT_EQ(onlyBox().text, QStringLiteral("La sélection est impossible !\r\n\r\n"));
}

/*
 * Tests archiving a user folder into a zip beside it, and restoring such a zip back into a user
 * folder, against a fixture program whose users folder lies inside a scratch test folder. Most
 * tests build the folder of the user anne with makeAnne and archive it with ArchiveUser. They then
 * compare the zip's entries and the extracted trees with expected byte maps, using readTree,
 * unzipList and the system zip and unzip commands. Refusal tests write hand-made archives with
 * writeZip or raw bytes, expect a KeoError with a given number and text, and require the user
 * folder and everything around it to stay unchanged. The last test checks that loading a user
 * rolls back a restore that its journal shows was left unfinished.
 */
#include "core/users/UserArchive.h"

#include "TestProgram.h"
#include "ZipTools.h"
#include "core/base/KeoError.h"
#include "core/base/UserFolder.h"
#include "core/shell/UserOpening.h"
#include "core/users/User.h"
#include "core/users/UsersFolder.h"
#include "core/users/cUnzip.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

using namespace keo;
using namespace keo::test;

namespace {

using Files = QMap<QString, QByteArray>;

// Bytes that do not compress, as in the images of saved pages.
QByteArray noise(int size, unsigned seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& c : bytes) {
        // Each byte takes one linear congruential step and keeps bits 16 to 23 of the new state.
        // With seed 1 the first state is 1103527590, shifted right by 16 that is 16838, and its
        // low byte is 198. The same size and seed always give the same bytes, so an expected map
        // and the file written from it agree.
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 16);
    }
    return bytes;
}

// One entry for writeZip. The name is stored byte for byte, so a test can put parent steps,
// backslashes, absolute paths or drive letters in it.
struct ZipEntry
{
    QByteArray name;
    QByteArray bytes;
    zip_uint32_t unixMode = 0; // a file's type and permissions; 0 for the library's default
};

// Writes a zip file with the library itself, names taken as given, entries stored.
void writeZip(const QString& path, const std::vector<ZipEntry>& entries)
{
    int code = 0;
    // ZIP_TRUNCATE replaces any archive already at the path, such as the one the previous refusal
    // case left, instead of adding to it.
    zip_t* archive =
        zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(archive, nullptr);
    for (const ZipEntry& entry : entries) {
        // The source points at the entry's bytes with freeing turned off, and the library reads
        // them only when the archive is closed. The caller's entries therefore have to stay alive
        // until zip_close, and they do.
        zip_source_t* source =
            zip_source_buffer(archive, entry.bytes.constData(), entry.bytes.size(), 0);
        const zip_int64_t index =
            zip_file_add(archive, entry.name.constData(), source, ZIP_FL_ENC_RAW);
        ASSERT_GE(index, 0) << entry.name.constData();
        // Stored entries keep their bytes as they are inside the file. The damaged case relies on
        // this to find and alter text in place.
        zip_set_file_compression(archive, index, ZIP_CM_STORE, 0);
        // A mode is written only when set. It goes into the upper 16 bits of the external
        // attributes, where Unix hosts keep it, so S_IFLNK | 0777 turns the entry into a symbolic
        // link whose bytes are its target.
        if (entry.unixMode)
            zip_file_set_external_attributes(archive, index, 0, ZIP_OPSYS_UNIX,
                                             entry.unixMode << 16);
    }
    // The library writes the archive only on close, so a failure here means no usable file was
    // produced.
    ASSERT_EQ(zip_close(archive), 0);
}

// Every file under a folder, hidden ones included, by relative path.
Files readTree(const QString& folder)
{
    Files files;
    // NoSymLinks skips links, so the link lien.csv never shows in a tree. Hidden brings in dot
    // files, so a hidden file that leaked into an archive or a restore would show.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        // Keys are relative paths with forward slashes, like zip entry names, so a tree compares
        // directly with a Files map such as anneFiles.
        files.insert(QDir(folder).relativeFilePath(path), file.readAll());
    }
    return files;
}

// Fixture joining googletest to TestProgram, which supplies the app, folder and dialogs used by
// every test.
class UserArchiveTest : public ::testing::Test, public TestProgram
{
protected:
    // TestProgram gets a fixed date and time. The users folder is a Users subfolder of the scratch
    // folder and is created at once, because archives and restores work inside it.
    UserArchiveTest() : TestProgram(QDateTime(QDate(2026, 12, 11), QTime(16, 45, 11)))
    {
        app.settings.UsersFolder = folder.file(QStringLiteral("Users"));
        QDir().mkpath(app.settings.UsersFolder);
    }

    // users() and write() address the same Users folder, one through the settings and one through
    // the scratch folder.
    QString users(const QString& relative) const
    {
        return app.settings.UsersFolder + u'/' + relative;
    }
    void write(const QString& relative, const QByteArray& bytes)
    {
        folder.write(QStringLiteral("Users/") + relative, bytes);
    }

    // A small user folder as KEO leaves it, with what archiving must leave out.
    void makeAnne()
    {
        // The kept files come from anneFiles. The rest is what archiving must drop: a hidden file
        // at the top, a hidden page in html, a hidden folder, an empty folder and a link to
        // anne.csv.
        for (auto it = anneFiles.cbegin(); it != anneFiles.cend(); ++it)
            write(QStringLiteral("anne/") + it.key(), it.value());
        write(QStringLiteral("anne/.cache"), "caché");
        write(QStringLiteral("anne/html/.hidden.htm"), "caché");
        write(QStringLiteral("anne/.config/keo.txt"), "caché");
        QDir().mkpath(users(QStringLiteral("anne/archives")));
        QFile::link(users(QStringLiteral("anne/anne.csv")), users(QStringLiteral("anne/lien.csv")));
    }

    // A file the restore must never have touched or created.
    QString outside() const { return folder.file(QStringLiteral("outside")); }

    // Every name directly in the users folder, hidden ones included, so a staging folder, partial
    // archive or journal left behind by a run would show up here.
    QStringList leftovers() const
    {
        return QDir(app.settings.UsersFolder)
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // The files archiving must keep, keyed as readTree gives them. QMap keeps its keys sorted, so
    // keys() also serves as the sorted list of expected entry names. The contents cover CRLF
    // lines, accents in text and in a folder name, a zero-byte file and 3000 bytes that do not
    // compress.
    const Files anneFiles{
        {QStringLiteral("anne.csv"), crlf("version 4.3\nanne\n")},
        {QStringLiteral("anne_Histo.csv"), crlf("version 4.3\nanne\n\"1\",\"S\"\n")},
        {QStringLiteral("html/060102_101010.htm"), "<html><body>Page é</body></html>"},
        {QStringLiteral("html/060102_101010.img/B.gif"), noise(3000, 1)},
        {QStringLiteral("html/060102_101010.img/vide.png"), QByteArray()},
        {QStringLiteral("html/fragments.txt"), crlf("\"Doc\"\n")},
        {QStringLiteral("rapports/bilan été/rapport.htm"), "<p>bilan</p>"},
    };
};

} // namespace

TEST_F(UserArchiveTest, ProgressTextsOfTheWindows)
{
    EXPECT_EQ(archivetexts::kTitreArchivage, QStringLiteral("Archivage"));
    EXPECT_EQ(archivetexts::kTitreRegeneration, QStringLiteral("Regénération d'un utilisateur"));
    EXPECT_EQ(archivetexts::kPreparation, QStringLiteral("Préparation de l'archivage ..."));
    EXPECT_EQ(archivetexts::inProgress(QStringLiteral("anne")),
              QStringLiteral("Archivage en cours de : anne"));
    // archivingOf and extractionOf show names with backslashes in place of the forward slashes
    // they are given.
    EXPECT_EQ(archivetexts::archivingOf(QStringLiteral("html/a.img/B.gif")),
              QStringLiteral("Archivage de : html\\a.img\\B.gif"));
    EXPECT_EQ(archivetexts::extractionOf(QStringLiteral("html/a.htm")),
              QStringLiteral("Extraction de : html\\a.htm"));
}

TEST_F(UserArchiveTest, RoundTripComparedWithTheZipTools)
{
    makeAnne();
    const QString zipPath = users(QStringLiteral("anne.zip"));
    EXPECT_EQ(UserZipFile(app.users, QStringLiteral("anne")), zipPath);

    QStringList archived;
    // The callback receives each archived name. The bool is left untouched here; setting it is how
    // a callback cancels.
    ASSERT_EQ(ArchiveUser(app.users, QStringLiteral("anne"),
                          [&](const QString& name, bool&) { archived.append(name); }),
              ZipResult::Done);
    const QStringList expected = anneFiles.keys();
    // Names relative to the user folder, no folder entries, hidden files and links left out.
    EXPECT_EQ(unzipList(zipPath), expected);
    // Sorting makes the check independent of the order in which files were visited.
    archived.sort();
    EXPECT_EQ(archived, expected);

    // The unzip command reads back the same bytes.
    const QString byUnzip = folder.file(QStringLiteral("par-unzip"));
    // An outside tool reading the archive back shows that it is a standard zip, not only something
    // RestoreUser understands.
    ASSERT_EQ(runTool(QStringLiteral("unzip"),
                      {QStringLiteral("-q"), zipPath, QStringLiteral("-d"), byUnzip})
                  .status,
              0);
    EXPECT_EQ(readTree(byUnzip), anneFiles);

    // The restore below starts with no user folder at all.
    ASSERT_TRUE(QDir(users(QStringLiteral("anne"))).removeRecursively());
    QStringList extracted;
    ASSERT_TRUE(RestoreUser(app.users, zipPath, QStringLiteral("anne"),
                            [&](const QString& name, bool&) { extracted.append(name); }));
    extracted.sort();
    EXPECT_EQ(extracted, expected);
    EXPECT_EQ(readTree(users(QStringLiteral("anne"))), anneFiles);
    // An empty folder is not kept; nothing is left beside the user folder.
    EXPECT_FALSE(QFileInfo::exists(users(QStringLiteral("anne/archives"))));
    EXPECT_EQ(leftovers(), QStringList({QStringLiteral("anne"), QStringLiteral("anne.zip")}));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(UserArchiveTest, ThePupilsDownloadsGoAndComeBackWithHim)
{
    makeAnne();
    // Names with spaces and parentheses, and one without an extension, so the downloads are not
    // filtered by name.
    const Files downloads{{QStringLiteral("rapport (1).pdf"), noise(2000, 3)},
                          {QStringLiteral("bashrc"), "export A=1\n"}};
    // The test expects anne.downloads() to be the telechargements folder the files are written
    // into below.
    const UserFolder anne = UserFolder::of(QStringLiteral("anne"), users(QStringLiteral("anne")));
    for (auto it = downloads.cbegin(); it != downloads.cend(); ++it)
        write(QStringLiteral("anne/telechargements/") + it.key(), it.value());
    const QString zipPath = users(QStringLiteral("anne.zip"));
    ASSERT_EQ(ArchiveUser(app.users, QStringLiteral("anne")), ZipResult::Done);
    const QStringList entries = unzipList(zipPath);
    EXPECT_TRUE(entries.contains(QStringLiteral("telechargements/rapport (1).pdf")));
    EXPECT_TRUE(entries.contains(QStringLiteral("telechargements/bashrc")));

    ASSERT_TRUE(QDir(anne.path).removeRecursively());
    ASSERT_TRUE(RestoreUser(app.users, zipPath, QStringLiteral("anne")));
    // The downloads folder comes back byte for byte after the whole user folder was deleted.
    EXPECT_EQ(readTree(anne.downloads()), downloads);
}

TEST_F(UserArchiveTest, RestoringAnArchiveOfTheZipCommand)
{
    makeAnne();
    const QString zipPath = folder.file(QStringLiteral("anne.zip"));
    QProcess zip;
    zip.setWorkingDirectory(users(QStringLiteral("anne")));
    // Running from inside anne and naming only the kept entries gives names relative to the user
    // folder, as ArchiveUser does. -r also takes in html's hidden page.
    zip.start(QStringLiteral("zip"), {QStringLiteral("-r"), QStringLiteral("-q"), zipPath,
                                      QStringLiteral("anne.csv"), QStringLiteral("anne_Histo.csv"),
                                      QStringLiteral("html"), QStringLiteral("rapports")});
    // Waits at most 60000 ms for the zip command to finish.
    ASSERT_TRUE(zip.waitForFinished(60000));
    ASSERT_EQ(zip.exitCode(), 0);

    // The zip command adds folder entries: their folders are created.
    const QString target = users(QStringLiteral("paul"));
    // Restored under the name paul, so the target is the folder named in the call, not anything
    // stored in the archive.
    ASSERT_TRUE(RestoreUser(app.users, zipPath, QStringLiteral("paul")));
    Files expected = anneFiles;
    // The restore does not filter hidden names: the hidden page the zip command took along is
    // extracted too.
    expected.insert(QStringLiteral("html/.hidden.htm"), "caché");
    EXPECT_EQ(readTree(target), expected);
    // The folder entry for the .img folder becomes a real folder.
    EXPECT_TRUE(QFileInfo(target + QStringLiteral("/html/060102_101010.img")).isDir());
}

TEST_F(UserArchiveTest, ArchivingAgainUpdatesTheArchive)
{
    makeAnne();
    const QString zipPath = users(QStringLiteral("anne.zip"));
    ASSERT_EQ(ArchiveUser(app.users, QStringLiteral("anne")), ZipResult::Done);

    write(QStringLiteral("anne/anne.csv"), crlf("version 4.3\nanne\n\"deuxième\"\n"));
    write(QStringLiteral("anne/html/nouveau.htm"), "nouveau");
    QFile::remove(users(QStringLiteral("anne/html/fragments.txt")));
    // A second run in the default mode updates the existing archive rather than starting a new
    // one.
    ASSERT_EQ(ArchiveUser(app.users, QStringLiteral("anne")), ZipResult::Done);

    // One entry per name; the removed file's entry stays.
    QStringList expected = anneFiles.keys();
    expected.append(QStringLiteral("html/nouveau.htm"));
    expected.sort();
    EXPECT_EQ(unzipList(zipPath), expected);

    const QString restored = folder.file(QStringLiteral("restored"));
    // Unzip shows the changed file with its new bytes, while the file removed from the folder
    // still has its old entry.
    ASSERT_EQ(runTool(QStringLiteral("unzip"),
                      {QStringLiteral("-q"), zipPath, QStringLiteral("-d"), restored})
                  .status,
              0);
    const Files files = readTree(restored);
    EXPECT_EQ(files.value(QStringLiteral("anne.csv")), crlf("version 4.3\nanne\n\"deuxième\"\n"));
    EXPECT_EQ(files.value(QStringLiteral("html/fragments.txt")), crlf("\"Doc\"\n"));
}

TEST_F(UserArchiveTest, ArchivingWithoutAnythingToArchive)
{
    // No folder, or only hidden files: no archive and no message.
    EXPECT_EQ(ArchiveUser(app.users, QStringLiteral("absent")), ZipResult::NoFolder);
    write(QStringLiteral("vide/.cache"), "caché");
    QDir().mkpath(users(QStringLiteral("vide/html")));
    EXPECT_EQ(ArchiveUser(app.users, QStringLiteral("vide")), ZipResult::NothingToDo);
    // Neither outcome creates a zip.
    EXPECT_FALSE(QFileInfo::exists(users(QStringLiteral("absent.zip"))));
    EXPECT_FALSE(QFileInfo::exists(users(QStringLiteral("vide.zip"))));
    EXPECT_TRUE(dialogs.shown().isEmpty());

    // An empty file in the archive's place holds nothing to keep.
    makeAnne();
    // A zero-byte anne.zip counts as no archive and is written over, not refused as a non-zip.
    write(QStringLiteral("anne.zip"), QByteArray());
    EXPECT_EQ(ArchiveUser(app.users, QStringLiteral("anne")), ZipResult::Done);
    EXPECT_EQ(unzipList(users(QStringLiteral("anne.zip"))), anneFiles.keys());
}

TEST_F(UserArchiveTest, AnArchiveInTheWayThatIsNotAZipIsKept)
{
    makeAnne();
    const QString zipPath = users(QStringLiteral("anne.zip"));
    // Unlike the zero-byte case, a non-empty file that is not a zip is refused.
    write(QStringLiteral("anne.zip"), "pas une archive");
    // Answers the error message the run shows, so the test does not wait on a dialog.
    dialogs.queueAnswer(DialogAnswer::Ignore);

    EXPECT_EQ(ArchiveUser(app.users, QStringLiteral("anne")), ZipResult::Failed);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages().at(0).text,
              QStringLiteral("Erreur 321 à la ligne 5.\r\nLe fichier ") + zipPath +
                  QStringLiteral(" n'est pas une archive zip."));
    // The refused file keeps its bytes.
    EXPECT_EQ(folder.read(QStringLiteral("Users/anne.zip")), QByteArray("pas une archive"));
}

TEST_F(UserArchiveTest, CancellingChangesNothing)
{
    makeAnne();
    const QString zipPath = users(QStringLiteral("anne.zip"));
    int seen = 0;
    // The callback cancels on its second call only. seen counts the calls and is reset before each
    // run.
    const ZipFileEvent stopAtSecond = [&](const QString&, bool& cancel) { cancel = ++seen == 2; };

    EXPECT_EQ(ArchiveUser(app.users, QStringLiteral("anne"), stopAtSecond), ZipResult::Cancelled);
    EXPECT_EQ(seen, 2);
    // A cancelled first archive leaves no zip behind.
    EXPECT_FALSE(QFileInfo::exists(zipPath));

    ASSERT_EQ(ArchiveUser(app.users, QStringLiteral("anne")), ZipResult::Done);
    // The finished archive's bytes are kept to show that the cancelled update below leaves them
    // untouched, even with a new file waiting to be added.
    const QByteArray archive = folder.read(QStringLiteral("Users/anne.zip"));
    write(QStringLiteral("anne/html/nouveau.htm"), "nouveau");
    seen = 0;
    EXPECT_EQ(ArchiveUser(app.users, QStringLiteral("anne"), stopAtSecond), ZipResult::Cancelled);
    EXPECT_EQ(folder.read(QStringLiteral("Users/anne.zip")), archive);

    const Files before = readTree(users(QStringLiteral("anne")));
    // With anne.csv removed, any file a cancelled restore put back would show.
    QFile::remove(users(QStringLiteral("anne/anne.csv")));
    seen = 0;
    // A cancelled restore returns false rather than throwing. The folder then equals the snapshot
    // without anne.csv, so nothing extracted before the cancel stays, and leftovers shows no
    // staging folder.
    EXPECT_FALSE(RestoreUser(app.users, zipPath, QStringLiteral("anne"), stopAtSecond));
    Files expected = before;
    expected.remove(QStringLiteral("anne.csv"));
    EXPECT_EQ(readTree(users(QStringLiteral("anne"))), expected);
    EXPECT_EQ(leftovers(), QStringList({QStringLiteral("anne"), QStringLiteral("anne.zip")}));
}

TEST_F(UserArchiveTest, RestoringReplacesFilesAndKeepsTheOthers)
{
    makeAnne();
    const QString zipPath = users(QStringLiteral("anne.zip"));
    ASSERT_EQ(ArchiveUser(app.users, QStringLiteral("anne")), ZipResult::Done);
    write(QStringLiteral("anne/anne.csv"), "modifié");
    write(QStringLiteral("anne/html/060102_101010.img/B.gif"), "modifié");
    write(QStringLiteral("anne/notes.txt"), "à garder");
    // The restore has to recreate rapports and its accented subfolder from the archive.
    ASSERT_TRUE(QDir(users(QStringLiteral("anne/rapports"))).removeRecursively());

    // Archived files are overwritten with their archived bytes, while notes.txt, which the archive
    // does not hold, is kept.
    ASSERT_TRUE(RestoreUser(app.users, zipPath, QStringLiteral("anne")));
    const Files restored = readTree(users(QStringLiteral("anne")));
    for (auto it = anneFiles.cbegin(); it != anneFiles.cend(); ++it)
        EXPECT_EQ(restored.value(it.key()), it.value()) << it.key().toStdString();
    EXPECT_EQ(restored.value(QStringLiteral("notes.txt")), QByteArray("à garder"));
}

// Archives that are not restored at all: the user folder and everything around it stay as
// they were, and the reason names the archive or the entry.
TEST_F(UserArchiveTest, RefusedArchivesChangeNothing)
{
    // The archive lies in the scratch folder, outside Users, so after each case leftovers must
    // list only anne.
    const QString zipPath = folder.file(QStringLiteral("regen.zip"));
    // An absolute path under outside(), which must never come to exist.
    const QString absolute = outside() + QStringLiteral("/abs.txt");
    const QByteArray good = crlf("version 4.3\nanne\nnouveau\n");
    // Every refusal text that names the archive starts with this prefix.
    const QString inArchive = QStringLiteral("L'archive ") + zipPath + QStringLiteral(" ");
    const QString climbs =
        inArchive + QStringLiteral("contient une entrée refusée car elle sortirait du dossier de "
                                   "l'utilisateur : ");

    // A stored entry whose bytes are altered after writing fails its checksum.
    QByteArray damaged;
    {
        writeZip(zipPath,
                 {{"anne.csv", good}, {"html/page.htm", "<html>contenu de la page</html>"}});
        QFile file(zipPath);
        file.open(QIODevice::ReadOnly);
        damaged = file.readAll();
        // Both words have seven letters, so offsets and sizes stay valid and only the stored
        // checksum of html/page.htm no longer matches.
        damaged.replace("contenu", "CONTENU");
    }
    QByteArray truncated;
    {
        writeZip(zipPath, {{"anne.csv", good}, {"html/page.htm", noise(2000, 2)}});
        QFile file(zipPath);
        file.open(QIODevice::ReadOnly);
        // Keeping the first 1500 bytes of a file holding 2000 stored noise bytes cuts it inside
        // the second entry's data, which also drops the directory written at the end.
        truncated = file.readAll().left(1500);
    }

    // number is the KeoError number expected, and description its exact text.
    struct Case
    {
        const char* what;
        std::vector<ZipEntry> entries; // written with the library unless `bytes` is set
        QByteArray bytes;
        int number;
        QString description;
    };
    // Parent steps in three spellings, absolute and drive paths, a link entry, a file where the
    // user folder has a folder, a bad checksum, a cut file, a zero-byte file, a zip with no
    // entries and bytes that are not a zip.
    const std::vector<Case> cases{
        {"parent", {{"anne.csv", good}, {"../x.txt", "x"}}, {}, 321, climbs + "../x.txt"},
        {"deep parent",
         {{"anne.csv", good}, {"html/../../x.txt", "x"}},
         {},
         321,
         climbs + "html/../../x.txt"},
        {"backslash parent",
         {{"anne.csv", good}, {"..\\x.txt", "x"}},
         {},
         321,
         climbs + "..\\x.txt"},
        {"absolute", {{"anne.csv", good}, {absolute.toUtf8(), "x"}}, {}, 321, climbs + absolute},
        {"drive", {{"anne.csv", good}, {"C:/x.txt", "x"}}, {}, 321, climbs + "C:/x.txt"},
        {"link",
         {{"anne.csv", good}, {"html/lien", outside().toUtf8(), S_IFLNK | 0777}},
         {},
         321,
         inArchive + "contient un lien symbolique refusé : html/lien"},
        {"file over folder",
         {{"anne.csv", good}, {"html", "x"}},
         {},
         75,
         QStringLiteral("L'entrée html ne peut être extraite : ") + users("anne/html") +
             " est un dossier."},
        {"damaged",
         {},
         damaged,
         321,
         QStringLiteral("L'entrée html/page.htm de l'archive ") + zipPath + " est endommagée."},
        {"truncated", {}, truncated, 321, inArchive + "est tronquée ou endommagée."},
        {"empty file", {}, QByteArray(""), 321, inArchive + "est vide."},
        {"empty archive",
         {},
         QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'),
         321,
         inArchive + "est vide."},
        {"not a zip",
         {},
         QByteArray("<html>pas une archive</html>"),
         321,
         QStringLiteral("Le fichier ") + zipPath + " n'est pas une archive zip."},
    };

    // The snapshot is taken once, and every case must leave the folder exactly as it was.
    makeAnne();
    const Files before = readTree(users(QStringLiteral("anne")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cases without entries write their bytes directly, without going through the library.
        if (c.entries.empty()) {
            QFile file(zipPath);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(c.bytes);
        } else {
            writeZip(zipPath, c.entries);
        }
        // A case passes only if RestoreUser throws; returning at all counts as a failure.
        try {
            RestoreUser(app.users, zipPath, QStringLiteral("anne"));
            ADD_FAILURE() << "restored";
        } catch (const KeoError& error) {
            EXPECT_EQ(error.number(), c.number);
            EXPECT_EQ(error.description(), c.description);
        }
        // Unchanged folder, nothing else in Users, nothing at a climbing target in the scratch
        // folder, nothing at outside().
        EXPECT_EQ(readTree(users(QStringLiteral("anne"))), before);
        EXPECT_EQ(leftovers(), QStringList{QStringLiteral("anne")});
        EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("x.txt"))));
        EXPECT_FALSE(QFileInfo::exists(outside()));

        // The check made before emptying a folder refuses the same archives, but the ones
        // that fail only on the folder they go to.
        if (c.number == 321) {
            try {
                CheckArchive(app.users, zipPath);
                ADD_FAILURE() << "accepted";
            } catch (const KeoError& error) {
                EXPECT_EQ(error.description(), c.description);
            }
        }
    }

    // An archive holding one plain file passes the check.
    writeZip(zipPath, {{"anne.csv", good}});
    EXPECT_NO_THROW(CheckArchive(app.users, zipPath));
    try {
        // A missing archive is refused with its own error number.
        RestoreUser(app.users, folder.file(QStringLiteral("absent.zip")), QStringLiteral("anne"));
        ADD_FAILURE() << "restored";
    } catch (const KeoError& error) {
        EXPECT_EQ(error.number(), 53);
    }
}

TEST_F(UserArchiveTest, RestoringNeverGoesThroughALink)
{
    // A link inside the user folder must not carry an extracted file elsewhere.
    QDir().mkpath(outside());
    QDir().mkpath(users(QStringLiteral("anne")));
    // anne/html is a symbolic link to a real folder outside the users folder.
    QFile::link(outside(), users(QStringLiteral("anne/html")));
    const QString zipPath = folder.file(QStringLiteral("anne.zip"));
    // page.htm would land in outside() if the link were followed.
    writeZip(zipPath, {{"anne.csv", "a"}, {"html/page.htm", "x"}});

    try {
        RestoreUser(app.users, zipPath, QStringLiteral("anne"));
        ADD_FAILURE() << "restored";
    } catch (const KeoError& error) {
        EXPECT_EQ(error.description(), QStringLiteral("L'entrée html/page.htm ne peut être "
                                                      "extraite : ") +
                                           users(QStringLiteral("anne/html")) +
                                           QStringLiteral(" est un lien symbolique."));
    }
    // outside() stays empty, and anne.csv is not extracted either, although it is an ordinary
    // file. The refusal therefore comes before anything is written.
    EXPECT_TRUE(QDir(outside()).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(users(QStringLiteral("anne/anne.csv"))));
}

TEST_F(UserArchiveTest, WhatTheArchiveLeavesOutAndWhatItDoesNotHoldAreNamed)
{
    makeAnne();
    // The name is built from raw bytes and the file is created with open() directly, without
    // QFile's name encoding. It is missing from LeftOut's list below.
    const QByteArray odd = QFile::encodeName(users(QStringLiteral("anne/html"))) + "/\xE9t\xE9.htm";
    const int fd = ::open(odd.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    const QString anne = users(QStringLiteral("anne"));
    // LeftOut names hidden files, a hidden folder as one name, and links, each relative to the
    // user folder.
    EXPECT_EQ(cZip::LeftOut(anne),
              QStringList({QStringLiteral(".cache"), QStringLiteral(".config"),
                           QStringLiteral("lien.csv"), QStringLiteral("html/.hidden.htm")}));

    ASSERT_EQ(ArchiveUser(app.users, QStringLiteral("anne")), ZipResult::Done);
    const QString zipPath = users(QStringLiteral("anne.zip"));
    // Just after a finished run, nothing is missing from the archive.
    EXPECT_EQ(cZip::NotArchived(anne, zipPath), QStringList());

    // A file changed or added after the run is not in the archive.
    write(QStringLiteral("anne/anne.csv"), crlf("version 4.3\nanne\nune ligne de plus\n"));
    write(QStringLiteral("anne/html/nouveau.htm"), "nouveau");
    // Both a changed file and a new one count as not archived.
    EXPECT_EQ(cZip::NotArchived(anne, zipPath),
              QStringList({QStringLiteral("anne.csv"), QStringLiteral("html/nouveau.htm")}));
    // Neither LeftOut nor NotArchived leaves anything in the users folder.
    EXPECT_EQ(leftovers(), QStringList({QStringLiteral("anne"), QStringLiteral("anne.zip")}));
}

TEST_F(UserArchiveTest, ARestoreNeedsTheSpaceItsArchiveClaims)
{
    makeAnne();
    ASSERT_EQ(ArchiveUser(app.users, QStringLiteral("anne")), ZipResult::Done);
    // cUnzip reports through app.errors and checks the archive set in ZipFile.
    cUnzip unzip(app.errors);
    unzip.ZipFile = users(QStringLiteral("anne.zip"));
    // The argument is the free space to compare against; with 1024 * 1024 the archive fits.
    EXPECT_NO_THROW(unzip.CheckSpace(1024 * 1024));
    try {
        // With 1000 it is refused with error 61, and the message gives the claim as 1 Mo and the
        // free space as 1.
        unzip.CheckSpace(1000);
        FAIL() << "an archive larger than the free space was accepted";
    } catch (const KeoError& error) {
        EXPECT_EQ(error.number(), 61);
        EXPECT_EQ(error.description(),
                  QStringLiteral("L'archive %1 demande 1 Mo, et il n'en reste que 1 de libres "
                                 "dans le dossier des utilisateurs.")
                      .arg(unzip.ZipFile));
    }
}

TEST_F(UserArchiveTest, ReplacingOrCancellingLeavesTheFormerArchiveAndNothingBeside)
{
    makeAnne();
    const QString zipPath = users(QStringLiteral("anne.zip"));
    ASSERT_EQ(ArchiveUser(app.users, QStringLiteral("anne")), ZipResult::Done);
    const QByteArray first = folder.read(QStringLiteral("Users/anne.zip"));
    // A file named like the partial archive of an interrupted run.
    write(QStringLiteral("anne.zip.en-cours.Zx81Qa"), "reste d'une archive interrompue");

    int seen = 0;
    const ZipFileEvent stopAtSecond = [&](const QString&, bool& cancel) { cancel = ++seen == 2; };
    // The fourth argument asks to replace the archive rather than update it. A cancelled replace
    // keeps the former archive byte for byte, and leftovers shows the stale partial file gone as
    // well.
    EXPECT_EQ(ArchiveUser(app.users, QStringLiteral("anne"), stopAtSecond, true),
              ZipResult::Cancelled);
    EXPECT_EQ(folder.read(QStringLiteral("Users/anne.zip")), first);
    EXPECT_EQ(leftovers(), QStringList({QStringLiteral("anne"), QStringLiteral("anne.zip")}));

    // Replacing drops the entries of files gone from the folder; updating keeps them.
    QFile::remove(users(QStringLiteral("anne/html/fragments.txt")));
    // No callback, replace mode: the entry of the file just removed is dropped.
    ASSERT_EQ(ArchiveUser(app.users, QStringLiteral("anne"), {}, true), ZipResult::Done);
    QStringList expected = anneFiles.keys();
    expected.removeAll(QStringLiteral("html/fragments.txt"));
    EXPECT_EQ(unzipList(zipPath), expected);
    EXPECT_EQ(leftovers(), QStringList({QStringLiteral("anne"), QStringLiteral("anne.zip")}));
}

TEST_F(UserArchiveTest, OpeningAUserUndoesHisInterruptedRestore)
{
    // A restore killed midway, told by its journal: the former folder set aside, the new one
    // restored in part, a staging folder.
    write(QStringLiteral(".anne.ancien/anne.csv"), crlf("version 4.3\nanne\n"));
    write(QStringLiteral(".anne.ancien/anne_Histo.csv"), crlf("version 4.3\nanne\n"));
    write(QStringLiteral(".anne.ancien/html/fragments.txt"), crlf("<Document>\nA\n</Document>\n"));
    write(QStringLiteral("anne/html/00000001.frg"), "en partie");
    write(QStringLiteral(".anne.restauration-q1W2e3/0"), "en partie");
    write(QStringLiteral(".anne.regeneration"), crlf(".anne.ancien\nexistant\n"));

    // Loading anne finds the journal, puts the set-aside folder back in place of the partial one,
    // and shows one message.
    ASSERT_TRUE(LoadUser(app.session, app.users, QStringLiteral("anne")));
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages().at(0).title, QStringLiteral("Régénération d'un utilisateur"));
    EXPECT_EQ(dialogs.messages().at(0).text,
              QStringLiteral("La régénération de anne a été interrompue avant sa fin : son "
                             "dossier précédent a été remis en place."));
    EXPECT_EQ(
        readTree(users(QStringLiteral("anne"))),
        Files({{QStringLiteral("anne.csv"), crlf("version 4.3\nanne\n")},
               {QStringLiteral("anne_Histo.csv"), crlf("version 4.3\nanne\n")},
               {QStringLiteral("html/fragments.txt"), crlf("<Document>\nA\n</Document>\n")}}));
    // The staging folder, the set-aside name and the journal are all gone.
    EXPECT_EQ(leftovers(), QStringList{QStringLiteral("anne")});

    // A new user whose restore was interrupted: the folder restored in part goes.
    app.session.CurrentUser.reset();
    dialogs.clear();
    write(QStringLiteral("zoe/html/00000001.frg"), "en partie");
    // zoe's journal names no folder set aside and marks the user as new.
    write(QStringLiteral(".zoe.regeneration"), crlf("\nnouveau\n"));
    // The only folder zoe had was the partial one, now removed, so loading fails.
    EXPECT_FALSE(LoadUser(app.session, app.users, QStringLiteral("zoe")));
    EXPECT_EQ(dialogs.messages().at(0).text,
              QStringLiteral("La régénération de zoe a été interrompue avant sa fin : elle a été "
                             "annulée."));
    EXPECT_EQ(leftovers(), QStringList{QStringLiteral("anne")});
}

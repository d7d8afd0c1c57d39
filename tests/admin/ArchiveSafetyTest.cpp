#include "AdminUsersFolder.h"
#include "FolderSnapshot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <zip.h>

using namespace keo::test;

namespace {

// Bytes that do not compress.
QByteArray noise(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    unsigned seed = 7;
    for (char& c : bytes) {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 16);
    }
    return bytes;
}

// The entry names of an archive, byte for byte as stored.
QList<QByteArray> rawNames(const QString& zipPath)
{
    QList<QByteArray> names;
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY, &code);
    if (!archive)
        return names;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i)
        names << QByteArray(zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW));
    zip_discard(archive);
    std::sort(names.begin(), names.end());
    return names;
}

class ArchiveSafety : public AdminUsersFolder
{
protected:
    ArchiveSafety() : AdminUsersFolder(QStringLiteral("adminops/users")) {}

    // keo-admin unable to write a file beyond `limit` bytes, as on a full disk.
    // The hidden entries of the users folder: what a run may leave behind.
    QStringList hiddenLeftovers() const
    {
        return QDir(folder.file("eleves"))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
            .filter(QRegularExpression(QStringLiteral("^\\.|\\.zip\\.")));
    }
};

} // namespace

TEST_F(ArchiveSafety, AReplacedArchiveStaysWholeWhenTheNewOneCannotBeWritten)
{
    ASSERT_EQ(admin({"archive", "anne", "--yes"}).status, 0);
    const QByteArray first = read("anne.zip");
    // What an archiving run killed midway leaves beside the archive.
    folder.write("eleves/anne.zip.en-cours", "partiel");
    folder.write("eleves/anne.zip.en-cours.k3Xq9Z", "partiel");

    folder.write("eleves/anne/html/grande.htm", noise(2 * 1024 * 1024));
    const AdminRun full = admin({"archive", "anne", "--yes"}, 1024 * 1024);
    EXPECT_EQ(full.status, 1) << full.err.toStdString();
    EXPECT_EQ(read("anne.zip"), first);
    EXPECT_EQ(hiddenLeftovers(), QStringList());

    const AdminRun replaced = admin({"archive", "anne", "--yes"});
    EXPECT_EQ(replaced.status, 0) << replaced.err.toStdString();
    EXPECT_TRUE(rawNames(folder.file("eleves/anne.zip")).contains("html/grande.htm"));
    EXPECT_EQ(hiddenLeftovers(), QStringList());
}

TEST_F(ArchiveSafety, ArchivingTakesEveryFileAndDeletesOnlyWhatItHolds)
{
    // A name that is not valid UTF-8, as copied from an old disk; a hidden file and a link,
    // which the archive leaves out on purpose.
    const QByteArray odd = QFile::encodeName(folder.file("eleves/anne/html")) + "/caf\xE9.htm";
    const int fd = ::open(odd.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "latin", 5), 5);
    ::close(fd);
    folder.write("eleves/anne/.brouillon", "caché");
    QFile::link(folder.file("eleves/anne/anne.csv"), folder.file("eleves/anne/lien.csv"));

    // Without --yes nothing is confirmed.
    const AdminRun kept = admin({"archive", "anne", "--delete"});
    EXPECT_EQ(kept.status, 1);
    EXPECT_TRUE(exists("anne/anne.csv"));

    const AdminRun run = admin({"archive", "anne", "--delete", "--yes"});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(
        "[Archivage(s) d'utilisateur(s)] Ces fichiers du dossier de anne ne seront pas archivés "
        "(fichiers cachés, liens ou fichiers spéciaux) :\n.brouillon\nlien.csv\n\nIls seront "
        "supprimés avec le dossier. Vous confirmez la suppression ?\n"))
        << run.err.toStdString();
    EXPECT_TRUE(rawNames(folder.file("eleves/anne.zip")).contains("html/caf\xE9.htm"));
    EXPECT_EQ(rawNames(folder.file("eleves/anne.zip")).size(), 12);
    EXPECT_FALSE(QFileInfo::exists(folder.file("eleves/anne")));
    EXPECT_FALSE(read("Users.txt").contains("anne\r\n"));

    // Restored, the file gets back its name byte for byte.
    const AdminRun restored = admin({"restore", folder.file("eleves/anne.zip")});
    EXPECT_EQ(restored.status, 0) << restored.err.toStdString();
    EXPECT_EQ(::access(odd.constData(), F_OK), 0);
    EXPECT_TRUE(exists("anne/html/060102_101010.img/B.gif"));
}

TEST_F(ArchiveSafety, AnInterruptedRestoreIsUndoneAtTheNextRestore)
{
    ASSERT_EQ(admin({"archive", "anne", "--yes"}).status, 0);
    const QMap<QString, QByteArray> anne = snapshotFolder(folder.file("eleves/anne"));
    // What restores killed midway leave: the user's folder set aside, an empty folder in its
    // place, the extraction's staging folders.
    ASSERT_TRUE(QDir().rename(folder.file("eleves/anne"), folder.file("eleves/.anne.ancien")));
    QDir().mkpath(folder.file("eleves/anne/html"));
    QDir().mkpath(folder.file("eleves/.anne.ancien1/html"));
    folder.write("eleves/.anne.restauration-Ab12Cd/3", noise(1000));

    // Another archive is refused before anything is written: the former folder is back.
    folder.write("eleves/vide.zip", QByteArray());
    QFile::rename(folder.file("eleves/anne.zip"), folder.file("eleves/sauve.zip"));
    QFile::rename(folder.file("eleves/vide.zip"), folder.file("eleves/anne.zip"));
    const AdminRun refused = admin({"restore", folder.file("eleves/anne.zip"), "--yes"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.err.startsWith(
        "[Régénération d'un utilisateur] La régénération de anne a été interrompue avant sa "
        "fin : son dossier précédent a été remis en place.\n"))
        << refused.err.toStdString();
    EXPECT_EQ(snapshotFolder(folder.file("eleves/anne")), anne);
    EXPECT_EQ(hiddenLeftovers(), QStringList());

    // A restore stopped after its journal was written, the folder set aside.
    QFile::remove(folder.file("eleves/anne.zip"));
    QFile::rename(folder.file("eleves/sauve.zip"), folder.file("eleves/anne.zip"));
    ASSERT_TRUE(QDir().rename(folder.file("eleves/anne"), folder.file("eleves/.anne.ancien")));
    QDir().mkpath(folder.file("eleves/anne/html"));
    folder.write("eleves/.anne.regeneration", ".anne.ancien\r\nexistant\r\n");
    const AdminRun restored = admin({"restore", folder.file("eleves/anne.zip"), "--yes"});
    EXPECT_EQ(restored.status, 0) << restored.err.toStdString();
    EXPECT_EQ(restored.out, "anne\n");
    EXPECT_EQ(snapshotFolder(folder.file("eleves/anne")), anne);
    EXPECT_EQ(hiddenLeftovers(), QStringList());
}

TEST_F(ArchiveSafety, AnArchiveThatCannotFitIsRefusedWithoutWritingAnything)
{
    // Six entries of a few bytes that claim about 4 GB each once expanded: more than 20 GB.
    const QString zipPath = folder.file("eleves/geant.zip");
    {
        int code = 0;
        zip_t* archive = zip_open(QFile::encodeName(zipPath).constData(), ZIP_CREATE, &code);
        ASSERT_NE(archive, nullptr);
        static const char kText[] = "presque rien";
        for (int i = 0; i < 6; ++i) {
            zip_source_t* source = zip_source_buffer(archive, kText, sizeof kText - 1, 0);
            ASSERT_GE(zip_file_add(archive, QByteArray("f" + QByteArray::number(i)).constData(),
                                   source, 0),
                      0);
        }
        ASSERT_EQ(zip_close(archive), 0);
    }
    QFile file(zipPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    const auto patch = [&bytes](const QByteArray& signature, int offset) {
        for (qsizetype at = bytes.indexOf(signature); at >= 0;
             at = bytes.indexOf(signature, at + 4)) {
            bytes[at + offset] = '\x00';
            bytes[at + offset + 1] = '\x00';
            bytes[at + offset + 2] = '\x00';
            bytes[at + offset + 3] = '\xF0';
        }
    };
    patch(QByteArray("PK\x03\x04", 4), 22);
    patch(QByteArray("PK\x01\x02", 4), 24);
    folder.write("eleves/geant.zip", bytes);

    const QMap<QString, QByteArray> before = snapshotFolder(folder.file("eleves"));
    const AdminRun run = admin({"restore", zipPath, "--yes"});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains("61")) << run.err.toStdString();
    EXPECT_EQ(snapshotFolder(folder.file("eleves")), before);
}

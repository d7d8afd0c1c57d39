/*
 * Checks the KEO.ini that the build places in its program folder against the file the admin tool
 * writes when a program folder has none. It also checks how a folder copied from the build reads
 * its settings. The helpers run the admin program on temporary folders through runAdmin and
 * compare the bytes. The file written at first start is the reference the other two tests measure
 * against.
 */
#include "AdminRun.h"
#include "TempProgramFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>

using namespace keo::test;

namespace {

// A path fixed at compile time by the build. The delivered-file test reads from it, and
// copyDelivered copies from it.
const QString kBuiltFolder = QStringLiteral(KEO_BUILT_PROGRAM_DIR);

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file yields an empty array, which the callers' isEmpty assertions
    // turn into a failure.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What KEO's start-up writes in a program folder that has no KEO.ini.
QByteArray writtenAtFirstStart(const TempProgramFolder& folder)
{
    // Running "config" on a folder without KEO.ini makes the tool write the file as the main
    // program does at first start. A non-zero status is reported with its stderr, but the file is
    // still read and returned.
    const AdminRun run = runAdmin({"config", "--app-folder", folder.path()});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    return folder.read("KEO.ini");
}

// The build's program folder as a school receives it, the programs aside.
void copyDelivered(const QString& to)
{
    const QDir from(kBuiltFolder);
    QDirIterator it(kBuiltFolder, QDir::AllEntries | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = from.relativeFilePath(path);
        // The two executables are matched by their path relative to the build folder, so they are
        // skipped while every other entry is copied.
        if (relative == QLatin1String("keo") || relative == QLatin1String("keo-admin"))
            continue;
        // The iterator yields a folder before its contents, so mkpath has run before any
        // QFile::copy into that folder.
        if (it.fileInfo().isDir())
            QDir().mkpath(to + u'/' + relative);
        else
            QFile::copy(path, to + u'/' + relative);
    }
}

} // namespace

TEST(AdminNewConfig, WritesWhatKeoWritesWhenItFindsNoFileAndKeepsAnExistingOne)
{
    TempProgramFolder folder(TempProgramFolder::WithDeliveredFiles);
    const QByteArray atFirstStart = writtenAtFirstStart(folder);
    ASSERT_FALSE(atFirstStart.isEmpty());
    // Removing the file gives new-config a folder without KEO.ini, the same state the first start
    // saw.
    ASSERT_TRUE(QFile::remove(folder.file("KEO.ini")));

    const AdminRun run = runAdmin({"new-config", "--app-folder", folder.path()});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, QString());
    EXPECT_EQ(run.err, QString());
    EXPECT_EQ(folder.read("KEO.ini"), atFirstStart);

    // An edited file must survive a second new-config, because the command writes only when no
    // file exists.
    const QByteArray changed = crlf("[PASSWORD]\nCODE=\n[STARTING_URL]\nURL=http://ecole.fr/\n");
    folder.write("KEO.ini", changed);
    EXPECT_EQ(runAdmin({"new-config", "--app-folder", folder.path()}).status, 0);
    EXPECT_EQ(folder.read("KEO.ini"), changed);
}

TEST(AdminNewConfig, TheBuildDeliversTheFileKeoWritesForItsProgramFolder)
{
    const QByteArray delivered = readFile(kBuiltFolder + QStringLiteral("/KEO.ini"));
    ASSERT_FALSE(delivered.isEmpty());

    // The file names the program folder it was written for.
    TempProgramFolder elsewhere(TempProgramFolder::WithDeliveredFiles);
    QByteArray expected = writtenAtFirstStart(elsewhere);
    // The first-start file records the folder it was written for. Swapping the temporary path for
    // the build path lets a single byte comparison cover everything else.
    expected.replace(elsewhere.path().toUtf8(), kBuiltFolder.toUtf8());
    EXPECT_EQ(delivered, expected);
}

TEST(AdminNewConfig, AFreshProgramFolderFromTheBuildStartsWithoutABox)
{
    TempProgramFolder folder;
    copyDelivered(folder.path());
    ASSERT_TRUE(folder.exists("KEO.ini"));

    const AdminRun run = runAdmin({"config", "--app-folder", folder.path()});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, QString());
    // Each output line is one setting. The lookup below matches whole lines, so a value must match
    // exactly.
    const QStringList settings = run.out.split(u'\n', Qt::SkipEmptyParts);
    for (const QString& line :
         {QStringLiteral("UsersFolder=") + kBuiltFolder + QStringLiteral("/Users"),
          // The file names no mode for it: the program folder's own.
          QStringLiteral("PubFolder=") + folder.path(), QStringLiteral("StartingURL="),
          QStringLiteral("AutoArchive=false"), QStringLiteral("AdminCode=(vide)"),
          QStringLiteral("TraceModeDefault=Intermédiaire")})
        EXPECT_TRUE(settings.contains(line)) << line.toStdString() << '\n' << run.out.toStdString();
}

/*
 * Checks that PageSnapshot::removeLeftovers deletes only the save folders whose name carries the
 * id of a process that has ended, and that it returns how many it removed.
 */
#include "platform/web/PageSnapshot.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace keo::test {
namespace {

// Gives each folder a nested page_files folder holding a 1000-byte file, so a removal must delete
// non-empty contents.
void makeFolder(const QString& path)
{
    QDir().mkpath(path + QStringLiteral("/page_files"));
    QFile file(path + QStringLiteral("/page_files/grande.css"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(1000, ' '));
}

TEST(PageSnapshotTest, TheSavesOfAKeoThatNoLongerRunsAreRemovedAndNothingElse)
{
    QTemporaryDir temp;
    QProcess ended;
    // The id is read while the short-lived process is alive and used once it has finished, giving
    // the id of an ended process.
    ended.start(QStringLiteral("/bin/true"), {});
    ASSERT_TRUE(ended.waitForStarted());
    const QString dead = QString::number(ended.processId());
    ASSERT_TRUE(ended.waitForFinished());
    const QString self = QString::number(QCoreApplication::applicationPid());
    // Kept: this test's own process id, id 1, a name without the keo-copie prefix, and a keo-copie
    // name whose middle part is not a number.
    const QStringList kept{"keo-copie-" + self + "-AbCdEf", "keo-copie-1-GhIjKl",
                           "keo-tests-e2e-MnOpQr", "keo-copie-pasunnumero-StUvWx"};
    const QString removed = "keo-copie-" + dead + "-YzAbCd";
    for (const QString& name : kept + QStringList{removed})
        makeFolder(temp.filePath(name));

    // Exactly one folder, the one named with the ended process's id, must be counted.
    EXPECT_EQ(PageSnapshot::removeLeftovers(temp.path()), 1);
    EXPECT_FALSE(QFileInfo::exists(temp.filePath(removed)));
    for (const QString& name : kept)
        EXPECT_TRUE(QFileInfo::exists(temp.filePath(name + "/page_files/grande.css")))
            << qPrintable(name);
}

} // namespace
} // namespace keo::test

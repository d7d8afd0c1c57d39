/*
 * Tests DiskReserve, which lets a write to a folder through only if the free space minus the bytes
 * written stays at or above the reserve given in MiB. The free-space function is injected, so the
 * first test feeds set values and checks the folder asked about is the one given. The second test
 * reads the real free space for a folder not yet created.
 */
#include "core/base/DiskReserve.h"

#include <QStorageInfo>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

using namespace keo;

namespace {

constexpr qint64 kMiB = 1024 * 1024;

TEST(DiskReserve, WhatIsWrittenMustLeaveTheReserveFree)
{
    struct Cas
    {
        qint64 reserveMiB, freeBytes, written;
        bool allowed;
    };
    // 2048 MiB free less 1024 MiB written leaves exactly the 1024 MiB reserve and passes, while
    // one byte more is refused. A negative size passes, and -1, a free space that cannot be read,
    // lets the write through.
    const std::vector<Cas> cases = {
        {1024, 2048 * kMiB, 0, true},
        {1024, 2048 * kMiB, 1024 * kMiB, true},
        {1024, 2048 * kMiB, 1024 * kMiB + 1, false},
        {1024, 1024 * kMiB - 1, 0, false},
        {1, 5 * kMiB, -10 * kMiB, true},
        // A disk whose free space cannot be read.
        {1024, -1, 1024 * kMiB, true},
    };
    for (const Cas& c : cases) {
        QString asked;
        const DiskReserve reserve(c.reserveMiB, [&](const QString& folder) {
            asked = folder;
            return c.freeBytes;
        });
        EXPECT_EQ(reserve.allows(QStringLiteral("/eleves/anne"), c.written), c.allowed)
            << c.reserveMiB << " " << c.freeBytes << " " << c.written;
        EXPECT_EQ(asked, QStringLiteral("/eleves/anne"));
    }
}

TEST(DiskReserve, TheFreeSpaceOfAFolderNotMadeYetIsThatOfItsDisk)
{
    QTemporaryDir users;
    const qint64 free = QStorageInfo(users.path()).bytesAvailable();
    // The folder does not exist, yet the reading must be that of the disk under the temporary
    // folder.
    const qint64 read = DiskReserve::systemFreeSpace(users.filePath("anne/telechargements"));
    // Other programs write meanwhile: the same disk, give or take.
    EXPECT_GT(read, 0);
    EXPECT_LT(std::abs(read - free), 256 * kMiB);
}

} // namespace

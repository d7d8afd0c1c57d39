#pragma once

#include "AdminRun.h"
#include "TempProgramFolder.h"

#include <gtest/gtest.h>

namespace keo::test {

// keo-admin on a program folder with the delivered files and a KEO.ini without start-up code,
// and the users folder "eleves" copied from a fixture of tests/data.
class AdminUsersFolder : public ::testing::Test
{
protected:
    explicit AdminUsersFolder(const QString& fixture)
    {
        folder.write("KEO.ini", crlf("[PASSWORD]\nCODE=\n"));
        copyTree(QStringLiteral(KEO_TEST_DATA_DIR "/") + fixture, folder.file("eleves"));
    }

    AdminRun admin(QStringList arguments, qint64 fileSizeLimit = -1) const
    {
        arguments << "--app-folder" << folder.path() << "--users-folder" << folder.file("eleves");
        return runAdmin(arguments, QByteArray(), fileSizeLimit);
    }
    QByteArray read(const QString& relative) const { return folder.read("eleves/" + relative); }
    bool exists(const QString& relative) const { return folder.exists("eleves/" + relative); }

    TempProgramFolder folder{TempProgramFolder::WithDeliveredFiles};
};

} // namespace keo::test

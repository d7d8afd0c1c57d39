#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace keo::test {

// One run of a command-line tool (zip, unzip) that archives are checked against.
struct ToolRun
{
    int status = -1;
    QByteArray out;
};

ToolRun runTool(const QString& program, const QStringList& arguments);

// The names the unzip command lists in an archive, sorted; a failing unzip fails the test.
QStringList unzipList(const QString& zipPath);

} // namespace keo::test

/*
 * Runs the command-line archive tools and reads their standard output, waiting up to one minute; a
 * tool that crashes reports status -1 instead of its exit code.
 */
#include "ZipTools.h"

#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace keo::test {

ToolRun runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput()};
}

QStringList unzipList(const QString& zipPath)
{
    const ToolRun run = runTool(QStringLiteral("unzip"), {QStringLiteral("-l"), zipPath});
    EXPECT_EQ(run.status, 0) << run.out.constData();
    // Matches a listing row with length, date and time before the name, and keeps the name, spaces
    // included, as the only capture.
    static const QRegularExpression line(QStringLiteral("^\\s*\\d+\\s+\\S+\\s+\\S+\\s+(.+)$"));
    QStringList names;
    bool inside = false;
    for (const QString& text : QString::fromUtf8(run.out).split(u'\n')) {
        // The dashed rules frame the entries: the first opens the listing, and the second ends it
        // before the totals line, which the pattern would otherwise also match.
        if (text.startsWith(QLatin1String("---"))) {
            if (inside)
                break;
            inside = true;
            continue;
        }
        const QRegularExpressionMatch match = line.match(text);
        if (inside && match.hasMatch())
            names.append(match.captured(1));
    }
    names.sort();
    return names;
}

} // namespace keo::test

#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace keo::test {

// One run of the real keo-admin program.
struct AdminRun
{
    int status = -1;
    QString out;
    QString err;
};

inline AdminRun runAdmin(const QStringList& arguments, const QByteArray& input = QByteArray())
{
    QProcess process;
    process.start(QStringLiteral(KEO_ADMIN_PROGRAM), arguments);
    process.waitForStarted();
    if (!input.isEmpty())
        process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(60000);
    AdminRun run;
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace keo::test

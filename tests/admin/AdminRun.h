#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <ostream>
#include <sys/resource.h>

// Readable texts in the failures of the tests.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace keo::test {

// One run of the real keo-admin program.
struct AdminRun
{
    int status = -1;
    QString out;
    QString err;
};

// `fileSizeLimit`, when set, is the largest file the run may write (RLIMIT_FSIZE): a write
// past it fails as on a full disk.
inline AdminRun runAdmin(const QStringList& arguments, const QByteArray& input = QByteArray(),
                         qint64 fileSizeLimit = -1)
{
    QProcess process;
    if (fileSizeLimit >= 0) {
        process.setChildProcessModifier([fileSizeLimit] {
            const rlimit limit{static_cast<rlim_t>(fileSizeLimit),
                               static_cast<rlim_t>(fileSizeLimit)};
            setrlimit(RLIMIT_FSIZE, &limit);
        });
    }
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

/*
 * Checks the crash log written when a child program dies. For each fatal signal and for an
 * uncaught exception, CrashingProgram runs a child that crashes in the named way, and the test
 * reads KEO_ERR.LOG from the child's folder. The log must hold only CRLF lines: a dated cause, the
 * call-stack header, the child's procedure label, a native-stack header, frames and a closing
 * marker. The second test shows a crash appends to an existing log instead of replacing it.
 */
#include "core/base/CrashLog.h"

#include "CrashingProgram.h"
#include "TestProgram.h"
#include "core/base/Windows1252.h"

#include <QRegularExpression>
#include <csignal>
#include <gtest/gtest.h>

using namespace keo;
using namespace keo::test;

namespace {

TEST(CrashLog, AFatalSignalOrAnUncaughtExceptionLeavesTheRingAndTheNativeStackInTheLog)
{
    struct Case
    {
        const char* how;
        int signal;
        const char* cause;
    };
    // An uncaught exception is expected to end the child with SIGABRT as well, its message carried
    // in the cause line.
    const Case cases[] = {
        {"SIGSEGV", SIGSEGV,
         "Arrêt inattendu de KEO : signal 11 (SIGSEGV, accès mémoire invalide)"},
        {"SIGABRT", SIGABRT,
         "Arrêt inattendu de KEO : signal 6 (SIGABRT, arrêt demandé par le programme)"},
        {"SIGBUS", SIGBUS, "Arrêt inattendu de KEO : signal 7 (SIGBUS, erreur de bus)"},
        {"SIGFPE", SIGFPE, "Arrêt inattendu de KEO : signal 8 (SIGFPE, erreur de calcul)"},
        {"SIGILL", SIGILL, "Arrêt inattendu de KEO : signal 4 (SIGILL, instruction illégale)"},
        {"exception", SIGABRT,
         "Arrêt inattendu de KEO : exception non traitée : fichier introuvable : essai"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        CrashingProgram program;
        const CrashRun run = program.crash(QString::fromLatin1(c.how));
        EXPECT_TRUE(run.crashed);
        EXPECT_EQ(run.signal, c.signal);

        const QByteArray log = program.folder.read(QStringLiteral("KEO_ERR.LOG"));
        ASSERT_TRUE(log.endsWith("\r\n")) << log.toStdString();
        // Every line ends in CRLF: once the CRLFs are removed, no bare LF may remain.
        EXPECT_FALSE(QByteArray(log).replace("\r\n", "").contains('\n'));
        // The final CRLF is chopped so split gives no empty last element; the bytes are decoded as
        // Windows-1252.
        const QStringList lines = decodeWindows1252(log.chopped(2)).split(QStringLiteral("\r\n"));
        ASSERT_GE(lines.size(), 6);
        // The date and time padded as the uniform handler pads them, then the cause.
        EXPECT_TRUE(
            QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d {9}") +
                               QRegularExpression::escape(QString::fromUtf8(c.cause)) + u'$')
                .match(lines.at(0))
                .hasMatch())
            << lines.at(0).toStdString();
        EXPECT_EQ(lines.at(1),
                  QStringLiteral("==================Pile des appels================="));
        EXPECT_EQ(lines.at(2),
                  QStringLiteral("CrashChild.dieBy(%1)").arg(QString::fromLatin1(c.how)));
        const qsizetype native =
            lines.indexOf(QStringLiteral("==================Pile native====================="));
        ASSERT_GT(native, 2);
        EXPECT_LE(native - 2, 9);
        // Frames run from native + 1 to the line before the closing marker, size - 2, hence the
        // count size - native - 2.
        const QStringList frames = lines.mid(native + 1, lines.size() - native - 2);
        EXPECT_GE(frames.size(), 3);
        // At least one frame must name the child executable, so the native stack comes from the
        // crashed child itself.
        EXPECT_FALSE(frames.filter(QStringLiteral("keo-crash-child(")).isEmpty())
            << frames.join(u'\n').toStdString();
        EXPECT_EQ(lines.last(), QStringLiteral("+++ ARRET INATTENDU +++"));
    }
}

TEST(CrashLog, TheLogKeepsWhatItHeld)
{
    CrashingProgram program;
    program.folder.write(QStringLiteral("KEO_ERR.LOG"), "ancien rapport\r\n");
    program.crash(QStringLiteral("SIGSEGV"));
    EXPECT_TRUE(
        program.folder.read(QStringLiteral("KEO_ERR.LOG")).startsWith("ancien rapport\r\n"));
}

} // namespace

// Reading long inputs: a search-engine definitions file of 100 000 lines, a history file of
// 100 000 lines, and addresses made of long runs of character codes. One result line each.

#include "HistoryBenchSupport.h"
#include "core/history/Analyse_URL.h"
#include "core/history/EngineDefinitions.h"
#include "core/history/Histo.h"
#include "core/history/QueryText.h"
#include "core/shell/ProgramServices.h"

#include <QFile>
#include <cstdio>

using namespace keo;
using namespace keo::bench;

namespace {

constexpr int kLines = 100000;

// One line of a file of kLines lines read in `elapsed` seconds; `read` when all were had.
void reportLinesRead(const QString& what, bool read, double elapsed)
{
    // A line passes only when every line was read and the time is under one second; otherwise the
    // value is marked as missing.
    constexpr double kTarget = 1.0;
    report(what,
           QStringLiteral("%1 lines%2, %3 s")
               .arg(kLines)
               .arg(read ? QString() : QStringLiteral(" (missing!)"))
               .arg(elapsed, 0, 'f', 2),
           QStringLiteral("< %1 s").arg(kTarget), read && elapsed < kTarget);
}

bool engineDefinitions(BenchProgram& program)
{
    QByteArray text;
    // Each definition carries index-based values, so all kLines lines are distinct.
    for (int i = 0; i < kLines; ++i)
        text += "[RECHERCHE SIMPLE]\tM" + QByteArray::number(i) + "\th" + QByteArray::number(i) +
                "\t/search\t\tq=\tstart=\r\n";
    ProgramServices& app = program.app();
    // The large file goes into the Moteurs folder and the whole folder is read, so other
    // definitions there also count; that is why the check below uses >=.
    writeFile(app.program.file(QStringLiteral("Moteurs/Moteur_grand.txt")), text);
    const double elapsed = seconds(
        [&] { app.engines.ReadMoteurs(app.errors, app.program.file(QStringLiteral("Moteurs"))); });
    // The file is removed after the read, so later runs find the folder as it was.
    QFile::remove(app.program.file(QStringLiteral("Moteurs/Moteur_grand.txt")));
    const bool read = app.engines.definitions().RechercheSimple.size() >= kLines;
    reportLinesRead(QStringLiteral("engine definitions read"), read, elapsed);
    return read;
}

bool historyFile(BenchProgram& program)
{
    // Two header lines come before the kLines records, which are numbered from 1 to kLines.
    QByteArray content = "version 4.3\r\nanne\r\n";
    for (int i = 1; i <= kLines; ++i) {
        content += "\"" + QByteArray::number(i) + "\",\"S\",\"fr.wikipedia.org\",\"/wiki/Page_" +
                   QByteArray::number(i) +
                   "\",\"vers cadre : - \",\"https://fr.wikipedia.org/wiki/Page_" +
                   QByteArray::number(i) + "\",\"05/03/2026\",\"09:07:03\",\"\"\r\n";
    }
    ProgramServices& app = program.app();
    const QString path = app.program.file(QStringLiteral("anne_Histo.csv"));
    writeFile(path, content);
    Histo histo(app.errors, app.dialogs, app.program.path());
    const double elapsed = seconds([&] { histo.ReadFromFile(path); });
    // The count must equal kLines exactly, so one record per data line is expected.
    const bool read = histo.Count() == kLines;
    reportLinesRead(QStringLiteral("history file read"), read, elapsed);
    return read;
}

bool queryCodes()
{
    constexpr int kCodes = 10000;
    // There are three inputs of kCodes repeats each: a percent escape, a bare percent sign with no
    // digits, and a pair of escapes. Their lengths are 30000, 10000 and 60000 characters.
    const QStringList addresses{QStringLiteral("%25").repeated(kCodes),
                                QStringLiteral("%").repeated(kCodes),
                                QStringLiteral("%C3%A9").repeated(kCodes)};
    // The decoded lengths are summed so the result is used, and the check requires that total to
    // be above zero.
    qsizetype decoded = 0;
    const double elapsed = seconds([&] {
        for (const QString& address : addresses)
            decoded += ConvChaine(address).size();
    });
    constexpr double kTarget = 0.2;
    report(QStringLiteral("query decoding"),
           QStringLiteral("%1 addresses of %2 codes, %3 s")
               .arg(addresses.size())
               .arg(kCodes)
               .arg(elapsed, 0, 'f', 3),
           QStringLiteral("< %1 s").arg(kTarget), decoded > 0 && elapsed < kTarget);
    return decoded > 0;
}

int run()
{
    BenchProgram program;
    // Bitwise & is used instead of && so that all three measures run and report even when an
    // earlier one fails.
    const bool done = engineDefinitions(program) & historyFile(program) & queryCodes();
    return done ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    return runBenchmark(argc, argv, run);
}

/*
 * Checks that frame names holding commas, spaces and an address-like text reach the trace and
 * history files with every field still in its own place. Line comparison uses linesWithoutStamps,
 * which swaps each quoted date/time pair for "D","T" and each copy file name for "C", so whole
 * written lines can be compared literally. The test then checks the DNav and Titre trace lines,
 * the two frames' history lines in either order, the nine-field count of each "S" line, and that
 * the fake host never becomes a visited site.
 */
#include "NavigationFixture.h"
#include "core/base/ItemReader.h"
#include "core/base/TextFile.h"
#include "core/capture/TraceEvent.h"
#include "core/users/User.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace keo::test {
namespace {

const QString kSite = QStringLiteral("http://hostile.test/");

using HostileTextsTest = NavigationFixture;

// The lines of a file as written, their dates, times and copy names standing as D, T and C.
QStringList linesWithoutStamps(const QString& path)
{
    // Matches a quoted date and time pair such as "01/02/2003","04:05:06", which becomes "D","T".
    static const QRegularExpression stamps(
        QStringLiteral("\"\\d\\d/\\d\\d/\\d{4}\",\"\\d\\d:\\d\\d:\\d\\d\""));
    // Matches a quoted name such as "123456_654321.1.htm", which becomes "C".
    static const QRegularExpression copies(QStringLiteral("\"\\d{6}_\\d{6}[-.\\d]*\\.htm\""));
    // The files use CRLF line ends. If a file ends with one, the last element is empty.
    QStringList lines = textfile::read(path).split(QStringLiteral("\r\n"));
    for (QString& line : lines)
        line.replace(stamps, QStringLiteral("\"D\",\"T\""))
            .replace(copies, QStringLiteral("\"C\""));
    return lines;
}

TEST_F(HostileTextsTest, FramesNamedWithSeparatorsAndLineEndsKeepEachFieldInItsPlace)
{
    ouvreFenetre(kSite + "cadres-nommes.html");
    // Waits for at least three DNav lines, enough for both frame navigations checked below.
    ASSERT_TRUE(attends([&] { return trace(TraceCode::DNav).size() >= 3; }))
        << testing::PrintToString(trace());
    ASSERT_TRUE(attends([&] { return !trace(TraceCode::Titre).empty(); }));

    const User& anne = *app.session.CurrentUser;
    const QStringList traceLines = linesWithoutStamps(anne.FileTraceName());
    for (const char* line :
         {"\"D\",\"T\",10,\"DNav\",1,\"origine : inconnue\",\"vers cadre : a,http://faux.test/ "
          "b\",\"http://hostile.test/cadre-a.html\"",
          "\"D\",\"T\",10,\"DNav\",1,\"origine : inconnue\",\"vers cadre : x y,z\","
          "\"http://hostile.test/cadre-b.html\"",
          "\"D\",\"T\",20,\"Titre\",1,\"Hostile - cadres nommés\""})
        EXPECT_TRUE(traceLines.contains(QString::fromUtf8(line)))
            << line << "\n"
            << qPrintable(traceLines.join(u'\n'));

    const QStringList histoLines = linesWithoutStamps(anne.FileHistoName());
    for (const char* line :
         {"\"3\",\"S\",\"hostile.test\",\"/cadre-a.html\",\"vers cadre : a,http://faux.test/ b\","
          "\"http://hostile.test/cadre-a.html\",\"D\",\"T\",\"C\"",
          "\"4\",\"S\",\"hostile.test\",\"/cadre-b.html\",\"vers cadre : x y,z\","
          "\"http://hostile.test/cadre-b.html\",\"D\",\"T\",\"C\""}) {
        // The two frames report in either order.
        QString either = QString::fromUtf8(line);
        // Swaps the leading quoted "3" and "4" when the line is not found as written.
        if (!histoLines.contains(either))
            either.replace(0, 3,
                           either.startsWith(u"\"3\"") ? QStringLiteral("\"4\"")
                                                       : QStringLiteral("\"3\""));
        EXPECT_TRUE(histoLines.contains(either)) << line << "\n"
                                                 << qPrintable(histoLines.join(u'\n'));
    }
    // Every history line keeps its nine fields; no site the pupil never visited.
    for (const QString& line : histoLines.mid(2, histoLines.size() - 3))
        if (line.section(u',', 1, 1) == QStringLiteral("\"S\""))
            EXPECT_EQ(ItemReader::itemsOfLine(line).size(), 9) << qPrintable(line);
    // faux.test appears only inside a frame name and never as a host field.
    EXPECT_FALSE(histoLines.join(u'\n').contains(QStringLiteral("\"faux.test\"")));
}

} // namespace
} // namespace keo::test

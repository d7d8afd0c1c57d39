/*
 * Tests TraceEvent from the code-to-name table through to its file line. The table runs from code
 * to name, contents split into navigation and mouse parts, and contents are built from page frames
 * and tags. They also check filtering by trace mode, writing an event as one line of quoted,
 * comma-separated items, and reading such lines back through ItemReader. The local helper stamps
 * every event with one fixed date and time, so expected lines can be written out literally. Tests
 * that write use the TestProgram fixture, so a reported error shows up as a scripted dialog
 * message and an entry in KEO_ERR.LOG.
 */
#include "core/capture/TraceEvent.h"

#include "TestProgram.h"
#include "core/base/ItemReader.h"
#include "core/base/TextFile.h"

#include <gtest/gtest.h>

using namespace keo;

namespace keo {
// gtest finds PrintTo by argument-dependent lookup, so it must sit in the namespace of TraceEvent
// to print failing events readably.
static void PrintTo(const TraceEvent& e, std::ostream* os)
{
    *os << '[' << e.Jour.toStdString() << ' ' << e.Heure.toStdString() << ' ' << e.CodeAction << ' '
        << e.NumFen << ' ' << e.Contenu.toStdString() << ']';
}
} // namespace keo
using keo::test::TestProgram;

namespace {

// The date "05/03/2026" and time "09:07:03" are fixed, so every expected line in the tests below
// starts with the same two quoted items.
TraceEvent event(int code, qint16 window, const QString& content)
{
    TraceEvent e;
    e.Jour = QStringLiteral("05/03/2026");
    e.Heure = QStringLiteral("09:07:03");
    e.CodeAction = code;
    e.NumFen = window;
    e.Contenu = content;
    return e;
}

// Mixing TestProgram into the gtest fixture lets TEST_F bodies reach app, dialogs, folder and
// clock directly.
class TraceEventTest : public ::testing::Test, public TestProgram
{
};

} // namespace

TEST(TraceEventNames, EachCodeHasItsNameAndOthersNone)
{
    // The last four pairs are outside the table: 0, the gap at 7, 99 and a negative code must all
    // give an empty name.
    const std::pair<int, const char*> names[] = {{1, "OSess"},      {2, "FSess"},
                                                 {3, "ONavig"},     {4, "FNavig"},
                                                 {5, "ONotes"},     {6, "FNotes"},
                                                 {10, "DNav"},      {11, "DCharg"},
                                                 {12, "FCharg"},    {13, "FNav"},
                                                 {14, "PostTrace"}, {20, "Titre"},
                                                 {30, "OFen"},      {31, "NouvLiaison"},
                                                 {32, "FFen"},      {40, "MOver"},
                                                 {41, "MDown"},     {0, ""},
                                                 {7, ""},           {99, ""},
                                                 {-1, ""}};
    for (const auto& [code, name] : names)
        EXPECT_EQ(TraceEvent::evtString(code), QString::fromLatin1(name)) << code;
}

TEST(TraceEventViews, NavigationAndMouseContentsSplitAtTheirFirstSeparators)
{
    const QString nav = QStringLiteral("origine : page courante;vers cadre : - ;"
                                       "https://ex.fr/a;b?c=1;d");
    EXPECT_EQ(TraceEvent::OrigineDNav(nav), QStringLiteral("origine : page courante"));
    EXPECT_EQ(TraceEvent::CadreDNav(nav), QStringLiteral("vers cadre : - "));
    EXPECT_EQ(TraceEvent::URLDNav(nav), QStringLiteral("https://ex.fr/a;b?c=1;d"));
    EXPECT_TRUE(TraceEvent::hasNavigationParts(nav));

    // Two leading separators still split: origin and frame read as empty and the address is what
    // follows.
    const QString post = QStringLiteral(";;https://ex.fr/");
    EXPECT_EQ(TraceEvent::OrigineDNav(post), QString());
    EXPECT_EQ(TraceEvent::CadreDNav(post), QString());
    EXPECT_EQ(TraceEvent::URLDNav(post), QStringLiteral("https://ex.fr/"));

    // Zero or one separator is not enough; two are needed for a navigation to have its three
    // parts.
    for (const char* malformed : {"", "https://ex.fr/", "origine;https://ex.fr/"})
        EXPECT_FALSE(TraceEvent::hasNavigationParts(QString::fromLatin1(malformed))) << malformed;

    // A mouse content splits only at its first ';', giving the tag with its trailing space and the
    // whole address.
    const QString mouse = QStringLiteral("2 A ;https://ex.fr/x;y");
    EXPECT_EQ(TraceEvent::TagMevt(mouse), QStringLiteral("2 A "));
    EXPECT_EQ(TraceEvent::URLMevt(mouse), QStringLiteral("https://ex.fr/x;y"));
}

TEST(TraceEventContents, APagesFrameAndTagNamesNeverMoveTheAddress)
{
    struct Case
    {
        QString frame;
        QString address;
        QString content;
    };
    // navigationContent turns each ';' of the frame into ',' and each CR LF pair, tab or newline
    // into one space, while the address keeps its ';' and only loses line breaks. Example: frame
    // "a;b\r\nc" becomes "a,b c".
    const Case cases[] = {
        {QStringLiteral("vers cadre : droite"), QStringLiteral("http://a.test/p;q"),
         QStringLiteral("origine : page courante;vers cadre : droite;http://a.test/p;q")},
        {QStringLiteral("vers cadre : a;http://b.test/"), QStringLiteral("http://a.test/"),
         QStringLiteral("origine : page courante;vers cadre : a,http://b.test/;http://a.test/")},
        {QStringLiteral("vers cadre : a;b\r\nc"), QStringLiteral("http://a.test/\r\n"),
         QStringLiteral("origine : page courante;vers cadre : a,b c;http://a.test/ ")},
        {QStringLiteral("vers cadre : x\ty;z"), QStringLiteral("http://a.test/"),
         QStringLiteral("origine : page courante;vers cadre : x y,z;http://a.test/")},
    };
    for (const Case& c : cases) {
        const QString content = TraceEvent::navigationContent(
            QStringLiteral("origine : page courante"), c.frame, c.address);
        EXPECT_EQ(content, c.content) << c.frame.toStdString();
        // Whatever the frame holds, the third part still reads back as the one-line form of the
        // address.
        EXPECT_EQ(TraceEvent::URLDNav(content), textfile::oneLine(c.address));
    }

    // The tag " A;B\n " keeps its outer spaces, its ';' becomes ',' and its newline a space,
    // giving " A,B  " before the separator.
    const QString mouse =
        TraceEvent::mouseContent(QStringLiteral(" A;B\n "), QStringLiteral("http://a.test/x;y"));
    EXPECT_EQ(mouse, QStringLiteral(" A,B  ;http://a.test/x;y"));
    EXPECT_EQ(TraceEvent::URLMevt(mouse), QStringLiteral("http://a.test/x;y"));
}

TEST(TraceEventFilter, EachTraceModeDropsItsCodes)
{
    // Every code with a name except 31 is tried against every mode.
    const int codes[] = {1, 2, 3, 4, 5, 6, 10, 11, 12, 13, 14, 20, 30, 32, 40, 41};
    struct Mode
    {
        QString name;
        QList<int> dropped;
    };
    // Names must match exactly: the empty name, "MINIMUM" and the unaccented "Intermediaire" drop
    // nothing, like "Complet".
    const Mode modes[] = {
        {QStringLiteral("Complet"), {}},
        {QStringLiteral("Intermédiaire"), {11, 12, 40}},
        {QStringLiteral("Minimum"), {11, 12, 13, 40}},
        {QString(), {}},
        {QStringLiteral("MINIMUM"), {}},
        {QStringLiteral("Intermediaire"), {}},
    };
    for (const Mode& mode : modes) {
        // Filtre_Trace returns true for a code the mode drops.
        for (int code : codes)
            EXPECT_EQ(TraceEvent::Filtre_Trace(code, mode.name), mode.dropped.contains(code))
                << mode.name.toStdString() << " " << code;
    }
}

TEST_F(TraceEventTest, EachKindOfEventWritesItsExactLine)
{
    struct Case
    {
        TraceEvent event;
        QString line;
    };
    // A navigation content becomes three quoted items and a mouse content two. Every other content
    // is one item, so commas inside quotes stay. An unknown code gets an empty name, and double
    // quotes in content become single quotes.
    const Case cases[] = {
        {event(1, 0, QString()), QStringLiteral(R"("05/03/2026","09:07:03",1,"OSess",0,"")")},
        {event(20, 1, QStringLiteral("Le \"Monde\", en ligne")),
         QStringLiteral(R"("05/03/2026","09:07:03",20,"Titre",1,"Le 'Monde', en ligne")")},
        {event(10, 1,
               QStringLiteral("origine : page courante;vers cadre : - ;https://ex.fr/a;b,c")),
         QStringLiteral(R"("05/03/2026","09:07:03",10,"DNav",1,"origine : page courante",)"
                        R"("vers cadre : - ","https://ex.fr/a;b,c")")},
        {event(14, 2, QStringLiteral(";;https://ex.fr/")),
         QStringLiteral(R"("05/03/2026","09:07:03",14,"PostTrace",2,"","","https://ex.fr/")")},
        {event(41, 0, QStringLiteral("2 A ;https://ex.fr/x")),
         QStringLiteral(R"("05/03/2026","09:07:03",41,"MDown",0,"2 A ","https://ex.fr/x")")},
        {event(40, 0, QStringLiteral("1 IMG ;")),
         QStringLiteral(R"("05/03/2026","09:07:03",40,"MOver",0,"1 IMG ","")")},
        {event(13, 12, QStringLiteral("https://ex.fr/é")),
         QStringLiteral(R"("05/03/2026","09:07:03",13,"FNav",12,"https://ex.fr/é")")},
        {event(32, 3, QString()), QStringLiteral(R"("05/03/2026","09:07:03",32,"FFen",3,"")")},
        {event(99, 0, QStringLiteral("x")),
         QStringLiteral(R"("05/03/2026","09:07:03",99,"",0,"x")")},
    };
    for (const Case& c : cases) {
        TraceEvent e = c.event;
        // The returned line has no line end; callers add "\r\n" themselves.
        const std::optional<QString> line = e.WriteEvtToFile(app.errors);
        ASSERT_TRUE(line.has_value()) << c.line.toStdString();
        EXPECT_EQ(*line, c.line);
    }
    // No dialog means the error handler was never called for any case.
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(TraceEventTest, WritingReplacesDoubleQuotesInTheEventItself)
{
    // The quote replacement is made on Contenu itself, so the event kept after writing matches its
    // line.
    TraceEvent e = event(20, 1, QStringLiteral("\"Citation\" du jour"));
    e.WriteEvtToFile(app.errors);
    EXPECT_EQ(e.Contenu, QStringLiteral("'Citation' du jour"));
}

TEST_F(TraceEventTest, ANavigationWithoutItsSeparatorsGoesToTheHandlerAndGivesNoLine)
{
    // The queued Ignore lets the error handler return instead of retrying or ending the program.
    dialogs.queueAnswer(DialogAnswer::Ignore);
    TraceEvent e = event(10, 1, QStringLiteral("https://ex.fr/"));
    // A navigation without two separators is reported as error 5 and no line is produced.
    EXPECT_FALSE(e.WriteEvtToFile(app.errors).has_value());

    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages().at(0).title, QStringLiteral("TraceEvent.WriteEvtToFile()"));
    EXPECT_EQ(dialogs.messages().at(0).text,
              QStringLiteral("Erreur 5 à la ligne 2.\r\nArgument ou appel de procédure incorrect"));
    EXPECT_TRUE(folder.read("KEO_ERR.LOG")
                    .contains("Erreur 5 dans (TraceEvent.WriteEvtToFile) \xE0 la ligne 2"));
}

TEST_F(TraceEventTest, CreateEventTraceDatesTheEventNow)
{
    // The clock fixes "now", so CreateEventTrace stamps 1 December 2026 08:05:09 as "01/12/2026"
    // and "08:05:09", day first and zero-padded.
    clock.set(QDateTime(QDate(2026, 12, 1), QTime(8, 5, 9)));
    const TraceEvent e =
        CreateEventTrace(app.errors, app.clock, 13, 4, QStringLiteral("https://ex.fr/"));
    EXPECT_EQ(e.Jour, QStringLiteral("01/12/2026"));
    EXPECT_EQ(e.Heure, QStringLiteral("08:05:09"));
    EXPECT_EQ(e.CodeAction, 13);
    EXPECT_EQ(e.NumFen, 4);
    EXPECT_EQ(e.Contenu, QStringLiteral("https://ex.fr/"));

    const TraceEvent open = CreateEventTrace(app.errors, app.clock, 1, 0, QString());
    EXPECT_EQ(open.NumFen, 0);
    EXPECT_TRUE(open.Contenu.isEmpty());

    // A title as a page sets it, line ends and tabs included.
    const TraceEvent title =
        CreateEventTrace(app.errors, app.clock, 20, 1, QStringLiteral("Un\vtitre\r\nsur\tdeux"));
    // Vertical tab, CR LF and tab each became one space.
    EXPECT_EQ(title.Contenu, QStringLiteral("Un titre sur deux"));
}

TEST_F(TraceEventTest, ReadingALineBackGivesTheWrittenEvent)
{
    const TraceEvent events[] = {
        event(1, 0, QString()),
        event(20, 3, QStringLiteral("L'\"école\", d'été")),
        event(10, 1, QStringLiteral("origine : page courante;vers cadre : - ;https://a.fr/p;q,r")),
        event(14, 2, QStringLiteral(";;https://a.fr/")),
        event(41, 0, QStringLiteral("2 A ;https://a.fr/x;y")),
        event(13, 32767, QStringLiteral("https://a.fr/, ok")),
        event(99, 0, QStringLiteral("inconnu")),
    };
    QString text;
    QList<TraceEvent> written;
    for (const TraceEvent& original : events) {
        TraceEvent e = original;
        // The event is copied after writing, because WriteEvtToFile replaced its double quotes and
        // the read-back line holds single ones.
        text += *e.WriteEvtToFile(app.errors) + QStringLiteral("\r\n");
        written.append(e);
    }

    // Each ReadEvtFromFile consumes exactly one line, so after the last event the reader must be
    // at its end.
    ItemReader reader(text);
    for (const TraceEvent& expected : written) {
        TraceEvent read;
        ASSERT_TRUE(read.ReadEvtFromFile(reader));
        EXPECT_EQ(read, expected) << expected.Contenu.toStdString();
    }
    EXPECT_TRUE(reader.atEnd());
}

TEST(TraceEventRead, ALineReadsAsOneEventWhateverItsItemCount)
{
    struct Case
    {
        const char* text;
        TraceEvent expected;
    };
    // "o;;" is what a navigation cut after its origin reads as: the missing frame and address are
    // empty, but the separators rejoin them.
    TraceEvent shortNav = event(10, 1, QStringLiteral("o;;"));
    // Only date, time and code are on this line; window stays 0 and content empty.
    TraceEvent headOnly;
    headOnly.Jour = QStringLiteral("05/03/2026");
    headOnly.Heure = QStringLiteral("09:07:03");
    headOnly.CodeAction = 20;
    const Case cases[] = {
        // Cut after the origin: the missing parts read as empty, the separators stay.
        {"\"05/03/2026\",\"09:07:03\",10,\"DNav\",1,\"o\"\r\n", shortNav},
        {"\"05/03/2026\",\"09:07:03\",20\r\n", headOnly},
        // Items beyond the event's are skipped with their line.
        {"\"05/03/2026\",\"09:07:03\",20,\"Titre\",1,\"t\",\"en trop\",3\r\n",
         event(20, 1, QStringLiteral("t"))},
        {"\"05/03/2026\",\"09:07:03\",20,\"Titre\",abc,\"t\"\n", event(20, 0, QStringLiteral("t"))},
    };
    for (const Case& c : cases) {
        // A second line follows each case, to prove that reading stopped at the end of the first
        // line and no further.
        ItemReader reader(QString::fromLatin1(c.text) +
                          QStringLiteral("\"06/03/2026\",\"10:00:00\",2,\"FSess\",0,\"\"\r\n"));
        TraceEvent read;
        ASSERT_TRUE(read.ReadEvtFromFile(reader)) << c.text;
        EXPECT_EQ(read, c.expected) << c.text;
        TraceEvent next;
        ASSERT_TRUE(next.ReadEvtFromFile(reader)) << c.text;
        EXPECT_EQ(next.CodeAction, 2) << c.text;
        EXPECT_EQ(next.Jour, QStringLiteral("06/03/2026")) << c.text;
    }
}

/*
 * Tests AdvertisingFilter, which reads pub.txt from the configured folder and keeps two pattern
 * lists. Patterns under "[TYPE 1]" serve new windows; they are split at commas and matched with
 * case. Patterns under "[TYPE 2]" serve the current window and are matched without regard to case.
 * New_Fen_Publicite and Current_Fen_Publicite check a text against these lists, and a pattern
 * found anywhere in the text counts. Each test writes a file into the folder's pub subfolder and
 * calls Read_Pub, whose dialogs the test program records.
 */
#include "core/capture/AdvertisingFilter.h"

#include "TestProgram.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace keo;
using keo::test::TestProgram;

namespace {

const QString kWarning =
    QStringLiteral("Le fichier des publicités à filtrer et/ou éliminer n'a pas été trouvé.\r\n"
                   "Vous pouvez continuer ou quitter le logiciel et installer ce fichier\r\n"
                   "dans le répertoire d'installation ou de votre choix (dans ce cas il\r\n"
                   "vous faudra peut-être modifier le fichier KEO.ini....)\r\n"
                   "\r\n"
                   "Pour plus d'informations, consultez le fichier Lisezmoi.txt");

class AdvertisingFilterTest : public ::testing::Test, public TestProgram
{
protected:
    // Bound to the program's own filter, so the tests query the same object that Read_Pub fills.
    AdvertisingFilter& pub = app.pub;

    // The pub subfolder set before each test is where readBytes puts pub.txt.
    void SetUp() override { app.settings.PubFolder = folder.file(QStringLiteral("pub")); }

    void readBytes(const QByteArray& bytes)
    {
        folder.write(QStringLiteral("pub/pub.txt"), bytes);
        // Read_Pub gets the error sink, the dialogs and the folder, all taken from the test
        // program.
        pub.Read_Pub(app.errors, app.dialogs, app.settings.PubFolder);
    }

    void readFixture(const char* name)
    {
        // KEO_TEST_DATA_DIR is a compile-time path string, joined to the subfolder by literal
        // concatenation.
        QFile f(QStringLiteral(KEO_TEST_DATA_DIR "/pub/") + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        readBytes(f.readAll());
    }
};

} // namespace

TEST_F(AdvertisingFilterTest, TypeTwoPatternsMatchWithoutRegardToCase)
{
    readFixture("type2_only.txt");
    EXPECT_EQ(pub.currentWindowPatterns(),
              (QStringList{"DoubleClick.net", "googlesyndication.com"}));
    EXPECT_TRUE(pub.newWindowPatterns().isEmpty());

    EXPECT_TRUE(pub.Current_Fen_Publicite(QStringLiteral("https://AD.DOUBLECLICK.NET/ddm/clk")));
    EXPECT_TRUE(pub.Current_Fen_Publicite(QStringLiteral("https://ad.doubleclick.net/ddm/clk")));
    EXPECT_TRUE(pub.Current_Fen_Publicite(QStringLiteral("Annonce de GoogleSyndication.com")));
    // What came before the first header is not a pattern.
    EXPECT_FALSE(pub.Current_Fen_Publicite(QStringLiteral("https://popads.net/")));
    EXPECT_FALSE(pub.New_Fen_Publicite(QStringLiteral("https://ad.doubleclick.net/")));
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(AdvertisingFilterTest, TypeOnePatternsAreSplitAtCommasAndMatchCaseSensitively)
{
    readFixture("comma_split.txt");
    EXPECT_EQ(pub.newWindowPatterns(), (QStringList{"popads.net", "exoclick.com"}));
    EXPECT_TRUE(pub.currentWindowPatterns().isEmpty());

    EXPECT_TRUE(pub.New_Fen_Publicite(QStringLiteral("https://popads.net/pop.js")));
    EXPECT_TRUE(pub.New_Fen_Publicite(QStringLiteral("https://syndication.exoclick.com/x")));
    // Upper case defeats a type 1 match, and type 1 patterns never count for the current window.
    EXPECT_FALSE(pub.New_Fen_Publicite(QStringLiteral("https://POPADS.NET/pop.js")));
    EXPECT_FALSE(pub.Current_Fen_Publicite(QStringLiteral("https://popads.net/pop.js")));
}

TEST_F(AdvertisingFilterTest, HeadersMayAlternateAndTheCurrentHeaderIsAPattern)
{
    readFixture("alternating.txt");
    // A "[TYPE 1]" line is kept as a type 1 pattern between a1 and b1.
    EXPECT_EQ(pub.newWindowPatterns(), (QStringList{"a1", "[TYPE 1]", "b1"}));
    EXPECT_EQ(pub.currentWindowPatterns(), (QStringList{"a2", "b2"}));
}

TEST_F(AdvertisingFilterTest, WithoutAnExactHeaderNothingIsAPattern)
{
    readFixture("no_header.txt");
    EXPECT_TRUE(pub.newWindowPatterns().isEmpty());
    EXPECT_TRUE(pub.currentWindowPatterns().isEmpty());
    EXPECT_FALSE(pub.Current_Fen_Publicite(QStringLiteral("https://ad.doubleclick.net/")));
}

TEST_F(AdvertisingFilterTest, PatternsBeyondTwentyOfATypeAreIgnored)
{
    // Fifty type 1 and twenty-one type 2 lines are numbered with two digits, so no pattern is part
    // of another; only the first twenty of each are kept, and texts holding a dropped one match
    // nothing.
    QByteArray text = "[TYPE 1]\r\n";
    for (int i = 1; i <= 50; ++i)
        text += "motif" + QByteArray::number(i).rightJustified(2, '0') + "\r\n";
    text += "[TYPE 2]\r\n";
    for (int i = 1; i <= 21; ++i)
        text += "serveur" + QByteArray::number(i).rightJustified(2, '0') + ".net\r\n";
    readBytes(text);

    ASSERT_EQ(pub.newWindowPatterns().size(), 20);
    ASSERT_EQ(pub.currentWindowPatterns().size(), 20);
    EXPECT_EQ(pub.newWindowPatterns().first(), QStringLiteral("motif01"));
    EXPECT_EQ(pub.newWindowPatterns().last(), QStringLiteral("motif20"));
    EXPECT_TRUE(pub.New_Fen_Publicite(QStringLiteral("x/motif20/y")));
    EXPECT_FALSE(pub.New_Fen_Publicite(QStringLiteral("x/motif21/y")));
    EXPECT_FALSE(pub.New_Fen_Publicite(QStringLiteral("x/motif50/y")));
    EXPECT_TRUE(pub.Current_Fen_Publicite(QStringLiteral("https://SERVEUR20.NET/")));
    EXPECT_FALSE(pub.Current_Fen_Publicite(QStringLiteral("https://serveur21.net/")));
}

TEST_F(AdvertisingFilterTest, AnEmptyContentMatchesNothing)
{
    // Both lists hold patterns here, yet an empty text matches neither.
    readBytes("[TYPE 1]\r\npop\r\n[TYPE 2]\r\npub\r\n");
    EXPECT_FALSE(pub.New_Fen_Publicite(QString()));
    EXPECT_FALSE(pub.Current_Fen_Publicite(QString()));
}

TEST_F(AdvertisingFilterTest, AMissingFileIsReportedOnceAndLeavesNoFilter)
{
    // A first read loads a pattern; the second read, after the file is gone, must empty the lists
    // as well as warn.
    readBytes("[TYPE 2]\r\ndoubleclick.net\r\n");
    QFile::remove(folder.file(QStringLiteral("pub/pub.txt")));
    pub.Read_Pub(app.errors, app.dialogs, app.settings.PubFolder);

    // There is exactly one warning, with the program's title and a single OK button, and its text
    // equals missingFileText.
    ASSERT_EQ(dialogs.messages().size(), 1);
    const MessageBox box = dialogs.messages().at(0);
    EXPECT_EQ(box.title, QStringLiteral("KEO-Keoscope"));
    EXPECT_EQ(box.text, kWarning);
    EXPECT_EQ(box.icon, DialogIcon::Warning);
    EXPECT_EQ(box.buttons, DialogButtons::Ok);
    EXPECT_EQ(AdvertisingFilter::missingFileText(), kWarning);

    EXPECT_TRUE(pub.currentWindowPatterns().isEmpty());
    EXPECT_FALSE(pub.Current_Fen_Publicite(QStringLiteral("https://ad.doubleclick.net/")));
}

TEST_F(AdvertisingFilterTest, TheDeliveredListFiltersAdvertisingButNotOrdinaryPages)
{
    // KEO_SOURCE_DATA_DIR leads to the program's own list rather than a test fixture.
    QFile delivered(QStringLiteral(KEO_SOURCE_DATA_DIR "/pub.txt"));
    ASSERT_TRUE(delivered.open(QIODevice::ReadOnly));
    const QByteArray bytes = delivered.readAll();
    // Windows-1252 with CR LF: every LF follows a CR, no UTF-8 sequence.
    EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n"));
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    // 0xC3 begins the UTF-8 form of accented letters such as é, so its absence rules out French
    // text saved as UTF-8.
    EXPECT_FALSE(bytes.contains("\xC3"));
    EXPECT_FALSE(bytes.left(bytes.indexOf("\r\n")).contains(','));

    readBytes(bytes);
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_FALSE(pub.newWindowPatterns().isEmpty());
    EXPECT_FALSE(pub.currentWindowPatterns().isEmpty());
    EXPECT_LE(pub.newWindowPatterns().size(), AdvertisingFilter::kCapacity);
    EXPECT_LE(pub.currentWindowPatterns().size(), AdvertisingFilter::kCapacity);

    // Each of these must match at least one of the two lists, whichever type holds its pattern.
    const char* const advertising[] = {
        "origine : page courante;vers cadre : - ;https://ad.doubleclick.net/ddm/trackclk/N123",
        "https://securepubads.g.doubleclick.net/gampad/ads?iu=/123/accueil",
        "https://pagead2.googlesyndication.com/pagead/js/adsbygoogle.js",
        "https://www.googleadservices.com/pagead/aclk?sa=L",
        "https://adservice.google.fr/adsid/integrator.js",
        "https://aax-eu.amazon-adsystem.com/e/dtb/bid",
        "https://static.criteo.net/js/ld/publishertag.js",
        "https://trc.taboola.com/lemonde/trc/3/json",
        "https://ib.adnxs.com/ut/v3/prebid",
        "https://sb.scorecardresearch.com/b?c1=2",
        "https://www.example.com/popunder.html",
        "https://www.example.com/popup/offre",
    };
    for (const char* content : advertising) {
        const QString c = QString::fromLatin1(content);
        EXPECT_TRUE(pub.Current_Fen_Publicite(c) || pub.New_Fen_Publicite(c)) << content;
    }

    // None of these may match either list, even pages about advertising or pages naming an
    // advertising server in their path.
    const char* const ordinary[] = {
        "https://fr.wikipedia.org/wiki/Publicit%C3%A9",
        "https://www.lemonde.fr/",
        "origine : page courante;vers cadre : - ;https://fr.wikipedia.org/wiki/Fen%C3%AAtre_pop-up",
        "https://www.google.fr/search?q=publicit%C3%A9+en+ligne",
        "https://fr.vikidia.org/wiki/Publicit%C3%A9",
        "https://www.education.gouv.fr/",
        "https://www.youtube.com/watch?v=dQw4w9WgXcQ",
        "https://www.larousse.fr/dictionnaires/francais/publicit%C3%A9/65027",
        "Publicité — Wikipédia",
        "https://www.google.com/maps/place/Paris",
        "https://en.wikipedia.org/wiki/DoubleClick",
    };
    for (const char* content : ordinary) {
        // fromUtf8 is used here because some texts hold non-ASCII characters; the texts above are
        // plain ASCII, so fromLatin1 reads them the same.
        const QString c = QString::fromUtf8(content);
        EXPECT_FALSE(pub.Current_Fen_Publicite(c)) << content;
        EXPECT_FALSE(pub.New_Fen_Publicite(c)) << content;
    }
}

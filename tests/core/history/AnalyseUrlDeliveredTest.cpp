/*
 * Checks the engine definition files delivered with the program, first as raw bytes and as text,
 * then by what an analyser loaded from all of them makes of real addresses of each engine. The
 * fixture loads every file into one AnalyseURL in SetUp. check() then sends an address along the
 * path the history takes: parseURL splits it, A_Eliminer may drop it by host and path, Valide
 * decides whether the host belongs to an engine, and only then does AnalyseRequeteMoteur name the
 * request and extract its query and page. Each engine test is a case table, each row an address
 * with the outcome it must give.
 */
#include "TestProgram.h"
#include "core/base/TextFile.h"
#include "core/history/Analyse_URL.h"

#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

using namespace keo;
using keo::test::testNow;
using keo::test::TestProgram;

namespace {

// Folder of the delivered files, fixed at build time through the KEO_SOURCE_DATA_DIR macro, so the
// tests read the files of the source tree directly.
const QString kDelivered = QStringLiteral(KEO_SOURCE_DATA_DIR "/Moteurs");

// What the history makes of an address: left out, an ordinary page, or an engine request.
struct Attendu
{
    const char* address;
    const char* elimine = nullptr; // the eliminating entry's name
    const char* nom = nullptr;     // with a type: the engine request
    // When this is left null, Valide must reject the address, so a row giving only the address
    // expects an ordinary page that is neither dropped nor an engine request.
    const char* type = nullptr;
    // The empty defaults let a row stop after the type, as in {address, nullptr, name, "Appel"},
    // and still expect no query, page or rest.
    const char* equation = "";
    const char* paquet = "";
    const char* autre = "";
};

class AnalyseUrlDelivered : public ::testing::Test, public TestProgram
{
protected:
    AnalyseUrlDelivered() : TestProgram(testNow(), [] {}) {}

    // SetUp fills it once per test and every row of that test shares it. Because the analyser also
    // remembers the last simple query between calls, rows run in table order against whatever
    // earlier rows left.
    AnalyseURL moteurs;

    void SetUp() override
    {
        const QStringList files = EngineDefinitions::EngineFiles(kDelivered);
        // The file count is pinned, so adding or removing a delivered file means changing it.
        // ASSERT stops the test before any row runs on a partial set.
        ASSERT_EQ(files.size(), 9);
        // All files accumulate into the one analyser, so a host defined in any file is known to
        // every row; reading problems are reported into app.errors.
        for (const QString& file : files)
            moteurs.ReadUnMoteur(app.errors, file);
    }

    // Runs the three decisions in order and returns at the first one that ends the analysis, so a
    // row expecting elimination never reaches the engine checks.
    void check(const Attendu& a)
    {
        SCOPED_TRACE(a.address);
        const PartiesURL parts = parseURL(QString::fromUtf8(a.address));
        const QString rest = parts.Reste();
        QString nom;
        const bool eliminated = moteurs.A_Eliminer(nom, parts.Serveur, rest);
        EXPECT_EQ(eliminated, a.elimine != nullptr);
        if (eliminated) {
            EXPECT_EQ(nom, QString::fromUtf8(a.elimine));
            return;
        }
        // On success Valide puts the engine entry's name in nom. AnalyseRequeteMoteur takes that
        // as the incoming name, which is what a row gets back when no request entry matches, as in
        // the "***" rows.
        const bool engine = moteurs.Valide(nom, parts.Serveur, rest);
        EXPECT_EQ(engine, a.type != nullptr);
        if (!engine)
            return;
        const RequeteMoteur r = moteurs.AnalyseRequeteMoteur(nom, parts.Serveur, rest);
        EXPECT_EQ(r.NomMoteur, QString::fromUtf8(a.nom));
        EXPECT_EQ(r.TypeRech, QString::fromUtf8(a.type));
        EXPECT_EQ(r.EqRech, QString::fromUtf8(a.equation));
        EXPECT_EQ(r.Paquet, QString::fromUtf8(a.paquet));
        EXPECT_EQ(r.Autre, QString::fromUtf8(a.autre));
        EXPECT_EQ(r.Theme, QString());
    }
};

} // namespace

// Reads each file twice: as raw bytes to pin line endings and encoding, then as decoded text split
// into lines to check each line's tag and spacing.
TEST_F(AnalyseUrlDelivered, FilesAreWindows1252TabSeparatedWithCrLf)
{
    const QSet<QString> tags = {
        "[NOM MOTEUR]",           "[URL VALIDE]",       "[URL ELIMINE]",    "[APPEL SIMPLE]",
        "[APPEL THEMATIQUE]",     "[APPEL AVANCE]",     "[APPEL INDIRECT]", "[RECHERCHE SIMPLE]",
        "[RECHERCHE THEMATIQUE]", "[RECHERCHE AVANCE]", "[AVANCE COMPLEXE]"};
    for (const QString& path : EngineDefinitions::EngineFiles(kDelivered)) {
        SCOPED_TRACE(path.toStdString());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        // Equal counts mean every line feed has a carriage return before it and every carriage
        // return has a line feed after it, so no bare LF or CR is left.
        EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n"));
        EXPECT_EQ(bytes.count("\r"), bytes.count("\r\n"));
        EXPECT_FALSE(bytes.contains("\xC3")) << "UTF-8 instead of Windows-1252";
        for (const QString& line : textfile::splitLines(textfile::read(path))) {
            if (line.isEmpty())
                continue;
            // section() with index 0 gives the text before the first tab, or the whole line when
            // there is no tab, so a line without a known tag fails here.
            EXPECT_TRUE(tags.contains(line.section(u'\t', 0, 0))) << line.toStdString();
            // Fields are compared as read: no stray space around them.
            EXPECT_FALSE(line.startsWith(u' ') || line.endsWith(u' ') ||
                         line.contains(QStringLiteral(" \t")) ||
                         line.contains(QStringLiteral("\t ")))
                << line.toStdString();
        }
    }
    // One line is compared byte for byte, with its tabs, its encoded accented letter and its CRLF,
    // so a known entry pins the encoding and layout beyond the general checks above.
    QFile wiki(kDelivered + QStringLiteral("/Moteur_Wikipedia.txt"));
    ASSERT_TRUE(wiki.open(QIODevice::ReadOnly));
    EXPECT_TRUE(wiki.readAll().contains("[URL VALIDE]\tWikip\xE9"
                                        "dia\tfr.wikipedia.org\t/wiki/\r\n"));
}

// Cross-checks the loaded definitions: the hosts with a valid entry must be exactly those with a
// simple call entry, and every simple search, advanced search and advanced call must use one of
// those hosts.
TEST_F(AnalyseUrlDelivered, EveryEngineHostIsRecognisedAndCalled)
{
    const EngineDefinitions& d = moteurs.definitions();
    QSet<QString> valid;
    for (const CarMotUrlIndic& e : d.UrlValide)
        valid.insert(e.URL);
    QSet<QString> called;
    for (const CarMotUrlIndic& e : d.AppelSimple)
        called.insert(e.URL);
    // Sets collapse duplicates, so a host with several entries in one section counts once and only
    // host names are compared.
    EXPECT_EQ(called, valid);
    for (const CarMotRech& e : d.RechercheSimple)
        EXPECT_TRUE(valid.contains(e.URL)) << e.URL.toStdString();
    for (const CarMotRech& e : d.RechercheAvance)
        EXPECT_TRUE(valid.contains(e.URL)) << e.URL.toStdString();
    for (const CarMotUrlIndic& e : d.AppelAvance)
        EXPECT_TRUE(valid.contains(e.URL)) << e.URL.toStdString();
}

TEST_F(AnalyseUrlDelivered, Google)
{
    // Rows follow Attendu field by field: address, eliminating name, engine name, type, query,
    // page, rest. A missing page parameter yields "1", while a given one keeps its value
    // ("start=10" gives "10"). "***" marks a host of the engine whose path matches no request
    // entry; the path then lands whole in the rest.
    const Attendu cases[] = {
        {"https://www.google.fr/", nullptr, "Google", "Appel"},
        {"https://www.google.com/webhp", nullptr, "Google", "Appel"},
        {"https://www.google.fr/search?q=r%C3%A9volution+fran%C3%A7aise&start=10", nullptr,
         "Google", "Simple", "révolution française", "10"},
        {"https://www.google.com/search?q=chat&sca_esv=1a2b&source=hp&ei=xYz&oq=chat&gs_lp=Egd&"
         "sclient=gws-wiz",
         nullptr, "Google", "Simple", "chat", "1"},
        {"https://www.google.fr/search?q=ch%C3%A2teau+de+Versailles&tbm=isch&sa=X&ved=0ahUK",
         nullptr, "Google Images", "Simple", "château de Versailles", "1"},
        {"https://www.google.com/search?q=volcan&udm=2", nullptr, "Google Images", "Simple",
         "volcan", "1"},
        {"https://www.google.fr/search?q=volcan&tbm=vid&start=20", nullptr, "Google Vidéos",
         "Simple", "volcan", "20"},
        {"https://www.google.fr/search?q=volcan&udm=7", nullptr, "Google Vidéos", "Simple",
         "volcan", "1"},
        {"https://www.google.fr/imghp?hl=fr", nullptr, "Google Images", "Appel"},
        {"https://www.google.fr/advanced_search?hl=fr", nullptr, "Google", "Appel Avancé"},
        {"https://www.google.fr/search?as_q=les+rois+de+France&as_epq=&as_oq=&as_eq=&lr=lang_fr&"
         "as_qdr=all&as_occt=any",
         nullptr, "Google", "Avancée", "les rois de France", "1"},
        {"https://www.google.fr/search?as_q=lion&as_epq=&tbm=isch", nullptr, "Google Images",
         "Avancée", "lion", "1"},
        {"https://www.google.fr/maps/place/Paris", nullptr, "Google", "***", "", "",
         "/maps/place/Paris"},
        {"https://www.google.fr/url?sa=t&url=https%3A%2F%2Ffr.wikipedia.org%2F",
         "Google (redirection)"},
        {"https://www.google.com/aclk?sa=L&ai=x", "Google (publicité)"},
        {"https://www.google.com/recaptcha/api2/anchor?ar=1&k=6Le", "Google reCAPTCHA"},
    };
    for (const Attendu& a : cases)
        check(a);
}

TEST_F(AnalyseUrlDelivered, Bing)
{
    // The page is the raw parameter value: "first=11" gives "11", with no conversion from a result
    // offset to a page number.
    const Attendu cases[] = {
        {"https://www.bing.com/", nullptr, "Bing", "Appel"},
        {"https://www.bing.com/search?q=syst%C3%A8me+solaire&form=QBLH&sp=-1", nullptr, "Bing",
         "Simple", "système solaire", "1"},
        {"https://www.bing.com/search?q=syst%C3%A8me+solaire&first=11&FORM=PERE", nullptr, "Bing",
         "Simple", "système solaire", "11"},
        {"https://www.bing.com/images/search?q=tour+eiffel&form=HDRSC2&first=1", nullptr,
         "Bing Images", "Simple", "tour eiffel", "1"},
        {"https://www.bing.com/videos/search?q=volcan&qs=n&form=QBVR", nullptr, "Bing Vidéos",
         "Simple", "volcan", "1"},
        {"https://www.bing.com/images", nullptr, "Bing Images", "Appel"},
        {"https://www.bing.com/ck/a?!&&p=5e&u=a1aHR0cHM6Ly9mci53aWtpcGVkaWEub3Jn&ntb=1",
         "Bing (redirection)"},
        {"https://bat.bing.com/action/0?ti=123", "Pistage Microsoft"},
    };
    for (const Attendu& a : cases)
        check(a);
}

TEST_F(AnalyseUrlDelivered, QwantDuckDuckGoEcosia)
{
    // The query is found wherever it stands in the parameters, as in "t=videos&q=lion", and a page
    // parameter such as "p=2" gives "2".
    const Attendu cases[] = {
        {"https://www.qwant.com/", nullptr, "Qwant", "Appel"},
        {"https://www.qwant.com/?q=photosynth%C3%A8se&t=web", nullptr, "Qwant", "Simple",
         "photosynthèse", "1"},
        {"https://www.qwant.com/?q=lion&t=images", nullptr, "Qwant Images", "Simple", "lion", "1"},
        {"https://www.qwant.com/?t=videos&q=lion", nullptr, "Qwant Vidéos", "Simple", "lion", "1"},
        {"https://duckduckgo.com/", nullptr, "DuckDuckGo", "Appel"},
        {"https://duckduckgo.com/?q=%C3%A9nergie+solaire&t=h_&ia=web", nullptr, "DuckDuckGo",
         "Simple", "énergie solaire", "1"},
        {"https://duckduckgo.com/?q=panda&t=h_&iax=images&ia=images", nullptr, "DuckDuckGo Images",
         "Simple", "panda", "1"},
        {"https://duckduckgo.com/l/?uddg=https%3A%2F%2Fexemple.fr", "DuckDuckGo (redirection)"},
        {"https://www.ecosia.org/", nullptr, "Ecosia", "Appel"},
        {"https://www.ecosia.org/search?method=index&q=for%C3%AAt+amazonienne", nullptr, "Ecosia",
         "Simple", "forêt amazonienne", "1"},
        {"https://www.ecosia.org/search?method=index&q=for%C3%AAt&p=2", nullptr, "Ecosia", "Simple",
         "forêt", "2"},
        {"https://www.ecosia.org/images?q=koala", nullptr, "Ecosia Images", "Simple", "koala", "1"},
    };
    for (const Attendu& a : cases)
        check(a);
}

TEST_F(AnalyseUrlDelivered, YahooLiloWikipedia)
{
    // The article rows have a recognised host yet Valide must reject them, so only the engine's
    // own paths count as requests. Parameters after ";" before the query still let "p=" and "b=8"
    // be found.
    const Attendu cases[] = {
        {"https://fr.yahoo.com/", nullptr, "Yahoo", "Appel"},
        {"https://fr.yahoo.com/actualites/une-information-123.html"},
        {"https://fr.search.yahoo.com/search?p=pyramides+d%27%C3%89gypte&fr=yfp-t&"
         "fr2=p%3Afp%2Cm%3Asb&ei=UTF-8&fp=1",
         nullptr, "Yahoo", "Simple", "pyramides d'Égypte", "1"},
        {"https://fr.search.yahoo.com/search;_ylt=AwrFOK;_ylu=Y29sbwM-?p=pyramides&b=8&pz=7",
         nullptr, "Yahoo", "Simple", "pyramides", "8"},
        {"https://r.search.yahoo.com/_ylt=Awr/RV=2/RE=1/RU=https%3a%2f%2ffr.wikipedia.org/RK=2",
         "Yahoo (redirection)"},
        {"https://search.lilo.org/", nullptr, "Lilo", "Appel"},
        {"https://search.lilo.org/?q=r%C3%A9chauffement+climatique&page=2", nullptr, "Lilo",
         "Simple", "réchauffement climatique", "2"},
        {"https://fr.wikipedia.org/", nullptr, "Wikipédia", "Appel"},
        {"https://fr.wikipedia.org/w/index.php?search=r%C3%A9volution+fran%C3%A7aise&"
         "title=Sp%C3%A9cial%3ARecherche&ns0=1",
         nullptr, "Wikipédia", "Simple", "révolution française", "1"},
        {"https://fr.wikipedia.org/w/index.php?search=volcan&title=Sp%C3%A9cial:Recherche&"
         "profile=advanced&fulltext=1&ns0=1&offset=20",
         nullptr, "Wikipédia", "Simple", "volcan", "20"},
        // Articles, the home article included, are ordinary pages of the site.
        {"https://fr.wikipedia.org/wiki/R%C3%A9volution_fran%C3%A7aise"},
        {"https://fr.wikipedia.org/wiki/Wikip%C3%A9dia:Accueil_principal"},
        {"https://fr.m.wikipedia.org/wiki/Chat"},
    };
    for (const Attendu& a : cases)
        check(a);
}

// The same host can give both an eliminated tracking address and an ordinary page, depending only
// on the path after the host; an unknown host is an ordinary page.
TEST_F(AnalyseUrlDelivered, AdvertisingAndTracking)
{
    const Attendu cases[] = {
        {"https://googleads.g.doubleclick.net/pagead/ads?client=ca-pub-1", "Publicité Google"},
        {"https://pagead2.googlesyndication.com/pagead/s/cookie_push.html", "Publicité Google"},
        {"https://www.googletagmanager.com/ns.html?id=GTM-X", "Pistage Google"},
        {"https://www.google-analytics.com/collect?v=1", "Pistage Google"},
        {"https://www.facebook.com/tr?id=1&ev=PageView", "Pistage Facebook"},
        {"https://www.facebook.com/groups/exemple"},
        {"https://www.exemple.fr/page.html"},
    };
    for (const Attendu& a : cases)
        check(a);
}

/*
 * Unit tests of the address analyser, with definitions written inline instead of read from files.
 * They cover splitting an address with parseURL, the parameter lookup helpers, elimination, engine
 * recognition, request analysis by AnalyseRequeteMoteur with the last simple query it remembers,
 * the fields of a navigation record, and the naming of local copies by time stamp. Each
 * recognition test defines entries on a fresh AnalyseURL, so no remembered query passes from one
 * test to another. The naming tests drive a FixedClock so that every stamp is known.
 */
#include "core/base/Clock.h"
#include "core/history/Analyse_URL.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace keo;

namespace {

// Definitions written as in a file: one line per definition, fields separated by "|".
void define(AnalyseURL& moteurs, const QStringList& lines)
{
    // The line is copied because replace() changes its string in place; turning "|" into tabs
    // hands DispatchElement the tab-separated form of a file line.
    for (const QString& line : lines)
        moteurs.definitions().CreerCollection(
            EngineDefinitions::DispatchElement(QString(line).replace(u'|', u'\t')));
}

struct Requete
{
    const char* nom;
    const char* type;
    const char* equation = "";
    const char* theme = "";
    const char* paquet = "";
    const char* autre = "";
};

// Every request field is compared, and Ident, URL and Jour stay empty in every case of these
// tests.
void expectRequete(const RequeteMoteur& actual, const Requete& expected, const QString& rest)
{
    SCOPED_TRACE(rest.toStdString());
    EXPECT_EQ(actual.NomMoteur, QString::fromUtf8(expected.nom));
    EXPECT_EQ(actual.TypeRech, QString::fromUtf8(expected.type));
    EXPECT_EQ(actual.EqRech, QString::fromUtf8(expected.equation));
    EXPECT_EQ(actual.Theme, QString::fromUtf8(expected.theme));
    EXPECT_EQ(actual.Paquet, QString::fromUtf8(expected.paquet));
    EXPECT_EQ(actual.Autre, QString::fromUtf8(expected.autre));
    EXPECT_TRUE(actual.Ident.isEmpty() && actual.URL.isEmpty() && actual.Jour.isEmpty());
}

} // namespace

TEST(AnalyseUrlParts, SplitsAddresses)
{
    struct Case
    {
        const char* address;
        PartiesURL parts;
    };
    // Fields in order: protocol, separator, host, path, file, extension, bookmark. Without "//"
    // after the scheme, the whole address is the host. The path ends at the last slash of the rest
    // even inside a query ("/s?q=a/b" gives "/s?q=a/" and "b"), and the extension starts at the
    // last dot even after "#".
    const Case cases[] = {
        {"about:blank", {"", "", "about:blank", "", "", "", ""}},
        {"", {"", "", "", "", "", "", ""}},
        {"file:///C:/dossier/page.htm", {"file:", "///", "C:", "/dossier/", "page", ".htm", ""}},
        {"http://h/search?q=a.b", {"http:", "//", "h", "/", "search?q=a", ".b", ""}},
        {"http://www.exemple.fr", {"http:", "//", "www.exemple.fr", "", "", "", ""}},
        {"http://www.exemple.fr/", {"http:", "//", "www.exemple.fr", "/", "", "", ""}},
        {"https://h/a/b/page.html#haut", {"https:", "//", "h", "/a/b/", "page", ".html", "#haut"}},
        {"https://h/a/#haut", {"https:", "//", "h", "/a/", "", "", "#haut"}},
        {"https://h/a/index", {"https:", "//", "h", "/a/", "index", "", ""}},
        {"https://h/p.x#s.y", {"https:", "//", "h", "/", "p.x#s", ".y", ""}},
        {"https://h/s?q=a/b", {"https:", "//", "h", "/s?q=a/", "b", "", ""}},
        {"https://h/a\\b.c", {"https:", "//", "h", "/", "a\\b", ".c", ""}},
        {"C:\\dossier\\page.htm", {"", "", "C:", "\\dossier\\", "page", ".htm", ""}},
        {"\\\\serveur\\partage\\f.txt", {"", "\\\\", "serveur", "\\partage\\", "f", ".txt", ""}},
        {"mailto:anne@exemple.fr", {"", "", "mailto:anne@exemple.fr", "", "", "", ""}},
        {"http:////h/x", {"http:", "////", "h", "/", "x", "", ""}},
    };
    for (const Case& c : cases) {
        const PartiesURL parts = parseURL(QString::fromUtf8(c.address));
        EXPECT_EQ(parts, c.parts) << c.address << " -> " << parts.Protocole.toStdString() << '|'
                                  << parts.Separateur.toStdString() << '|'
                                  << parts.Serveur.toStdString() << '|'
                                  << parts.Chemin.toStdString() << '|'
                                  << parts.Fichier.toStdString() << '|'
                                  << parts.Extension.toStdString() << '|'
                                  << parts.Signet.toStdString();
        // The rest is everything after the host, nothing lost.
        EXPECT_TRUE(QString::fromUtf8(c.address).endsWith(parts.Serveur + parts.Reste()));
    }
}

TEST(AnalyseUrlParts, LooksParametersUp)
{
    // DansChaine gives the 1-based position of the parameter name, found without regard to case,
    // or 0 when absent: "/s?a=1&Q=x" finds "Q=" at 8.
    EXPECT_EQ(DansChaine("", "q="), 0);
    EXPECT_EQ(DansChaine("q=chat", "q="), 1);
    EXPECT_EQ(DansChaine("/s?q=x", "q="), 4);
    EXPECT_EQ(DansChaine("/s?a=1&Q=x", "q="), 8);
    // Only the first occurrence counts, and it must start a parameter.
    EXPECT_EQ(DansChaine("/s?aq=1&q=x", "q="), 0);
    EXPECT_EQ(DansChaine("/s?a=x", "x"), 0);

    // ChaineExtraiteDans reads from a 1-based position up to the next "&" or the end, and "#" does
    // not stop it; position 0 or past the end gives "". In "/s?q=x&y=1", "q=" is at 4, 4 + 2 = 6,
    // and position 6 yields "x".
    EXPECT_EQ(ChaineExtraiteDans("", 1), "");
    EXPECT_EQ(ChaineExtraiteDans("abc", 4), "");
    EXPECT_EQ(ChaineExtraiteDans("abc", 3), "c");
    EXPECT_EQ(ChaineExtraiteDans("abc", 0), "");
    EXPECT_EQ(ChaineExtraiteDans("/s?q=x&y=1", 6), "x");
    EXPECT_EQ(ChaineExtraiteDans("/s?q=x#top", 6), "x#top");
    EXPECT_EQ(ChaineExtraiteDans("/s?q=&y", 6), "");

    // ParameterValue joins both: std::nullopt when the parameter is absent or its name empty, an
    // empty string when it is present without a value.
    EXPECT_EQ(ParameterValue("/s?q=chat&start=10", "start="), QString("10"));
    EXPECT_EQ(ParameterValue("/s?q=chat&start=", "start="), QString(""));
    EXPECT_EQ(ParameterValue("/s?aq=1&q=x", "q="), std::nullopt);
    EXPECT_EQ(ParameterValue("/s?q=chat", ""), std::nullopt);
}

TEST(AnalyseUrlRecognition, EliminatesByHostAndIndicator)
{
    AnalyseURL moteurs;
    // Fields after the tag: entry name, host, path indicator. An empty indicator eliminates the
    // whole host. Otherwise the rest must start with the indicator, compared without case, while
    // the host must match exactly ("H" is kept).
    define(moteurs,
           {"[URL ELIMINE]|Pub|ads.h|", "[URL ELIMINE]|Suivi|h|/ck/", "[URL ELIMINE]|Autre|h|/x"});
    const struct
    {
        const char* host;
        const char* rest;
        const char* nom; // nullptr: kept
    } cases[] = {
        {"ads.h", "/anything?x=1", "Pub"}, {"ads.h", "", "Pub"},
        {"h", "/CK/a?u=1", "Suivi"},       {"h", "/x/y", "Autre"},
        {"h", "/y/ck/", nullptr},          {"H", "/ck/", nullptr},
        {"autre", "/ck/", nullptr},
    };
    for (const auto& c : cases) {
        // The sentinel shows that nom is written only when the address is eliminated.
        QString nom = QStringLiteral("avant");
        const bool eliminated = moteurs.A_Eliminer(nom, c.host, c.rest);
        EXPECT_EQ(eliminated, c.nom != nullptr) << c.host << c.rest;
        EXPECT_EQ(nom, c.nom ? QString(c.nom) : QStringLiteral("avant")) << c.host << c.rest;
    }
}

TEST(AnalyseUrlRecognition, OnlyTheFirstValidEntryOfAHostDecides)
{
    AnalyseURL moteurs;
    // Only the first valid entry of a host is used, never "Encore". Its indicator marks paths,
    // compared without case, that are ordinary pages of the site, and an empty or blank indicator
    // makes every path an engine path.
    define(moteurs, {"[URL VALIDE]|Wiki|w|/wiki/", "[URL VALIDE]|Encore|w|", "[URL VALIDE]|Tout|t|",
                     "[URL VALIDE]|Blancs|b|   "});
    const struct
    {
        const char* host;
        const char* rest;
        const char* nom; // nullptr: an ordinary page
    } cases[] = {
        {"w", "/wiki/Chat", nullptr},
        {"w", "/WIKI/Chat", nullptr},
        {"w", "/w/index.php?search=chat", "Wiki"},
        {"w", "/", "Wiki"},
        {"t", "/wiki/Chat", "Tout"},
        {"t", "", "Tout"},
        {"b", "/x", "Blancs"},
        {"W", "/", nullptr},
        {"inconnu", "/", nullptr},
    };
    for (const auto& c : cases) {
        QString nom = QStringLiteral("avant");
        EXPECT_EQ(moteurs.Valide(nom, c.host, c.rest), c.nom != nullptr) << c.host << c.rest;
        EXPECT_EQ(nom, c.nom ? QString(c.nom) : QStringLiteral("avant")) << c.host << c.rest;
    }
}

TEST(AnalyseUrlRecognition, WorkedExample)
{
    AnalyseURL moteurs;
    // Simple search fields after the host: path indicator, refusing parameter (empty here), query
    // parameter, page parameter. "/search?q=chat+noir&start=10" gives the decoded query "chat
    // noir" and page "10".
    define(moteurs, {"[URL VALIDE]|Moteur|h|", "[RECHERCHE SIMPLE]|Moteur|h|/search||q=|start="});
    QString nom;
    ASSERT_TRUE(moteurs.Valide(nom, "h", "/search?q=chat+noir&start=10"));
    expectRequete(moteurs.AnalyseRequeteMoteur(nom, "h", "/search?q=chat+noir&start=10"),
                  {"Moteur", "Simple", "chat noir", "", "10"}, "start=10");
    // Without the query parameter no entry matches, so the type is "***" and the whole rest goes
    // to Autre.
    expectRequete(moteurs.AnalyseRequeteMoteur(nom, "h", "/search?hl=fr"),
                  {"Moteur", "***", "", "", "", "/search?hl=fr"}, "hl=fr");
    // An empty, "0" or missing page number is page 1.
    for (const char* rest : {"/search?q=x&start=0", "/search?q=x&start=", "/search?q=x"})
        expectRequete(moteurs.AnalyseRequeteMoteur(nom, "h", rest),
                      {"Moteur", "Simple", "x", "", "1"}, rest);
}

TEST(AnalyseUrlRecognition, EachKindOfRequest)
{
    AnalyseURL moteurs;
    // An empty rest or "/" takes the first simple call; otherwise a call needs the rest to equal
    // its indicator exactly, so "/webhp?hl=fr" and "/Avance" are refused. Each complex entry of
    // the host whose mode parameter has its value adds "[operator]value" undecoded, so "chat+noir"
    // keeps its "+".
    define(moteurs, {
                        "[APPEL SIMPLE]|Accueil|m|/webhp",
                        "[APPEL SIMPLE]|Images|m|/imghp",
                        "[APPEL INDIRECT]|Indirect|m|/redir|non|?|",
                        "[APPEL AVANCE]|Formulaire|m|/avance",
                        "[APPEL THEMATIQUE]|Annuaire|m|/dir/",
                        "[RECHERCHE THEMATIQUE]|Themes|m|/cat|q=|cat=|p=",
                        "[RECHERCHE SIMPLE]|Images|m|tbm=isch||q=|start=",
                        "[RECHERCHE SIMPLE]|Web|m|/search|safe=|q=|start=",
                        "[RECHERCHE AVANCE]|Avance|m|/search?as_q=||as_q=|start=",
                        "[AVANCE COMPLEXE]|Complexe|m|/adv|ET|mode=|avance|all=|pg=",
                        "[AVANCE COMPLEXE]|Complexe|m|/adv|SAUF|mode=|avance|none=|pg=",
                        "[AVANCE COMPLEXE]|Complexe|autre|/adv|OU|mode=|avance|all=|pg=",
                    });
    const struct
    {
        const char* rest;
        Requete expected;
    } cases[] = {
        {"", {"Accueil", "Appel"}},
        {"/", {"Accueil", "Appel"}},
        {"/webhp", {"Accueil", "Appel"}},
        {"/imghp", {"Images", "Appel"}},
        {"/redir?sciences", {"Indirect", "Appel Indirect", "", "sciences"}},
        // Without the marker the theme is the whole rest.
        {"/REDIR/lettres", {"Indirect", "Appel Indirect", "", "/REDIR/lettres"}},
        {"/avance", {"Formulaire", "Appel Avancé"}},
        {"/dir/", {"Annuaire", "Thématique", "", "Appel"}},
        {"/DIR/Sciences/Maths", {"Annuaire", "Thématique", "", "Sciences/Maths"}},
        {"/cat?cat=Histoire+de+France&q=rois%E9&p=2",
         {"Themes", "Thématique", "roisé", "Histoire de France", "2"}},
        {"/search?q=chat&tbm=isch", {"Images", "Simple", "chat", "", "1"}},
        {"/search?tbm=isch&q=chat&start=20", {"Images", "Simple", "chat", "", "20"}},
        // Not the whole parameter: the web entry takes it.
        {"/search?q=chat&tbm=ischx", {"Web", "Simple", "chat", "", "1"}},
        {"/search?as_q=chat+noir&as_epq=", {"Avance", "Avancée", "chat noir", "", "1"}},
        {"/adv?mode=AVANCE&all=chat+noir&none=chien&pg=0",
         {"Complexe", "Avancée", "[ET]chat+noir[SAUF]chien", "", "1"}},
        {"/adv?mode=avance&none=chien&pg=3", {"Complexe", "Avancée", "[SAUF]chien", "", "3"}},
    };
    // A matching entry replaces the incoming name "Entrant" with its own.
    for (const auto& c : cases)
        expectRequete(moteurs.AnalyseRequeteMoteur("Entrant", "m", c.rest), c.expected, c.rest);

    // Refused or unmatched: the rest is kept, the name is the incoming one.
    for (const char* rest : {"/redir?non", "/Avance", "/cat?cat=Histoire", "/search?q=x&safe=on",
                             "/webhp?hl=fr", "/adv?mode=simple&all=x"})
        expectRequete(moteurs.AnalyseRequeteMoteur("Entrant", "m", rest),
                      {"Entrant", "***", "", "", "", rest}, rest);
    // An applying complex entry without a query names the request all the same.
    expectRequete(moteurs.AnalyseRequeteMoteur("Entrant", "m", "/adv?mode=avance&all="),
                  {"Complexe", "***", "", "", "", "/adv?mode=avance&all="}, "complex name");
}

TEST(AnalyseUrlRecognition, ThematicThemeAndQueryCarryAcrossEntries)
{
    AnalyseURL moteurs;
    define(moteurs, {"[RECHERCHE THEMATIQUE]|Premier|m|/cat|zz=|cat=|p=",
                     "[RECHERCHE THEMATIQUE]|Second|m|/cat|q=|rubrique=|p="});
    // The first entry finds the theme but not its query "zz=", and the second finds the query but
    // not its theme "rubrique=". The result joins both under the second entry's name.
    expectRequete(moteurs.AnalyseRequeteMoteur("Entrant", "m", "/cat?cat=Histoire&q=rois"),
                  {"Second", "Thématique", "rois", "Histoire", "1"}, "carried theme");
}

TEST(AnalyseUrlRecognition, NextPageTakesTheLastQueryOfTheSameEngine)
{
    AnalyseURL moteurs;
    // "//LAST//" as the query parameter reuses the remembered query, but only while the last
    // simple search came from an engine of the same name.
    define(moteurs, {"[RECHERCHE SIMPLE]|Moteur|m|/search||q=|start=",
                     "[RECHERCHE SIMPLE]|Moteur|m|/next||//LAST//|page=",
                     "[RECHERCHE SIMPLE]|Autre|n|/search||q=|start=",
                     "[RECHERCHE SIMPLE]|Vide|v|/search|||start="});
    EXPECT_TRUE(moteurs.lastEquation().isEmpty());
    // Nothing remembered yet.
    expectRequete(moteurs.AnalyseRequeteMoteur("Moteur", "m", "/next?page=2"),
                  {"Moteur", "***", "", "", "", "/next?page=2"}, "nothing yet");

    expectRequete(moteurs.AnalyseRequeteMoteur("Moteur", "m", "/search?q=chat+noir"),
                  {"Moteur", "Simple", "chat noir", "", "1"}, "search");
    EXPECT_EQ(moteurs.lastEquation(), "chat noir");
    EXPECT_EQ(moteurs.lastEngine(), "Moteur");
    // The remembered query and the page parameter of the "/next" entry combine into "chat noir" on
    // page "2".
    expectRequete(moteurs.AnalyseRequeteMoteur("Moteur", "m", "/next?page=2"),
                  {"Moteur", "Simple", "chat noir", "", "2"}, "next page");

    expectRequete(moteurs.AnalyseRequeteMoteur("Autre", "n", "/search?q=chien"),
                  {"Autre", "Simple", "chien", "", "1"}, "other engine");
    EXPECT_EQ(moteurs.lastEngine(), "Autre");
    // The search by "Autre" changed lastEngine, so "Moteur" no longer borrows the query and the
    // request is unmatched.
    expectRequete(moteurs.AnalyseRequeteMoteur("Moteur", "m", "/next?page=3"),
                  {"Moteur", "***", "", "", "", "/next?page=3"}, "after another engine");

    // An entry without a query parameter never borrows another engine's query.
    expectRequete(moteurs.AnalyseRequeteMoteur("Vide", "v", "/search?start=2"),
                  {"Vide", "***", "", "", "", "/search?start=2"}, "empty Equ");
    EXPECT_EQ(moteurs.lastEquation(), "chien");
}

TEST(AnalyseUrlRecognition, AdvancedSearchesRememberNothing)
{
    AnalyseURL moteurs;
    define(moteurs,
           {"[RECHERCHE AVANCE]|Avance|m|/s||q=|", "[RECHERCHE SIMPLE]|Avance|m|/n||//LAST//|"});
    // Advanced searches leave lastEquation and lastEngine untouched, so a following "//LAST//"
    // entry finds nothing; the empty page parameter still gives page "1".
    expectRequete(moteurs.AnalyseRequeteMoteur("Avance", "m", "/s?q=x"),
                  {"Avance", "Avancée", "x", "", "1"}, "advanced");
    EXPECT_TRUE(moteurs.lastEquation().isEmpty());
    EXPECT_TRUE(moteurs.lastEngine().isEmpty());
}

TEST(AnalyseUrlNavigation, ContentFields)
{
    const struct
    {
        const char* content;
        const char* url;
        const char* cadre;
    } cases[] = {
        {"origine : page courante;vers cadre : - ;http://a;b?q=1", "http://a;b?q=1",
         "vers cadre : - "},
        {";vers cadre : haut;http://b", "http://b", "vers cadre : haut"},
        {"http://x", "http://x", ""},
        {"o;c", "o;c", "c"},
        {";;", "", ""},
    };
    // The URL is everything after the second ";", including any semicolons it holds, and the frame
    // is the second field. With no ";" the whole content is the URL and the frame is empty; with
    // one ";" the URL is still the whole content and the frame is the text after it.
    for (const auto& c : cases) {
        EXPECT_EQ(URLDNav(c.content), c.url) << c.content;
        EXPECT_EQ(CadreDNav(c.content), c.cadre) << c.content;
    }
}

TEST(AnalyseUrlNavigation, ReplaysOfLocalCopies)
{
    const QString html = QStringLiteral("/home/u/Users/anne/html");
    // A "file:" address counts as a local copy when its path, compared without case and with "%20"
    // read as a space, lies under the given html folder. Another user's folder, a web address or
    // an empty folder gives false.
    EXPECT_TRUE(AppelFichierTelech("file:///home/u/Users/anne/html/020307_090503.htm", html));
    EXPECT_TRUE(AppelFichierTelech("FILE:///HOME/U/USERS/ANNE/HTML/a.htm", html));
    EXPECT_TRUE(AppelFichierTelech("file:///tmp/Mes%20Users/anne/html/a.htm",
                                   QStringLiteral("/tmp/Mes Users/anne/html")));
    EXPECT_FALSE(AppelFichierTelech("file:///home/u/Users/paul/html/a.htm", html));
    EXPECT_FALSE(AppelFichierTelech("http://www.exemple.fr/", html));
    EXPECT_FALSE(AppelFichierTelech("http://www.exemple.fr/", QString()));
}

TEST(AnalyseUrlNavigation, TimeStampAndLocalCopyNames)
{
    FixedClock clock(QDateTime(QDate(2002, 3, 7), QTime(9, 5, 3)));
    AnalyseURL moteurs;
    // The stamp is two-digit year, month and day, "_", then two-digit hour, minute and second,
    // taken from the clock; StringDateTimeNow also stores it as lastDateTime.
    EXPECT_EQ(moteurs.StringDateTimeNow(clock), "020307_090503");
    EXPECT_EQ(moteurs.lastDateTime(), "020307_090503");
    EXPECT_TRUE(moteurs.baseFileName().isEmpty());

    const QString top = QStringLiteral("origine : page courante;vers cadre : - ;http://a/");
    const QString frame = QStringLiteral("origine : page courante;vers cadre : haut;http://a/h");
    // A whole-window navigation (frame "-", no frame field, or no ";" at all) starts a new base
    // name and resets the frame count. Each frame navigation adds the next number to the current
    // base.
    EXPECT_EQ(moteurs.CreeNomFichierLocal(top, clock), "020307_090503.htm");
    EXPECT_EQ(moteurs.CreeNomFichierLocal(frame, clock), "020307_090503.1.htm");
    EXPECT_EQ(moteurs.CreeNomFichierLocal(frame, clock), "020307_090503.2.htm");
    EXPECT_EQ(moteurs.frameCount(), 2);

    // A second whole-window page within the same second gets a name of its own.
    EXPECT_EQ(moteurs.CreeNomFichierLocal(top, clock), "020307_090503-2.htm");
    EXPECT_EQ(moteurs.frameCount(), 0);
    EXPECT_EQ(moteurs.CreeNomFichierLocal(frame, clock), "020307_090503-2.1.htm");
    // A third whole-window page within the same second takes the suffix "-3".
    EXPECT_EQ(moteurs.CreeNomFichierLocal(";;http://b/", clock), "020307_090503-3.htm");

    // A time stamp for another use leaves the frame names alone.
    clock.advanceSeconds(1);
    EXPECT_EQ(moteurs.StringDateTimeNow(clock), "020307_090504");
    EXPECT_EQ(moteurs.CreeNomFichierLocal(frame, clock), "020307_090503-3.1.htm");
    EXPECT_EQ(moteurs.baseFileName(), "020307_090503-3");
    // Only a whole-window navigation takes a new stamp, here the advanced second.
    EXPECT_EQ(moteurs.CreeNomFichierLocal(QStringLiteral("http://c/"), clock), "020307_090504.htm");

    clock.set(QDateTime(QDate(2010, 12, 31), QTime(23, 59, 59)));
    EXPECT_EQ(moteurs.StringDateTimeNow(clock), "101231_235959");
    clock.set(QDateTime(QDate(2000, 1, 1), QTime(0, 0, 0)));
    EXPECT_EQ(moteurs.StringDateTimeNow(clock), "000101_000000");
}

TEST(AnalyseUrlNavigation, ARedirectionKeepsTheCopyNameOfTheNavigationItContinues)
{
    FixedClock clock(QDateTime(QDate(2002, 3, 7), QTime(9, 5, 3)));
    AnalyseURL moteurs;
    const QString top = QStringLiteral("origine : inconnue;vers cadre : - ;http://a/");
    const QString frame = QStringLiteral("origine : inconnue;vers cadre : haut;http://a/h");
    // The first navigation of a run has no name to continue.
    EXPECT_EQ(moteurs.CreeNomFichierLocal(top, clock, true), "020307_090503.htm");
    clock.advanceSeconds(2);
    // With true as the third argument, a whole-window navigation keeps the current base name even
    // two seconds later, and frame numbering goes on from where it was.
    EXPECT_EQ(moteurs.CreeNomFichierLocal(top, clock, true), "020307_090503.htm");
    EXPECT_EQ(moteurs.CreeNomFichierLocal(frame, clock), "020307_090503.1.htm");
    EXPECT_EQ(moteurs.CreeNomFichierLocal(top, clock, true), "020307_090503.htm");
    // The frames of the page it leads to go on being numbered after the same stamp.
    EXPECT_EQ(moteurs.CreeNomFichierLocal(frame, clock), "020307_090503.2.htm");
    // Without the flag, a new stamp is taken from the clock, now two seconds on.
    EXPECT_EQ(moteurs.CreeNomFichierLocal(top, clock), "020307_090505.htm");
}

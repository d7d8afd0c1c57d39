/*
 * Checks how TypedAddress turns typed text into the address to open. Text it takes for an address
 * is kept, or completed with a scheme; anything else becomes a search URL with the words
 * percent-encoded and joined by "+". Every case goes through expectAdresses, which compares the
 * result for one typed string under a given set of engine definitions. The first test has no
 * definitions, so it uses the built-in search. The second loads definitions whose marked default
 * engine replaces it.
 */
#include "core/history/TypedAddress.h"

#include "core/history/EngineDefinitions.h"

#include <gtest/gtest.h>

using namespace keo;

namespace {

// One typed string and the address expected for it, both UTF-8 literals so accented input can be
// written as is.
struct Saisie
{
    const char* tape;
    const char* adresse;
};

void expectAdresses(const EngineDefinitions& defs, const std::vector<Saisie>& cases)
{
    for (const Saisie& c : cases) {
        // Tags a failure with the typed text, since all cases share one assertion.
        SCOPED_TRACE(c.tape);
        EXPECT_EQ(TypedAddress(QString::fromUtf8(c.tape), defs), QString::fromUtf8(c.adresse));
    }
}

} // namespace

TEST(TypedAddress, AddressesAreShownAndWordsSearchedWithGoogleFrance)
{
    const EngineDefinitions aucune;
    // Outer spaces are trimmed, and a run of inner spaces becomes a single "+" in a query. Empty
    // or blank input gives an empty address, not a search.
    expectAdresses(
        aucune,
        {
            {"http://www.site-un.test/page2.html", "http://www.site-un.test/page2.html"},
            {"  HTTPS://fr.wikipedia.org/wiki/Chat ", "HTTPS://fr.wikipedia.org/wiki/Chat"},
            {"file:///home/anne/page.htm", "file:///home/anne/page.htm"},
            {"about:blank", "about:blank"},
            {"www.site-un.test", "http://www.site-un.test"},
            {"fr.wikipedia.org/wiki/Chat", "http://fr.wikipedia.org/wiki/Chat"},
            {"lemonde.fr?x=1", "http://lemonde.fr?x=1"},
            {"école.fr", "http://école.fr"},
            {"localhost:8080/essai", "http://localhost:8080/essai"},
            {"192.168.1.10", "http://192.168.1.10"},
            {"/home/anne/page.htm", "file:///home/anne/page.htm"},
            // A space after a whole host is part of the address.
            {"https://www.site-un.test/mon fichier.htm",
             "https://www.site-un.test/mon%20fichier.htm"},
            // Words: no dot, a number, spaces, a word before a colon that is no scheme.
            {"chat", "https://www.google.fr/search?q=chat"},
            {"chat  noir ", "https://www.google.fr/search?q=chat+noir"},
            {"3.14", "https://www.google.fr/search?q=3.14"},
            {"www.site-un.test est bien",
             "https://www.google.fr/search?q=www.site-un.test+est+bien"},
            {"note: crème brûlée",
             "https://www.google.fr/search?q=note%3A+cr%C3%A8me+br%C3%BBl%C3%A9e"},
            // A scheme before no host is no address: no site named "http".
            {"http://nexiste pas/", "https://www.google.fr/search?q=http%3A%2F%2Fnexiste+pas%2F"},
            {"http:// chat", "https://www.google.fr/search?q=http%3A%2F%2F+chat"},
            {"c++ & java?", "https://www.google.fr/search?q=c%2B%2B+%26+java%3F"},
            {"l'école.fr", "https://www.google.fr/search?q=l%27%C3%A9cole.fr"},
            {"", ""},
            {"   ", ""},
        });
}

TEST(TypedAddress, TheFirstEngineMarkedInTheDefinitionsSearches)
{
    EngineDefinitions defs;
    // Tab-separated, CRLF-ended lines. Of the three default-search markings, the file: one is
    // skipped, and the first web one, Cherche, wins over the one after it.
    defs.addText(QStringLiteral("[NOM MOTEUR]\tCherche\r\n"
                                "[URL VALIDE]\tCherche\twww.cherche.test\t\r\n"
                                // Only web addresses are taken.
                                "[RECHERCHE PAR DEFAUT]\tLocal\tfile:///tmp/?q=\r\n"
                                "[RECHERCHE PAR DEFAUT]\tCherche\t"
                                "http://www.cherche.test/recherche?q=\r\n"
                                "[RECHERCHE PAR DEFAUT]\tQwant\thttps://www.qwant.com/?q=\r\n"));
    // The marking is no engine definition of the ten lists.
    EXPECT_EQ(defs.count(), 1);
    EXPECT_EQ(DefaultSearchEngine(defs).Nom, "Cherche");
    expectAdresses(defs, {{"chat noir", "http://www.cherche.test/recherche?q=chat+noir"},
                          {"www.cherche.test", "http://www.cherche.test"}});
}

/*
 * Exercises the test web server two ways: raw HTTP/1.1 requests written over a socket with a
 * chosen Host header, and a real web engine view that reaches the fixture host names through it.
 * The raw path goes through fetch, which spins events until the reply is whole and splits it into
 * a Reply; parameterised suites then check status, content type and body fragments for each host
 * and path. The server is shared through webServer(), so tests that read its request log clear it
 * first and read it after their loads. The never-ending page stays open until terminerPagesSansFin
 * is called, which the tests do themselves.
 */
#include "support/LocalWebServer.h"

#include "core/base/TextFile.h"
#include "core/history/Analyse_URL.h"
#include "support/E2eEnvironment.h"

#include <QSet>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <gtest/gtest.h>

// Declared in the global namespace, where QString lives, so googletest finds it by
// argument-dependent lookup and prints QString values as quoted text in failure messages.
static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace keo::test {
namespace {

// What came back from one request sent by hand, with the Host header of our choice.
struct Reply
{
    // Stays 0 when the blank line ending the headers never arrived.
    int status = 0;
    // The status line is part of this block too, and all of it is lower case, so hasHeader lowers
    // its argument before searching.
    QByteArray headers; // the header lines, lower case
    QByteArray body;
    bool complete = false; // the whole body, as its length or the connection's end says

    // A plain substring search, so it works as a prefix match on the value: "content-type:
    // text/html" also matches a line that goes on with a charset.
    bool hasHeader(const QByteArray& line) const { return headers.contains(line.toLower()); }
};

// Sends one GET over a fresh socket and spins events in qWaitFor until the reply is complete or
// waitMs passes. On timeout it returns whatever arrived, with complete left false. The server only
// answers while events run, so a blocking read here would never see a reply.
Reply fetch(const QString& host, const QByteArray& target, int waitMs = 10000)
{
    QTcpSocket socket;
    QByteArray received;
    bool closed = false;
    // Data arrives in pieces, so chunks are only appended here; all parsing happens in the wait
    // predicate.
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] { received += socket.readAll(); });
    QObject::connect(&socket, &QTcpSocket::disconnected, [&] { closed = true; });
    socket.connectToHost(QStringLiteral("127.0.0.1"), webServer().port());
    // The request is written before the connection is made; the socket buffers it and sends it
    // once connected.
    socket.write("GET " + target + " HTTP/1.1\r\nHost: " + host.toLatin1() + "\r\n\r\n");

    Reply reply;
    // Both stay -1 until the headers are parsed; a length of -1 means the reply has no
    // content-length.
    qsizetype length = -1;
    qsizetype bodyStart = -1;
    (void)QTest::qWaitFor(
        [&] {
            // Headers are parsed once, the first time the blank line shows up.
            if (bodyStart < 0) {
                const qsizetype end = received.indexOf("\r\n\r\n");
                // Before the headers end, only a closed connection stops the wait, and complete
                // then stays false with status 0.
                if (end < 0)
                    return closed;
                // Skips the four bytes of the blank-line separator.
                bodyStart = end + 4;
                reply.headers = received.left(end).toLower();
                // In "http/1.1 200 ok" the characters at offsets 9 to 11 are "200".
                reply.status = reply.headers.mid(9, 3).toInt();
                // The leading CRLF anchors the match at a line start; 18 is the length of this
                // pattern, so the value starts right after it.
                const qsizetype at = reply.headers.indexOf("\r\ncontent-length: ");
                if (at >= 0)
                    length = reply.headers.mid(at + 18).split('\r').first().toLongLong();
            }
            // Without a content-length, as for the never-ending page, only the server closing the
            // connection completes the body.
            reply.complete = closed || (length >= 0 && received.size() - bodyStart >= length);
            return reply.complete;
        },
        waitMs);
    // Headers that never ended leave the body empty.
    if (bodyStart >= 0)
        reply.body = received.mid(bodyStart);
    return reply;
}

// One static file expectation: Host header, request target, expected status, a content-type prefix
// and a fragment the body must contain.
struct FileCase
{
    const char* host;
    const char* target;
    int status;
    const char* contentType;
    const char* bodyPart;
};

// Prints host and target so each failing case can be recognised in the test output.
void PrintTo(const FileCase& c, std::ostream* os)
{
    *os << c.host << ' ' << c.target;
}

class LocalWebServerFiles : public ::testing::TestWithParam<FileCase>
{
};

TEST_P(LocalWebServerFiles, AnswersByHostAndPath)
{
    const FileCase& c = GetParam();
    const Reply reply = fetch(QString::fromLatin1(c.host), c.target);
    ASSERT_TRUE(reply.complete);
    EXPECT_EQ(reply.status, c.status);
    EXPECT_TRUE(reply.hasHeader(QByteArray("content-type: ") + c.contentType))
        << reply.headers.data();
    EXPECT_TRUE(reply.body.contains(c.bodyPart));
}

// Beyond plain files, the cases check that host case and an explicit port are ignored, that the
// bare address with any port gets the server's own page, and that ".." in the path or as the host
// yields a 404 rather than reaching another site's folder.
INSTANTIATE_TEST_SUITE_P(
    LocalWebServer, LocalWebServerFiles,
    ::testing::Values(
        FileCase{"www.site-un.test", "/", 200, "text/html", "<TITLE>Site un - accueil</TITLE>"},
        FileCase{"WWW.Site-Un.test:80", "/index.html", 200, "text/html", "Site un - accueil"},
        FileCase{"www.site-un.test", "/img/a.png", 200, "image/png", "\x89PNG"},
        FileCase{"www.site-un.test", "/img/b.gif", 200, "image/gif", "GIF89a"},
        FileCase{"www.site-un.test", "/img/photo.jpg", 200, "image/jpeg", "JFIF"},
        FileCase{"www.site-un.test", "/style.css", 200, "text/css", "img/motif.png"},
        FileCase{"www.site-un.test", "/erreurs.js", 200, "text/javascript", "rien.propriete"},
        FileCase{"www.site-un.test", "/docs/lisezmoi.txt", 200, "text/plain", "texte"},
        FileCase{"www.site-un.test", "/docs/dossier.zip", 200, "application/zip", "PK"},
        FileCase{"www.site-deux.test", "/utf8.html", 200, "text/html", "\xc3\xa9t\xc3\xa9"},
        FileCase{"www.site-deux.test", "/cadres.html", 200, "text/html", "name=\"droite\""},
        FileCase{"127.0.0.1:1", "/", 200, "text/html", "Serveur local des essais"},
        FileCase{"www.site-un.test", "/absente.html", 404, "text/html", "introuvable"},
        FileCase{"www.inconnu.test", "/", 404, "text/html", "introuvable"},
        FileCase{"www.site-un.test", "/../www.site-deux.test/index.html", 404, "text/html",
                 "introuvable"},
        FileCase{"..", "/www.site-un.test/index.html", 404, "text/html", "introuvable"}));

// Expectation for a generated page; each part may be a lower-case header line or a piece of the
// body.
struct PageCase
{
    const char* host;
    const char* target;
    int status;
    std::vector<const char*> parts;
};

void PrintTo(const PageCase& c, std::ostream* os)
{
    *os << c.host << ' ' << c.target;
}

class LocalWebServerPages : public ::testing::TestWithParam<PageCase>
{
};

TEST_P(LocalWebServerPages, BuildsThePage)
{
    const PageCase& c = GetParam();
    const Reply reply = fetch(QString::fromLatin1(c.host), c.target);
    ASSERT_TRUE(reply.complete);
    EXPECT_EQ(reply.status, c.status);
    // Joins headers and body again so one search covers both; headers are lower case, which is why
    // header parts in the cases are written in lower case.
    const QByteArray all = reply.headers + "\r\n\r\n" + reply.body;
    for (const char* part : c.parts)
        EXPECT_TRUE(all.contains(part)) << part;
}

// The search pages echo the query into the title and field with HTML escaping, and their next link
// keeps the original encoding while advancing the page: page=1 gives page=2, start=10 gives
// start=20. The click addresses answer 302 with the decoded target in location.
INSTANTIATE_TEST_SUITE_P(
    LocalWebServer, LocalWebServerPages,
    ::testing::Values(
        PageCase{"www.cherche.test",
                 "/recherche?q=chat&page=1",
                 200,
                 {"<TITLE>chat - Cherche</TITLE>", "http://www.site-un.test/page2.html",
                  "/recherche?q=chat&amp;page=2\">Page suivante"}},
        PageCase{"www.cherche.test",
                 "/recherche?q=caf%E9+cr%E8me&page=2",
                 200,
                 {"<TITLE>caf\xe9 cr\xe8me - Cherche</TITLE>", "value=\"caf\xe9 cr\xe8me\"",
                  "http://www.site-deux.test/cadres.html",
                  "/recherche?q=caf%E9+cr%E8me&amp;page=3\">Page suivante"}},
        PageCase{"www.cherche.test",
                 "/recherche?q=%3Cb%3E&page=3",
                 200,
                 {"<TITLE>&lt;b&gt; - Cherche</TITLE>", "titre-change.html"}},
        PageCase{"www.cherche.test",
                 "/clic?u=http%3A%2F%2Fwww.site-deux.test%2F",
                 302,
                 {"location: http://www.site-deux.test/"}},
        PageCase{"www.google.fr",
                 "/search?q=chat&start=10",
                 200,
                 {"<TITLE>chat - Recherche Google</TITLE>", "/search?q=chat&amp;start=20"}},
        PageCase{"www.google.fr",
                 "/url?q=http%3A%2F%2Fwww.site-deux.test%2F",
                 302,
                 {"location: http://www.site-deux.test/"}},
        PageCase{"www.site-un.test",
                 LocalWebServer::kTelechargement,
                 200,
                 {"content-type: application/octet-stream",
                  "content-disposition: attachment; filename=\"telechargement.bin\""}},
        PageCase{
            "www.site-un.test", "/_keo/img/417.png", 200, {"content-type: image/png", "\x89PNG"}}));

// The third page is the last one, so it has no next link.
TEST(LocalWebServer, CherchePageWithoutNextOnTheLastPage)
{
    const Reply reply = fetch(QStringLiteral("www.cherche.test"), "/recherche?q=chat&page=3");
    EXPECT_FALSE(reply.body.contains("Page suivante"));
}

// Each page numbers its images from 1; checking the exact count, the first, the last and the
// absence of count+1 pins the range to 1..count.
TEST(LocalWebServer, ImagePagesShowDistinctImages)
{
    for (const auto& [target, count] :
         {std::pair{LocalWebServer::kImages500, 500}, std::pair{LocalWebServer::kImages100, 100}}) {
        const Reply reply = fetch(QStringLiteral("www.site-un.test"), target);
        ASSERT_TRUE(reply.complete);
        EXPECT_EQ(reply.body.count("<IMG src=\"/_keo/img/"), count);
        EXPECT_TRUE(reply.body.contains("<IMG src=\"/_keo/img/1.png\""));
        EXPECT_TRUE(reply.body.contains("/_keo/img/" + QByteArray::number(count) + ".png\""));
        EXPECT_FALSE(reply.body.contains("/_keo/img/" + QByteArray::number(count + 1) + ".png\""));
    }
}

// A longer wait for the large body, which must reach kTailleGrandePage and go no more than 200
// bytes past it, ending with the closing tags.
TEST(LocalWebServer, BigPageHasTwentyMegabytes)
{
    const Reply reply =
        fetch(QStringLiteral("www.site-un.test"), LocalWebServer::kGrandePage, 30000);
    ASSERT_TRUE(reply.complete);
    EXPECT_GE(reply.body.size(), LocalWebServer::kTailleGrandePage);
    EXPECT_LT(reply.body.size(), LocalWebServer::kTailleGrandePage + 200);
    EXPECT_TRUE(reply.body.endsWith("</BODY></HTML>\n"));
}

// The first fetch gives up after 500 ms and sees only the start of the page. The second fetch
// waits while a timer ends every open page at 300 ms.
TEST(LocalWebServer, NeverEndingPageEndsOnlyWhenTold)
{
    LocalWebServer& server = webServer();
    const Reply partial =
        fetch(QStringLiteral("www.site-un.test"), LocalWebServer::kPageSansFin, 500);
    EXPECT_FALSE(partial.complete);
    EXPECT_EQ(partial.status, 200);
    EXPECT_FALSE(partial.hasHeader("content-length"));
    EXPECT_TRUE(partial.body.contains("<TITLE>Page sans fin</TITLE>"));

    // A second one, ended while the client waits.
    QTimer::singleShot(300, &server, [&server] {
        EXPECT_EQ(server.pagesSansFinOuvertes(), 1);
        server.terminerPagesSansFin();
    });
    const Reply ended = fetch(QStringLiteral("www.site-un.test"), LocalWebServer::kPageSansFin);
    EXPECT_TRUE(ended.complete);
    EXPECT_TRUE(ended.body.endsWith("</BODY></HTML>\n"));
    // Ending the pages also clears the count.
    EXPECT_EQ(server.pagesSansFinOuvertes(), 0);
}

// The server logs the host without its port, the path without its query and the raw query apart;
// url() rebuilds the address from them.
TEST(LocalWebServer, LogsEveryRequest)
{
    LocalWebServer& server = webServer();
    server.clearRequests();
    // The spy must exist before the fetches, since it only counts signals emitted after it is
    // created.
    QSignalSpy served(&server, &LocalWebServer::requestServed);
    fetch(QStringLiteral("www.site-deux.test:8080"), "/utf8.html");
    fetch(QStringLiteral("www.cherche.test"), "/recherche?q=caf%E9&page=1");
    fetch(QStringLiteral("www.site-un.test"), "/absente.html");

    const QList<ServedRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), 3);
    EXPECT_EQ(served.count(), 3);
    EXPECT_EQ(requests[0].host, QStringLiteral("www.site-deux.test"));
    EXPECT_EQ(requests[0].path, QStringLiteral("/utf8.html"));
    EXPECT_EQ(requests[0].status, 200);
    EXPECT_EQ(requests[1].query, QByteArray("q=caf%E9&page=1"));
    EXPECT_EQ(requests[1].url(),
              QStringLiteral("http://www.cherche.test/recherche?q=caf%E9&page=1"));
    EXPECT_EQ(requests[2].status, 404);
    server.clearRequests();
    EXPECT_TRUE(server.requests().isEmpty());
}

// The browser reaches every host name through the server.
class LocalWebServerBrowser : public ::testing::Test
{
protected:
    // Loads the address and waits for the load to end; false when it fails or never ends.
    bool load(const QUrl& url, int waitMs = 15000)
    {
        // Created before load so a load that finishes at once is still caught; the signal's single
        // argument says whether the load succeeded.
        QSignalSpy finished(&view, &QWebEngineView::loadFinished);
        view.load(url);
        if (!finished.wait(waitMs))
            return false;
        return finished.first().first().toBool();
    }
    // Compares the exact path, so the query part of a request never matters here.
    bool wasRequested(const QString& host, const QString& path) const
    {
        for (const ServedRequest& request : webServer().requests()) {
            if (request.host == host && request.path == path)
                return true;
        }
        return false;
    }

    void SetUp() override
    {
        // Clears the shared log so wasRequested sees only this test's requests; the view is shown
        // so pages lay out and fetch their resources.
        webServer().clearRequests();
        view.resize(800, 600);
        view.show();
    }

    QWebEngineView view;
};

struct TitleCase
{
    const char* url;
    const char* title;
};

TEST_F(LocalWebServerBrowser, ShowsTheFixturePagesUnderTheirHostNames)
{
    const TitleCase cases[] = {
        {"http://www.site-un.test/", "Site un - accueil"},
        {"http://www.site-un.test/page2.html", "Site un - deuxi\u00e8me page"},
        {"http://www.site-un.test/guillemets.html", "Le \"chat\" et la souris"},
        {"http://www.site-deux.test/utf8.html", "Site deux - \u00e9t\u00e9 \u00e0 la mer"},
        {"http://www.site-deux.test/utf8-court.html", "Site deux - le\u00e7on \u00e0 l'\u00e9cole"},
        {"http://www.cherche.test/recherche?q=chat&page=1", "chat - Cherche"},
        {"http://www.google.fr/search?q=chat", "chat - Recherche Google"},
        {"http://pub.regie.test/", "R\u00e9gie - publicit\u00e9"},
    };
    for (const TitleCase& c : cases) {
        SCOPED_TRACE(c.url);
        ASSERT_TRUE(load(QUrl(QString::fromUtf8(c.url))));
        EXPECT_EQ(view.title(), QString::fromUtf8(c.title));
    }
    // Logged by path alone, without its query.
    EXPECT_TRUE(wasRequested(QStringLiteral("www.google.fr"), QStringLiteral("/search")));
}

TEST_F(LocalWebServerBrowser, ReachesTheServerByItsOwnAddress)
{
    ASSERT_TRUE(load(webServer().localUrl()));
    EXPECT_EQ(view.title(), QStringLiteral("Serveur local des essais"));
    EXPECT_TRUE(wasRequested(QStringLiteral("127.0.0.1"), QStringLiteral("/")));
}

// Success needs the page and each listed subresource, including images named only from the
// stylesheet.
TEST_F(LocalWebServerBrowser, LoadsEveryResourceOfTheFirstSite)
{
    ASSERT_TRUE(load(LocalWebServer::siteUrl(QStringLiteral("www.site-un.test"))));
    for (const char* path :
         {"/", "/style.css", "/img/a.png", "/img/b.gif", "/img/fond.png", "/img/motif.png"}) {
        EXPECT_TRUE(wasRequested(QStringLiteral("www.site-un.test"), QString::fromLatin1(path)))
            << path;
    }
}

TEST_F(LocalWebServerBrowser, LoadsBothFramesOfTheFrameset)
{
    ASSERT_TRUE(load(LocalWebServer::siteUrl(QStringLiteral("www.site-deux.test"),
                                             QStringLiteral("/cadres.html"))));
    for (const char* path : {"/cadres.html", "/gauche.html", "/droite.html", "/img/c.png"}) {
        EXPECT_TRUE(wasRequested(QStringLiteral("www.site-deux.test"), QString::fromLatin1(path)))
            << path;
    }
}

// A long wait for each heavy page.
TEST_F(LocalWebServerBrowser, LoadsTheHeavyPages)
{
    ASSERT_TRUE(load(LocalWebServer::siteUrl(QStringLiteral("www.site-un.test"),
                                             QString::fromLatin1(LocalWebServer::kGrandePage)),
                     60000));
    EXPECT_EQ(view.title(), QStringLiteral("Grande page"));

    // Cleared between the two loads so only the image page's requests are counted.
    webServer().clearRequests();
    ASSERT_TRUE(load(LocalWebServer::siteUrl(QStringLiteral("www.site-un.test"),
                                             QString::fromLatin1(LocalWebServer::kImages500)),
                     60000));
    EXPECT_EQ(view.title(), QStringLiteral("Page de 500 images"));
    // A set, so a repeated request for one image counts once; 500 means every image was fetched
    // with status 200.
    QSet<QString> images;
    for (const ServedRequest& request : webServer().requests()) {
        if (request.path.startsWith(QLatin1String("/_keo/img/")) && request.status == 200)
            images.insert(request.path);
    }
    EXPECT_EQ(images.size(), 500);
}

TEST_F(LocalWebServerBrowser, OffersTheDownloads)
{
    QStringList offered;
    // Each offered download is recorded by its suggested name and cancelled, so nothing is written
    // to disk.
    QObject::connect(view.page()->profile(), &QWebEngineProfile::downloadRequested,
                     [&offered](QWebEngineDownloadRequest* download) {
                         offered.append(download->suggestedFileName());
                         download->cancel();
                     });
    for (const char* path : {"/docs/dossier.zip", LocalWebServer::kTelechargement}) {
        view.load(
            LocalWebServer::siteUrl(QStringLiteral("www.site-un.test"), QString::fromLatin1(path)));
        // Taken after load starts; the download only arrives while qWaitFor runs events, so the
        // count cannot grow earlier.
        const qsizetype before = offered.size();
        EXPECT_TRUE(QTest::qWaitFor([&] { return offered.size() > before; }, 15000)) << path;
    }
    // The order follows the loop, one download per address.
    EXPECT_EQ(offered,
              QStringList({QStringLiteral("dossier.zip"), QStringLiteral("telechargement.bin")}));
}

// The start page of a new browser window: nothing of it comes from the web, and it links the
// home page of every engine that the delivered definitions know.
TEST_F(LocalWebServerBrowser, StartPageLinksEveryDeliveredEngine)
{
    // The start page is a local file, so the server log must stay empty.
    ASSERT_TRUE(load(QUrl::fromLocalFile(QStringLiteral(KEO_SOURCE_DATA_DIR "/accueil.htm"))));
    EXPECT_EQ(view.title(), QStringLiteral("KEO - Page d'accueil"));
    EXPECT_TRUE(webServer().requests().isEmpty());

    QStringList links;
    bool done = false;
    // runJavaScript answers asynchronously; the callback fills links and sets done, which the wait
    // below polls.
    view.page()->runJavaScript(QStringLiteral("Array.from(document.links).map(a => a.href)"),
                               [&](const QVariant& result) {
                                   links = result.toStringList();
                                   done = true;
                               });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 5000));

    // Builds the set of engine names from the delivered definition files.
    AnalyseURL moteurs;
    for (const QString& file :
         EngineDefinitions::EngineFiles(QStringLiteral(KEO_SOURCE_DATA_DIR "/Moteurs")))
        moteurs.definitions().addText(textfile::read(file));
    QSet<QString> engines;
    for (const CarMotUrlIndic& entry : moteurs.definitions().UrlValide)
        engines.insert(entry.Nom);

    QSet<QString> linked;
    // Every link must be recognised as an engine address and analysed as type "Appel"; comparing
    // the sets then means each engine is linked and nothing else.
    for (const QString& link : links) {
        SCOPED_TRACE(link.toStdString());
        const PartiesURL parts = parseURL(link);
        QString nom;
        ASSERT_TRUE(moteurs.Valide(nom, parts.Serveur, parts.Reste()));
        const RequeteMoteur requete =
            moteurs.AnalyseRequeteMoteur(nom, parts.Serveur, parts.Reste());
        EXPECT_EQ(requete.TypeRech, QStringLiteral("Appel"));
        linked.insert(requete.NomMoteur);
    }
    EXPECT_EQ(linked, engines);
}

TEST_F(LocalWebServerBrowser, TitleSettlesAfterItsChanges)
{
    QSignalSpy titles(&view, &QWebEngineView::titleChanged);
    ASSERT_TRUE(load(LocalWebServer::siteUrl(QStringLiteral("www.site-un.test"),
                                             QStringLiteral("/titre-change.html"))));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return view.title() == QStringLiteral("Titre final"); }, 5000));
    // At least four title changes before the final one settles.
    EXPECT_GE(titles.count(), 4);
}

TEST_F(LocalWebServerBrowser, NeverEndingPageShowsButDoesNotFinish)
{
    QSignalSpy finished(&view, &QWebEngineView::loadFinished);
    view.load(LocalWebServer::siteUrl(QStringLiteral("www.site-un.test"),
                                      QString::fromLatin1(LocalWebServer::kPageSansFin)));
    // The title shows while loading is still under way; 500 ms more confirm no loadFinished came.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return view.title() == QStringLiteral("Page sans fin"); }, 15000));
    QTest::qWait(500);
    EXPECT_EQ(finished.count(), 0);

    // Ending the page lets the load finish, and it must report success.
    webServer().terminerPagesSansFin();
    ASSERT_TRUE(finished.wait(15000));
    EXPECT_TRUE(finished.first().first().toBool());
}

} // namespace
} // namespace keo::test

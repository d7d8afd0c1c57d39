/*
 * Tests the local copy of visited pages. The plain text helpers strip upper-case script blocks,
 * add an error-silencing script to the head, make file addresses under the html folder relative,
 * and normalise addresses. With a test program holding one user and a history, it checks how a
 * copy's name is found in the last session, how frame sources are renamed to their copies, how the
 * whole copy text is built, and how it is written once to disk. The fixture sets up the user
 * folder and loads the engine list. fill adds history lines with the history's signals blocked.
 */
#include "core/capture/LocalCopy.h"

#include "TestProgram.h"
#include "core/history/Analyse_URL.h"
#include "core/history/Histo.h"
#include "core/history/HistoryAnalyser.h"
#include "core/users/User.h"
#include "core/users/UsersFolder.h"

#include <QDir>
#include <QSignalBlocker>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace keo;
using namespace keo::test;

namespace {

// The day stamped on every history line built below.
const QString kJour = QStringLiteral("05/03/2026");

// InsertErrorScript is expected to add this block. Each of its lines starts with CR LF, and it
// installs a window error handler that returns true.
const char* const kScriptLines = "\r\n<SCRIPT language=\"JavaScript\">"
                                 "\r\nfunction VromErrorHandler(message, url, line)"
                                 "\r\n{return true;}"
                                 "\r\nwindow.onerror = VromErrorHandler;"
                                 "\r\n</SCRIPT>";

// Builds an expected copy text by putting the script block between the two given parts.
QString withScript(const char* before, const char* after)
{
    return QString::fromUtf8(before) + QString::fromUtf8(kScriptLines) + QString::fromUtf8(after);
}

// O builds a session opening line, S a site visit with its copy file, and M a search engine
// request with its equation, page "1" and copy file.
HistoLine O()
{
    return RequeteSession{{}, QStringLiteral("OSess"), kJour, QStringLiteral("10:00:00")};
}

HistoLine S(const QString& url, const QString& copie)
{
    // Server and rest come from parseURL of the same address, so the line looks as the analysis
    // would record it.
    RequeteSite s;
    s.Site = parseURL(url).Serveur;
    s.Reste = parseURL(url).Reste();
    s.URL = url;
    s.Cadre = QStringLiteral("vers cadre : - ");
    s.Jour = kJour;
    s.Heure = QStringLiteral("10:00:10");
    s.FichierHTMLLocal = copie;
    return s;
}

HistoLine M(const QString& url, const QString& equation, const QString& copie)
{
    RequeteMoteur m;
    m.NomMoteur = QStringLiteral("Google");
    m.TypeRech = QStringLiteral("Simple");
    m.EqRech = equation;
    m.Paquet = QStringLiteral("1");
    m.URL = url;
    m.Jour = kJour;
    m.Heure = QStringLiteral("10:00:05");
    m.FichierHTMLLocal = copie;
    return m;
}

class LocalCopyTest : public ::testing::Test, public TestProgram
{
protected:
    // The program's end callback throws ProgramEnded, so a test that would end the program fails
    // instead. The temporary program folder has delivered files, which the engine list below is
    // read from.
    LocalCopyTest()
        : TestProgram(
              testNow(), [] { throw ProgramEnded(); }, TempProgramFolder::WithDeliveredFiles)
    {
        app.settings.UsersFolder = folder.file("Users");
        // Copies are written in the user's html folder, so it must exist before any write test.
        QDir().mkpath(folder.file("Users/anne/html"));
        auto user = std::make_unique<User>(app.users);
        user->Name = QStringLiteral("anne");
        user->setSavePath(folder.file("Users/anne"));
        app.session.CurrentUser = std::move(user);
        app.session.CurrentUserName = QStringLiteral("anne");
        app.engines.ReadMoteurs(app.errors, app.program.file(QStringLiteral("Moteurs")));
    }

    Histo& histo() { return app.session.CurrentUser->Historique(); }

    // Lines added as the analysis would; the last session starts at `lastSession`.
    void fill(const std::vector<HistoLine>& lines, int lastSession)
    {
        // Signals from the history are blocked while it is filled, so adding lines triggers
        // nothing else.
        const QSignalBlocker noFile(histo());
        for (const HistoLine& line : lines)
            histo().AddRequete(line);
        // idxLastSession marks where the last session starts, with lines counted from 1 as in the
        // test below. Lookups ignore everything before it.
        histo().idxLastSession = lastSession;
    }

    QString html() const { return app.session.CurrentUser->SavePathHtml(); }
};

} // namespace

// Only blocks that open with "<SCRIPT" and close with the exact "</SCRIPT>" are removed, and
// lower-case or mixed-case tags stay. The first block left unclosed stops the removal, so it and
// everything after it stay. A closing tag before any opening one is kept.
TEST(LocalCopyText, StripScriptsRemovesClosedUpperCaseBlocksOnly)
{
    struct Case
    {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"<HTML><BODY>rien</BODY></HTML>", "<HTML><BODY>rien</BODY></HTML>"},
        {"a<SCRIPT src=\"x.js\"></SCRIPT>b", "ab"},
        // What lies between two blocks stays whole, up to the character before "<SCRIPT".
        {"A<SCRIPT>1</SCRIPT> m<S>x</SCRIPT <SCRIPT>2</SCRIPT>Z", "A m<S>x</SCRIPT Z"},
        {"<SCRIPT>1</SCRIPT><SCRIPT>2</SCRIPT>", ""},
        // An unclosed block stays, and so does everything after it.
        {"a<SCRIPT>b</SCRIPT>c<SCRIPT>d<P>e", "ac<SCRIPT>d<P>e"},
        {"a<SCRIPT>b</script>c", "a<SCRIPT>b</script>c"},
        {"x<script>alert(1)</script>y", "x<script>alert(1)</script>y"},
        {"</SCRIPT>a<SCRIPT>b</SCRIPT>c", "</SCRIPT>ac"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StripScripts(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected));
    }
}

// The block goes right after the first upper-case "<HEAD>". Without one, a HEAD element of its own
// is added after the first line, which is the address line, followed by CR LF and the rest of the
// text. A single-line text ends with that head and a CR LF.
TEST(LocalCopyText, ErrorScriptGoesInTheHeadOrInAHeadOfItsOwn)
{
    struct Case
    {
        const char* name;
        QString text;
        QString expected;
    };
    const Case cases[] = {
        {"right after <HEAD>",
         QStringLiteral("<!URL=http://a.fr/>\r\n<HTML><HEAD><TITLE>t</TITLE></HEAD></HTML>"),
         withScript("<!URL=http://a.fr/>\r\n<HTML><HEAD>", "\r\n<TITLE>t</TITLE></HEAD></HTML>")},
        {"only the first <HEAD>", QStringLiteral("<!URL=x>\r\n<HEAD></HEAD><HEAD>"),
         withScript("<!URL=x>\r\n<HEAD>", "\r\n</HEAD><HEAD>")},
        {"no <HEAD>: a block after the first line",
         QStringLiteral("<!URL=http://a.fr/>\r\n<HTML><BODY>b</BODY></HTML>"),
         withScript("<!URL=http://a.fr/>\r\n<HEAD>", "\r\n</HEAD>\r\n<HTML><BODY>b</BODY></HTML>")},
        {"a lower-case <head> is not <HEAD>",
         QStringLiteral("<!URL=x>\r\n<html><head></head></html>"),
         withScript("<!URL=x>\r\n<HEAD>", "\r\n</HEAD>\r\n<html><head></head></html>")},
        {"a single line", QStringLiteral("<!URL=x>"),
         withScript("<!URL=x>\r\n<HEAD>", "\r\n</HEAD>\r\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(InsertErrorScript(c.text), c.expected);
    }
}

TEST(LocalCopyText, RelocationDropsEveryHtmlFolderPrefix)
{
    struct Case
    {
        const char* name;
        const char* folder;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"images and background", "/home/u/Users/anne/html",
         "<IMG src=\"file:///home/u/Users/anne/html/260305_090703.img/c1_a.gif\"><IMG "
         "src=\"file:///home/u/Users/anne/html/260305_090703.img/c2_b.png\"><BODY "
         "background=\"file:///home/u/Users/anne/html/260305_090703.img/fond.jpg\">",
         "<IMG src=\"260305_090703.img/c1_a.gif\"><IMG src=\"260305_090703.img/c2_b.png\"><BODY "
         "background=\"260305_090703.img/fond.jpg\">"},
        {"a folder given with its final slash", "/h/html/", "file:///h/html/a.img/x", "a.img/x"},
        {"case counts; other folders stay", "/h/html",
         "FILE:///h/html/a file:///H/html/b file:///h/html2/c file:///h/htmlx",
         "FILE:///h/html/a file:///H/html/b file:///h/html2/c file:///h/htmlx"},
        // The search goes on from the point of a removal, not before it.
        {"a prefix formed by a removal stays", "/h/html", "file://file:///h/html//h/html/x",
         "file:///h/html/x"},
        {"no folder, nothing removed", "", "file:///a/b", "file:///a/b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(makeRelocatable(QString::fromUtf8(c.text), QString::fromUtf8(c.folder)),
                  QString::fromUtf8(c.expected));
    }
}

// File addresses lose their scheme in any case and keep their path, and a drive letter loses the
// slash before it. Plain paths and the empty string pass through unchanged. The second check
// requires that normalising a result again changes nothing.
TEST(LocalCopyText, NormalisedAddresses)
{
    struct Case
    {
        const char* address;
        const char* expected;
    };
    const Case cases[] = {
        {"http://a.fr/dir/page.htm#sec", "http://a.fr/dir/page.htm"},
        {"http://a.fr/p.php?x=1&y=2#top", "http://a.fr/p.php?x=1&y=2"},
        {"http://a.fr/#top", "http://a.fr/"},
        {"http://a.fr", "http://a.fr"},
        {"https://www.google.fr/search?q=chat", "https://www.google.fr/search?q=chat"},
        // A last segment without a dot keeps what follows its "#", as the address is split.
        {"http://a.fr/page#sec", "http://a.fr/page#sec"},
        {"file:///home/anne/KEO/x.htm#b", "/home/anne/KEO/x.htm"},
        {"FILE:///tmp/a.htm", "/tmp/a.htm"},
        {"file:///C:/Docs/x.htm", "C:/Docs/x.htm"},
        {"file://C:\\Docs\\x.htm", "C:\\Docs\\x.htm"},
        {"/home/anne/x.htm", "/home/anne/x.htm"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        const QString once = NormalizedURL(QString::fromUtf8(c.address));
        EXPECT_EQ(once, QString::fromUtf8(c.expected));
        EXPECT_EQ(NormalizedURL(once), once);
    }
}

// CopyFilePath joins the html folder and a stored name, turning backslashes into slashes. CopyBase
// removes only the file name's last extension, never a dot in a folder name.
TEST(LocalCopyText, CopyPathAndBase)
{
    EXPECT_EQ(CopyFilePath("/u/html", "260305_090703.2.htm"), "/u/html/260305_090703.2.htm");
    EXPECT_EQ(CopyFilePath("/u/html", "..\\..\\paul\\html\\p1.htm"),
              "/u/html/../../paul/html/p1.htm");
    EXPECT_EQ(CopyBase("/u/html/260305_090703.2.htm"), "/u/html/260305_090703.2");
    EXPECT_EQ(CopyBase("/u/h.d/sans"), "/u/h.d/sans");
}

TEST_F(LocalCopyTest, CopyNameFromTheLastSession)
{
    fill({O(),                                                             // 1
          S("http://old.fr/a.htm", "old.htm"),                             // 2
          M("https://www.google.fr/search?q=chien", "chien", "m_old.htm"), // 3
          O(),                                                             // 4
          S("http://a.fr/p.htm#x", "c5.htm"),                              // 5
          M("https://www.google.fr/search?q=chat", "chat", "c6.htm"),      // 6
          S("http://a.fr/p.htm", "c7.htm"),                                // 7
          S("file:///home/anne/doc.htm", "c8.htm"),                        // 8
          S("http://b.fr/sans-copie.htm", "")},                            // 9
         4);
    struct Case
    {
        const char* address;
        const char* expected;
    };
    const Case cases[] = {
        {"http://a.fr/p.htm", "c7.htm"},
        {"http://a.fr/p.htm#y", "c7.htm"},
        {"/home/anne/doc.htm", "c8.htm"},
        {"file:///home/anne/doc.htm", "c8.htm"},
        // Another address of the same request of the engine.
        {"https://www.google.fr/search?q=chat&hl=fr", "c6.htm"},
        {"https://www.google.com/search?q=chat", "c6.htm"},
        {"https://www.google.fr/search?q=chat&start=10", ""},
        // Only in an earlier session.
        {"http://old.fr/a.htm", ""},
        {"https://www.google.fr/search?q=chien", ""},
        {"http://b.fr/sans-copie.htm", ""},
        {"http://inconnu.fr/", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(app.session.Analyser().URLLocalHisto(QString::fromUtf8(c.address)),
                  QString::fromUtf8(c.expected));
    }
}

// Looking up an engine address must not change the equation and engine that AnalyseURL remembers
// from the request it last analysed.
TEST_F(LocalCopyTest, LookUpLeavesTheRememberedQueryAlone)
{
    fill({O(), M("https://www.google.fr/search?q=chat", "chat", "c2.htm")}, 1);
    AnalyseURL& moteurs = app.engines;
    const QString host = QStringLiteral("www.google.fr");
    moteurs.AnalyseRequeteMoteur(QStringLiteral("Google"), host,
                                 QStringLiteral("/search?q=volcan"));
    ASSERT_EQ(moteurs.lastEquation(), "volcan");

    EXPECT_EQ(app.session.Analyser().URLLocalHisto(
                  QStringLiteral("https://www.google.fr/search?q=chat&hl=fr")),
              "c2.htm");
    EXPECT_EQ(moteurs.lastEquation(), "volcan");
    EXPECT_EQ(moteurs.lastEngine(), "Google");
}

// With the current user removed, the lookup finds nothing even though the history line was added.
TEST_F(LocalCopyTest, NoUserNoName)
{
    fill({O(), S("http://a.fr/p.htm", "c2.htm")}, 1);
    app.session.CurrentUser.reset();
    EXPECT_EQ(app.session.Analyser().URLLocalHisto(QStringLiteral("http://a.fr/p.htm")), "");
}

// Each src or href equal to a frame's name, compared without case, is replaced by the copy name
// the history gives for that frame's address, with its fragment ignored. This also applies to
// links, not only FRAME tags. A frame with no copy in the history, an empty name or an empty
// address leaves the text as it is.
TEST_F(LocalCopyTest, FramesetLoadsTheFramesCopies)
{
    fill({O(), S("http://f.fr/cadres.htm", "260305_090703.htm"),
          S("http://f.fr/gauche.htm", "260305_090703.1.htm"),
          S("http://f.fr/droite.htm", "260305_090703.2.htm")},
         1);
    const QString text =
        QStringLiteral("<FRAMESET><FRAME src=\"gauche.htm\" name=g><FRAME SRC=\"Droite.HTM\">"
                       "<FRAME src=\"absent.htm\"></FRAMESET><A href=\"gauche.htm\">");
    const std::vector<CopiedFrame> frames{
        {QStringLiteral("http://f.fr/gauche.htm"), QStringLiteral("gauche.htm")},
        {QStringLiteral("http://f.fr/droite.htm#haut"), QStringLiteral("droite.htm")},
        {QStringLiteral("http://f.fr/absent.htm"), QStringLiteral("absent.htm")},
        {QStringLiteral("http://f.fr/gauche.htm"), QString()},
        {QString(), QStringLiteral("absent.htm")},
    };
    EXPECT_EQ(RenameLinkFrames(app.errors, app.session.Analyser().copyNames(), text, frames),
              "<FRAMESET><FRAME src=\"260305_090703.1.htm\" name=g><FRAME "
              "SRC=\"260305_090703.2.htm\"><FRAME src=\"absent.htm\"></FRAMESET><A "
              "href=\"260305_090703.1.htm\">");
}

// CopyFileText starts with an "<!URL=address>" line and CR LF, then gives the page text with file
// prefixes under the html folder made relative. An ordinary page keeps its scripts and gets the
// error script. A frameset loses its scripts, has its frames renamed to their copies and gets no
// error script.
TEST_F(LocalCopyTest, CopyTextOfAPageAndOfAFrameset)
{
    fill({O(), S("http://f.fr/gauche.htm", "260305_090703.1.htm")}, 1);
    // Images appear with absolute file addresses under the user's html folder, which the copy must
    // turn into relative ones.
    const QString prefix = QStringLiteral("file://") + html() + u'/';

    CopiedDocument page;
    page.Adresse = QStringLiteral("http://a.fr/p.htm");
    page.OuterHtml =
        QStringLiteral("<HTML><HEAD></HEAD><BODY><IMG src=\"") + prefix +
        QStringLiteral("260305_090703.img/c_a.gif\"><SCRIPT>x()</SCRIPT></BODY></HTML>");
    EXPECT_EQ(CopyFileText(app.errors, app.session.Analyser().copyNames(), page, html()),
              withScript("<!URL=http://a.fr/p.htm>\r\n<HTML><HEAD>",
                         "\r\n</HEAD><BODY><IMG src=\"260305_090703.img/c_a.gif\">"
                         "<SCRIPT>x()</SCRIPT></BODY></HTML>"));

    CopiedDocument frameset;
    frameset.Adresse = QStringLiteral("http://f.fr/cadres.htm");
    frameset.Frameset = true;
    frameset.OuterHtml = QStringLiteral("<HTML><HEAD><SCRIPT>top()</SCRIPT></HEAD><FRAMESET>"
                                        "<FRAME src=\"gauche.htm\"></FRAMESET></HTML>");
    frameset.Cadres = {{QStringLiteral("http://f.fr/gauche.htm"), QStringLiteral("gauche.htm")}};
    EXPECT_EQ(CopyFileText(app.errors, app.session.Analyser().copyNames(), frameset, html()),
              "<!URL=http://f.fr/cadres.htm>\r\n<HTML><HEAD></HEAD><FRAMESET>"
              "<FRAME src=\"260305_090703.1.htm\"></FRAMESET></HTML>");
}

// A doctype goes on its own line right after the address line, before the head or the added HEAD
// element. An empty doctype adds no line.
TEST_F(LocalCopyTest, TheDocumentTypeFollowsTheAddressLine)
{
    fill({O()}, 1);
    CopiedDocument page;
    page.Adresse = QStringLiteral("http://a.fr/p.htm");
    page.Doctype = QStringLiteral("<!DOCTYPE html>");
    page.OuterHtml = QStringLiteral("<HTML><HEAD></HEAD><BODY></BODY></HTML>");
    EXPECT_EQ(CopyFileText(app.errors, app.session.Analyser().copyNames(), page, html()),
              withScript("<!URL=http://a.fr/p.htm>\r\n<!DOCTYPE html>\r\n<HTML><HEAD>",
                         "\r\n</HEAD><BODY></BODY></HTML>"));

    // A page whose text has no HEAD gets its script block after the declaration, which must
    // come before any element.
    page.Doctype = QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">");
    page.OuterHtml = QStringLiteral("<HTML><BODY></BODY></HTML>");
    const QString text = CopyFileText(app.errors, app.session.Analyser().copyNames(), page, html());
    EXPECT_TRUE(text.startsWith("<!URL=http://a.fr/p.htm>\r\n<!DOCTYPE HTML PUBLIC "
                                "\"-//W3C//DTD HTML 4.01//EN\">\r\n<HEAD>\r\n<SCRIPT"))
        << qPrintable(text);

    page.Doctype.clear();
    EXPECT_TRUE(CopyFileText(app.errors, app.session.Analyser().copyNames(), page, html())
                    .startsWith("<!URL=http://a.fr/p.htm>\r\n<HEAD>"));
}

// WriteCopy writes the text in Windows-1252, so é becomes byte E9, and appends CR LF. A second
// write to an existing copy returns false, keeps the first text and shows no dialog.
TEST_F(LocalCopyTest, ACopyIsWrittenOnceInWindows1252)
{
    const QString path = CopyFilePath(html(), QStringLiteral("260305_090703.htm"));
    EXPECT_TRUE(WriteCopy(app.errors, path, QStringLiteral("<!URL=http://a.fr/é>\r\n<HTML>")));
    EXPECT_FALSE(WriteCopy(app.errors, path, QStringLiteral("autre")));
    EXPECT_EQ(folder.read("Users/anne/html/260305_090703.htm"),
              QByteArray("<!URL=http://a.fr/\xe9>\r\n<HTML>\r\n"));
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

// Writing into a missing folder fails with exactly one report to the error handler, titled with
// the path. No file is left behind. The queued Ignore answers that report.
TEST_F(LocalCopyTest, AFailedWriteGoesToTheHandler)
{
    dialogs.queueAnswer(DialogAnswer::Ignore);
    const QString path = CopyFilePath(html() + QStringLiteral("/absent"), QStringLiteral("a.htm"));
    EXPECT_FALSE(WriteCopy(app.errors, path, QStringLiteral("x")));
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages().first().title, "Download5.WriteDocToFile(" + path + ")");
    EXPECT_FALSE(QFileInfo::exists(path));
}

// The child caps file size at 1000 bytes and ignores SIGXFSZ, so the 5000-character write fails
// with an error instead of a killing signal. It exits 0 only if WriteCopy returned false and
// reported once. The parent then checks that the html folder holds no copy, partial or hidden
// file.
TEST_F(LocalCopyTest, ACopyCutShortByAFullDiskLeavesNoFile)
{
    const QString path = CopyFilePath(html(), QStringLiteral("060102_101010"));
    // A copy that exists is never written again: a half copy would stay for good.
    const pid_t child = fork();
    // Only the child, where fork returned 0, takes the lower file size limit and the ignored
    // signal. The test process keeps its own limits.
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1000, 1000};
        setrlimit(RLIMIT_FSIZE, &limit);
        dialogs.queueAnswer(DialogAnswer::Ignore);
        const bool written = WriteCopy(app.errors, path, QString(5000, u'x'));
        // _exit ends the child without running inherited destructors or exit handlers, such as the
        // temporary folder's cleanup, which belong to the parent.
        _exit(!written && dialogs.messages().size() == 1 ? 0 : 1);
    }
    int status = -1;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(QDir(html()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

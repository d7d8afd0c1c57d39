// The page browser's captures, as the note-taking window hands them to the notes unchanged.

#include "NotesWebTestSupport.h"
#include "TestProgram.h"
#include "core/notes/FragmentCapture.h"
#include "core/notes/FragsTreeText.h"
#include "core/notes/HtmlClipboard.h"
#include "core/notes/NotesTree.h"
#include "core/notes/NotesTreeHost.h"
#include "core/users/User.h"
#include "core/users/UsersFolder.h"
#include "platform/web/HistPage.h"
#include "platform/web/HtmlClipboard.h"
#include "ui/notes/HistBrowser.h"

#include <QAction>
#include <QDir>
#include <QMimeData>
#include <memory>

using namespace keo;
using namespace keo::test;

namespace {

// The window's answers about the page shown, as far as these tests need them.
class PageHost : public UserNotesHost
{
public:
    // Only the user's file store goes to the base host, and the browser is kept as a reference, so
    // the browser must stay alive while this host is used.
    PageHost(const User& user, const HistBrowser& browser)
        : UserNotesHost(user.files()), m_browser(browser)
    {
    }
    // Fixed source address; the first test expects it back as the fragment's OriginalDocURL and in
    // the serialized tree.
    QString getOriginalURL() override { return QStringLiteral("http://exemple.fr/etna.htm"); }
    // A dropped HTML text is accepted only when IsDropFromShownPage matches it against the
    // browser's current document URL; the second test relies on this to tell a drag from the page
    // apart from any other drag.
    bool ValidDropHTML(const QString& text) override
    {
        return IsDropFromShownPage(text, m_browser.DocumentURL());
    }

private:
    const HistBrowser& m_browser;
};

// TestProgram supplies app, folder and dialogs at a fixed time, and the fixture builds the whole
// capture chain over one saved page of the user.
class CaptureIntoNotesTest : public ::testing::Test, public TestProgram
{
protected:
    CaptureIntoNotesTest() : TestProgram(QDateTime(QDate(2026, 3, 10), QTime(14, 30)))
    {
        app.settings.UsersFolder = folder.file("users");
        user.Name = QStringLiteral("lea");
        user.setSavePath(folder.file("users/lea"));
        // The saved page starts with a line giving its web address before the HTML, and its image
        // sits in the folder named after the page, beside where fragments are written.
        folder.write("users/lea/html/260310_142233.htm",
                     "<!URL=http://exemple.fr/etna.htm>\r\n<HTML><BODY><P id=un>L'<B>Etna</B> "
                     "fume. <IMG src=\"260310_142233.img/a.gif\"></P><P>Suite</P></BODY></HTML>");
        folder.write("users/lea/html/260310_142233.img/a.gif", "GIF89a");
        // Each object takes references to the ones before it (host to browser, tree to host,
        // capture to host and tree), so this creation order must be kept.
        browser = std::make_unique<HistBrowser>(app.dialogs, app.settings);
        host = std::make_unique<PageHost>(user, *browser);
        tree = std::make_unique<NotesTree>(app.errors, app.dialogs, *host);
        capture = std::make_unique<FragmentCapture>(app.errors, app.dialogs, *host, *tree);
        tree->Init();
        // Each CreateNewFragment from the browser goes to InsertNewFragment, and the returned key
        // is appended to keys; tests wait for keys to fill to know a capture finished.
        QObject::connect(
            browser.get(), &HistBrowser::CreateNewFragment,
            [this](const QByteArray& text) { keys << capture->InsertNewFragment(text); });
        browser->resize(700, 500);
        browser->show();
        // loadAndWait reports whether the page finished loading; a failure is recorded, but
        // construction still completes.
        EXPECT_TRUE(loadAndWait(browser->Document(), [&] {
            browser->Navigate(folder.file("users/lea/html/260310_142233.htm"));
        }));
    }
    // Objects are released in reverse order of creation, so capture and tree go before the browser
    // they depend on through the host.
    ~CaptureIntoNotesTest() override
    {
        capture.reset();
        tree.reset();
        browser.reset();
    }

    QString html(const QString& name) const { return user.SavePathHtml() + u'/' + name; }

    User user{app.users};
    std::unique_ptr<HistBrowser> browser;
    std::unique_ptr<PageHost> host;
    std::unique_ptr<NotesTree> tree;
    std::unique_ptr<FragmentCapture> capture;
    QStringList keys;
};

} // namespace

TEST_F(CaptureIntoNotesTest, ASelectedParagraphBecomesAFragmentOfItsPage)
{
    // The script makes the whole first paragraph, with its bold word and image, the only selected
    // range.
    runScript(browser->Document(),
              "var r = document.createRange(); r.selectNode(document.getElementById('un'));"
              "document.getSelection().removeAllRanges(); document.getSelection().addRange(r);");
    browser->button(HistBrowser::CopyFrag)->trigger();
    // The capture is asynchronous, so the test waits for a key, bounded by kHangGuardMs rather
    // than hanging.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !keys.isEmpty(); }, kHangGuardMs));

    ASSERT_FALSE(keys.first().isEmpty());
    // The first fragment of an empty store is numbered 00000001; it holds the selection between
    // StartFragment/EndFragment markers under a charset header, with tags lower-cased and the
    // image source left relative to the page folder.
    EXPECT_EQ(folder.read("users/lea/html/00000001.frg"),
              QByteArray("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; "
                         "charset=ISO-8859-1\">\r\n<HTML><BODY>\r\n<!--StartFragment-->"
                         "<p id=\"un\">L'<b>Etna</b> fume. <img src=\"260310_142233.img/a.gif\">"
                         "</p><!--EndFragment-->\r\n</BODY>\r\n</HTML>"));
    const Fragment* record = tree->record(keys.first());
    ASSERT_NE(record, nullptr);
    // The record points to the local page shown and, through PageHost, to its web address.
    EXPECT_EQ(record->LocalDocFileName, browser->DocumentURL());
    EXPECT_EQ(record->OriginalDocURL, QStringLiteral("http://exemple.fr/etna.htm"));
    // The page is already beside the fragments: nothing is copied.
    EXPECT_EQ(QDir(user.SavePathHtml()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{"00000001.frg", "260310_142233.htm", "260310_142233.img"}));
    // The serialized tree lists the fragment file, the page file and the web address on
    // consecutive CRLF lines.
    EXPECT_TRUE(FragsTreeText(app.errors)
                    .SerializeFragsTree2(*tree, keys.first())
                    .contains(QStringLiteral("\r\n00000001.frg\r\n260310_142233.htm\r\n"
                                             "http://exemple.fr/etna.htm\r\n")));
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(CaptureIntoNotesTest, OnlyADragFromThePageShownIsTaken)
{
    QMimeData dragged;
    dragged.setHtml(QStringLiteral("<b>Etna</b>"));
    // The source format carries the shown document's URL, which ValidDropHTML accepts.
    dragged.setData(HtmlClipboard::kSourceMime, browser->DocumentURL().toUtf8());
    // After Init the tree has at least one child, used as the drop target for both drops.
    const QString target = tree->childKeys().first();
    EXPECT_TRUE(capture->DropHtml(HtmlClipboard::HtmlFormatOf(&dragged), target));
    EXPECT_TRUE(folder.exists("users/lea/html/00000001.frg"));

    // Without source data the drop is refused, no second fragment is written and exactly one
    // message is shown.
    QMimeData outside;
    outside.setHtml(QStringLiteral("<b>Etna</b>"));
    EXPECT_FALSE(capture->DropHtml(HtmlClipboard::HtmlFormatOf(&outside), target));
    EXPECT_FALSE(folder.exists("users/lea/html/00000002.frg"));
    ASSERT_EQ(dialogs.messages().size(), 1);
}

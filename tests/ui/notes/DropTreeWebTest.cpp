// The notes tree with the web engine: the window of pre-edit copies, and HTML dragged from a
// page that KEO shows.

#include "DropTreeFixture.h"
#include "HangGuard.h"
#include "platform/web/BrowserPage.h"
#include "platform/web/BrowserWindow.h"
#include "platform/web/OfflineState.h"
#include "ui/notes/FragProp.h"
#include "ui/notes/OrgExtractWindow.h"

#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QWebEngineView>

using namespace keo;
using namespace keo::test;

namespace {

class DropTreeWebTest : public DropTreeFixture
{
protected:
    ~DropTreeWebTest() override { SetGlobalOffline(false); }

    // The text of the page a view shows, once it has loaded.
    static QString pageText(QWebEnginePage* page)
    {
        QString text;
        bool done = false;
        page->toPlainText([&](const QString& t) {
            text = t;
            done = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, int(kHangGuardMs)));
        return text;
    }

    static bool waitForLoad(QWebEnginePage* page)
    {
        QSignalSpy loaded(page, &QWebEnginePage::loadFinished);
        return loaded.wait(int(kHangGuardMs)) && loaded.first().first().toBool();
    }
};

TEST_F(DropTreeWebTest, ThePreEditCopyOpensInOneLocalWindow)
{
    open(kSampleNotes);
    writeHtml("00000001.frg", "<HTML><BODY><P>Texte modifi\xE9</P></BODY></HTML>");
    writeHtml("00000001.frg.org",
              "<HTML><HEAD><LINK rel=stylesheet href=\"s.css\"></HEAD><BODY><P "
              "class=cache>Cache</P><P>Texte d'avant</P><SCRIPT>document.title='script';</SCRIPT>"
              "</BODY></HTML>");
    // Its style sheet, beside it, hides the first paragraph.
    writeHtml("s.css", ".cache { display: none; }");
    view()->expand(index("Les volcans"));
    view()->setCurrentIndex(index("L'Etna"));
    QPushButton* seeOrg = tree->FragProp1()->CommandSeeOrg();

    seeOrg->click();
    BrowserWindow* window = tree->orgWindow()->window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(IsWorkingOffLine());
    ASSERT_TRUE(waitForLoad(window->page()));
    EXPECT_EQ(window->page()->url(), QUrl::fromLocalFile(html("00000001.frg.org")));
    // Shown as a page with its style, its script not run; no address can be typed in it.
    EXPECT_EQ(pageText(window->page()), QStringLiteral("Texte d'avant"));
    EXPECT_NE(window->page()->title(), QStringLiteral("script"));
    EXPECT_FALSE(window->addressField()->isVisible());
    EXPECT_FALSE(window->button(QStringLiteral("Accueil"))->isVisible());
    EXPECT_TRUE(dialogs.shown().isEmpty());

    // The same window comes to the front again.
    window->showMinimized();
    seeOrg->click();
    EXPECT_EQ(tree->orgWindow()->window(), window);
    EXPECT_FALSE(window->isMinimized());

    // Closed by the pupil, it is forgotten; the next request makes a new one.
    window->close();
    flushDeletes();
    EXPECT_EQ(tree->orgWindow()->window(), nullptr);
    seeOrg->click();
    ASSERT_NE(tree->orgWindow()->window(), nullptr);

    // It goes with the notes.
    QPointer<BrowserWindow> last = tree->orgWindow()->window();
    tree.reset();
    flushDeletes();
    EXPECT_TRUE(last.isNull());

    EXPECT_FALSE(OrgExtractWindow().show(QStringLiteral("http://exemple.fr/")));
}

TEST_F(DropTreeWebTest, HtmlDraggedFromTheShownPageBecomesAFragment)
{
    open(kSampleNotes);
    writeHtml("260310_142233.htm", "<HTML><BODY><B>Etna</B></BODY></HTML>");
    writeHtml("260310_150000.htm", "<HTML><BODY>Autre</BODY></HTML>");
    originalUrl = QStringLiteral("http://exemple.fr/etna.htm");
    shownPage = html("260310_142233.htm");

    QWebEngineView shown;
    shown.setUrl(QUrl::fromLocalFile(shownPage));
    ASSERT_TRUE(waitForLoad(shown.page()));
    QWebEngineView other;
    other.setUrl(QUrl::fromLocalFile(html("260310_150000.htm")));
    ASSERT_TRUE(waitForLoad(other.page()));

    // The engine starts its drags from the view or a widget inside it.
    QWidget inside(&shown);
    EXPECT_EQ(DropTree::addressOfDragSource(&inside), shownPage);
    EXPECT_EQ(DropTree::addressOfDragSource(shown.page()), shownPage);
    EXPECT_EQ(DropTree::addressOfDragSource(nullptr), QString());

    QMimeData data;
    data.setHtml(QStringLiteral("<B>Etna, été</B>"));
    view()->expand(index("Les volcans"));

    tree->dropOnNode(&data, &other, index("L'Etna"));
    EXPECT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(childTexts("Les volcans"), (QStringList{"L'Etna", "En Auvergne"}));

    dialogs.clear();
    tree->dropOnNode(&data, &shown, index("L'Etna"));
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(childTexts("Les volcans"),
              (QStringList{"L'Etna", "Nouvel extrait 2", "En Auvergne"}));
    EXPECT_EQ(currentText(), QStringLiteral("Nouvel extrait 2"));
    EXPECT_EQ(events, QStringList{"FragmentClick 00000001.frg"});
    const QByteArray fragment = readHtml("00000001.frg");
    EXPECT_TRUE(fragment.startsWith("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; "
                                    "charset=ISO-8859-1\">\r\n"));
    EXPECT_TRUE(fragment.contains("<B>Etna, \xE9t\xE9</B>"));
    const Fragment* record = model().record(key("Nouvel extrait 2"));
    EXPECT_EQ(record->LocalDocFileName, shownPage);
    EXPECT_EQ(record->OriginalDocURL, originalUrl);
}

} // namespace

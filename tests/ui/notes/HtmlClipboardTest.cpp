/*
 * Checks that copies and drags made in a keo page view carry the address that view shows, and that
 * HTML from elsewhere does not. The fixture writes one saved page into a temporary user folder,
 * loads it into a HistBrowser and selects its paragraph by script. Each test then copies or drags
 * and reads the result back through HtmlClipboard's accessors. The mark shows up as the
 * kSourceMime format on the clipboard data and is added only once the event loop runs, so tests
 * poll for it with the hang guard. Paste decisions into a fragment go through EditorPasteRules and
 * PasteIntoFragment, with dialog answers queued beforehand.
 */
#include "platform/web/HtmlClipboard.h"

#include "NotesWebTestSupport.h"
#include "TestProgram.h"
#include "core/notes/EditorPasteRules.h"
#include "core/notes/HtmlClipboard.h"
#include "platform/web/HistPage.h"
#include "ui/notes/HistBrowser.h"

#include <QAction>
#include <QClipboard>
#include <QDrag>
#include <QGuiApplication>
#include <QMimeData>
#include <QToolBar>
#include <QWebEngineView>
#include <memory>

using namespace keo;
using namespace keo::test;

namespace {

class HtmlClipboardTest : public ::testing::Test, public TestProgram
{
protected:
    // Sets the program clock to a fixed moment, points UsersFolder at the temporary folder and
    // writes the page the browser will show.
    HtmlClipboardTest() : TestProgram(QDateTime(QDate(2026, 3, 10), QTime(14, 30)))
    {
        app.settings.UsersFolder = folder.file("users");
        folder.write("users/Léa/html/260310_142233.htm",
                     "<HTML><BODY><P id=un>Le volcan <B>Etna</B> fume.</P></BODY></HTML>");
        // Emptying the clipboard first keeps content left by an earlier test from satisfying
        // marked() or Facts().
        QGuiApplication::clipboard()->clear();
    }

    QString userFolder() const { return folder.file("users/Léa"); }
    // Only the path matters: it is handed to the paste rules as the destination, and the fixture
    // never writes this file.
    QString fragment() const { return folder.file("users/Léa/html/00000001.frg"); }

    // A page browser showing the copy, its paragraph selected.
    std::unique_ptr<HistBrowser> browserWithSelection()
    {
        auto browser = std::make_unique<HistBrowser>(app.dialogs, app.settings);
        browser->resize(600, 400);
        browser->show();
        // EXPECT rather than ASSERT, because this helper returns a value; a failed load still
        // hands back the browser and is reported.
        EXPECT_TRUE(loadAndWait(browser->Document(), [&] {
            browser->Navigate(folder.file("users/Léa/html/260310_142233.htm"));
        }));
        // selectNode takes the whole paragraph, bold element included, so a copy yields both HTML
        // and plain text.
        runScript(
            browser->Document(),
            "var r = document.createRange(); r.selectNode(document.getElementById('un'));"
            "document.getSelection().removeAllRanges(); document.getSelection().addRange(r);");
        return browser;
    }

    static bool marked()
    {
        // With no clipboard data at all, the clipboard counts as unmarked.
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        return data && data->hasFormat(HtmlClipboard::kSourceMime);
    }
};

} // namespace

TEST_F(HtmlClipboardTest, ACopyInAKeoViewCarriesTheAddressItShows)
{
    const std::unique_ptr<HistBrowser> browser = browserWithSelection();
    const QString address = browser->DocumentURL();
    // The key press goes to the focus proxy when the view has one, since that child receives its
    // keyboard input; otherwise it goes to the view itself.
    QWidget* target = browser->view()->focusProxy() ? browser->view()->focusProxy()
                                                    : static_cast<QWidget*>(browser->view());
    browser->view()->setFocus();
    QTest::keyClick(target, Qt::Key_C, Qt::ControlModifier);
    // The source mark is added after the copy itself, so the test waits for it rather than reading
    // the clipboard at once.
    ASSERT_TRUE(QTest::qWaitFor(&marked, kHangGuardMs));

    const ClipboardFacts facts = HtmlClipboard::Facts();
    EXPECT_TRUE(facts.hasHtml);
    EXPECT_TRUE(facts.hasText);
    EXPECT_EQ(facts.keoSource, address);
    QByteArray htmlFormat;
    // The HTML Format block built from the clipboard names the same page as its SourceURL, and its
    // HTML keeps the selected bold word.
    ASSERT_TRUE(HtmlClipboard::GetHTMLinClipboard(htmlFormat));
    const std::optional<HtmlFormatContent> content = ParseHtmlFormat(htmlFormat);
    ASSERT_TRUE(content.has_value());
    EXPECT_EQ(content->SourceURL, address);
    EXPECT_TRUE(content->Html.contains(QStringLiteral("Etna")));

    // Pasted into a fragment, it would lose its page.
    EXPECT_EQ(EditorPasteRules::paste(dialogs, facts, fragment(), userFolder()),
              PasteOutcome::Cancel);
    // The refusal comes with exactly one message, whose opening words are checked.
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].text.startsWith(
        QStringLiteral("La copie d'un extrait HTML à partir d'un autre extrait est interdite")));

    // The menu's copy is marked the same way.
    QGuiApplication::clipboard()->clear();
    // The clipboard was cleared just before, so the wait below can only pass on a mark made by
    // this menu copy.
    browser->view()->pageAction(QWebEnginePage::Copy)->trigger();
    ASSERT_TRUE(QTest::qWaitFor(&marked, kHangGuardMs));
    EXPECT_EQ(HtmlClipboard::Facts().keoSource, address);
}

TEST_F(HtmlClipboardTest, HtmlFromOutsideKeoHasNoMarkAndCanBeReducedToItsText)
{
    // setMimeData hands ownership of this object to the clipboard, so it is not deleted here.
    auto* outside = new QMimeData;
    outside->setHtml(QStringLiteral("<B>Dehors</B>"));
    outside->setText(QStringLiteral("Dehors"));
    QGuiApplication::clipboard()->setMimeData(outside);

    const ClipboardFacts facts = HtmlClipboard::Facts();
    EXPECT_TRUE(facts.hasHtml);
    EXPECT_EQ(facts.keoSource, QString());
    QByteArray htmlFormat;
    ASSERT_TRUE(HtmlClipboard::GetHTMLinClipboard(htmlFormat));
    // Without a mark, the HTML Format block is built with an empty source address.
    EXPECT_EQ(htmlFormat, BuildHtmlFormat(QStringLiteral("<B>Dehors</B>"), QString()));

    // Refused: the clipboard stays as it was.
    dialogs.queueAnswer(DialogAnswer::Cancel);
    // Queued answers are used in order by the next dialogs; with Cancel the paste is refused and
    // the HTML stays on the clipboard.
    EXPECT_FALSE(HtmlClipboard::PasteIntoFragment(dialogs, fragment(), userFolder()));
    EXPECT_TRUE(HtmlClipboard::Facts().hasHtml);
    // Accepted: the text alone goes on.
    dialogs.queueAnswer(DialogAnswer::Ok);
    // With Ok the paste goes ahead, and the clipboard keeps only text/plain. The count of two
    // shows that each of the two attempts asked once.
    EXPECT_TRUE(HtmlClipboard::PasteIntoFragment(dialogs, fragment(), userFolder()));
    EXPECT_EQ(dialogs.messages().size(), 2);
    QString text;
    ASSERT_TRUE(HtmlClipboard::GetTEXTinClipboard(text));
    EXPECT_EQ(text, QStringLiteral("Dehors"));
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->formats(), QStringList{"text/plain"});
    // Text alone pastes without a word.
    EXPECT_TRUE(HtmlClipboard::PasteIntoFragment(dialogs, fragment(), userFolder()));
    // With plain text alone, no dialog is shown, so the count stays at two.
    EXPECT_EQ(dialogs.messages().size(), 2);
    EXPECT_FALSE(HtmlClipboard::GetHTMLinClipboard(htmlFormat));
    EXPECT_EQ(HtmlClipboard::Facts().hasText, true);

    // After ClearClipboard no text can be read.
    EXPECT_TRUE(HtmlClipboard::ClearClipboard());
    EXPECT_FALSE(HtmlClipboard::GetTEXTinClipboard(text));
}

TEST_F(HtmlClipboardTest, ACopyOutsideTheWatchedViewIsNotMarked)
{
    const std::unique_ptr<HistBrowser> browser = browserWithSelection();
    // A copy made elsewhere while the view is idle stays as it came.
    QGuiApplication::clipboard()->setText(QStringLiteral("ailleurs"));
    // A short wait gives the view the chance to mark the data if it reacted to copies it did not
    // make; nothing may be added.
    QTest::qWait(50);
    EXPECT_FALSE(marked());
    EXPECT_EQ(HtmlClipboard::Facts().keoSource, QString());
}

TEST_F(HtmlClipboardTest, ADragOutOfAKeoViewCarriesTheAddressItShows)
{
    const std::unique_ptr<HistBrowser> browser = browserWithSelection();
    const QString address = browser->DocumentURL();

    // A drag the view makes gets the mark as soon as the event loop runs.
    auto* data = new QMimeData;
    // The drag is parented to the view but never executed. Only creating it with HTML data is
    // enough for the mark to appear.
    data->setHtml(QStringLiteral("<B>Etna</B>"));
    auto* drag = new QDrag(browser->view());
    drag->setMimeData(data);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return data->hasFormat(HtmlClipboard::kSourceMime); }, kHangGuardMs));
    // SourceOf reads the address back from the mark, and HtmlFormatOf builds the HTML Format block
    // with that address as source.
    EXPECT_EQ(HtmlClipboard::SourceOf(data), address);
    EXPECT_EQ(HtmlClipboard::HtmlFormatOf(data),
              BuildHtmlFormat(QStringLiteral("<B>Etna</B>"), address));
    // Deleting the drag also frees its mime data, which QDrag owns.
    delete drag;

    // Data without its mark is known by the drag's source, a part of the view.
    QMimeData bare;
    // This data never gets a mark, so DragSourceOf falls back on the object that started the drag.
    bare.setHtml(QStringLiteral("<B>Etna</B>"));
    QObject* part = browser->view()->focusProxy()
                        ? static_cast<QObject*>(browser->view()->focusProxy())
                        : browser->view();
    // A part of the view yields the page address; the toolbar, though part of the same browser,
    // and a null source both yield an empty string.
    EXPECT_EQ(HtmlClipboard::DragSourceOf(&bare, part), address);
    EXPECT_EQ(HtmlClipboard::DragSourceOf(&bare, browser->toolbar()), QString());
    EXPECT_EQ(HtmlClipboard::DragSourceOf(&bare, nullptr), QString());
    // HtmlFormatOf given the source object builds the same block as marked data would.
    EXPECT_EQ(HtmlClipboard::HtmlFormatOf(&bare, part),
              BuildHtmlFormat(QStringLiteral("<B>Etna</B>"), address));
}

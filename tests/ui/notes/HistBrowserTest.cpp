/*
 * Tests the history browser, which shows local copies of visited pages kept in a user's html
 * folder and turns a selection or a whole page into a fragment in HTML clipboard format. The
 * fixture writes two copies, each starting with a line that gives the page's address, and shows a
 * browser sized so pages get a real layout. Helpers load a copy and wait for it, run scripts in
 * the page, and press a toolbar button until either CreateNewFragment is emitted or a new message
 * is recorded. Fragments arrive only through that signal, so tests also expect the clipboard to be
 * left empty. The tests cover which addresses may be shown, copying, quick selection, widening a
 * selection, searching, the document list and pages of unusual shape.
 */
#include "ui/notes/HistBrowser.h"

#include "NotesWebTestSupport.h"
#include "TestProgram.h"
#include "core/notes/HtmlClipboard.h"
#include "platform/web/HistPage.h"
#include "platform/web/HtmlClipboard.h"
#include "ui/notes/HistBrowserFindBar.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QWebEngineView>
#include <memory>

using namespace keo;
using namespace keo::test;

namespace {

// The line in angle brackets gives the address of the page the copy was taken from. It is
// prepended to the fixture's copies and to some test copies, but not to all of them.
const QByteArray kFirstLine = "<!URL=http://exemple.fr/etna.htm>\r\n";

// The page is declared as ISO-8859-1, and its accented letters are single bytes. CopyAll is
// expected to give them back as "à" and "é". The element ids are used by the test scripts: "mauve"
// carries its own background, "web" links to the Internet, and "copie" and "fenetre" both link to
// the second copy, "fenetre" asking for a new window.
const QByteArray kPage = kFirstLine +
                         "<HTML><HEAD><META http-equiv=Content-Type content=\"text/html; "
                         "charset=ISO-8859-1\"><TITLE>Etna</TITLE></HEAD><BODY>\r\n"
                         "<DIV id=zone><P id=un>Le volcan <B id=gras>Etna</B> fume.</P>\r\n"
                         "<P id=deux>Il est en Sicile, \xE0 l'est.</P></DIV>\r\n"
                         "<P id=mauve style=\"background-color: #D8BFD8\">D\xE9j\xE0 mauve</P>\r\n"
                         "<A id=web href=\"http://exemple.fr/autre.htm\">ailleurs</A>\r\n"
                         "<A id=copie href=\"260310_150000.htm\">copie</A>\r\n"
                         "<A id=fenetre target=_blank href=\"260310_150000.htm\">fen\xEAtre</A>\r\n"
                         "</BODY></HTML>";

class HistBrowserTest : public ::testing::Test, public TestProgram
{
protected:
    // The program is built with a fixed date and time, unlike the FormDigest fixture, which runs
    // on SystemClock.
    HistBrowserTest() : TestProgram(QDateTime(QDate(2026, 3, 10), QTime(14, 30)))
    {
        // The copies go under users/Léa/html, a path with a non-ASCII letter.
        app.settings.UsersFolder = folder.file("users");
        writeCopy("260310_142233.htm", kPage);
        writeCopy("260310_150000.htm",
                  kFirstLine + "<HTML><BODY><P>Seconde copie</P></BODY></HTML>");
        // The browser must be shown for the find bar's isVisible to become true and for pages to
        // be laid out with element boxes that real mouse events can hit.
        browser = std::make_unique<HistBrowser>(app.dialogs, app.settings);
        browser->resize(900, 600);
        browser->show();
        QGuiApplication::clipboard()->clear();
    }
    // The browser is destroyed in the destructor body, before any base part of the fixture is torn
    // down.
    ~HistBrowserTest() override { browser.reset(); }

    QString copyPath(const QString& name) const
    {
        return folder.file(QStringLiteral("users/Léa/html/") + name);
    }
    void writeCopy(const QString& name, const QByteArray& bytes)
    {
        folder.write(QStringLiteral("users/Léa/html/") + name, bytes);
    }
    QWebEnginePage* page() const { return browser->Document(); }
    // Navigates to a copy by its file path. It returns what loadAndWait reports, true only when a
    // load finished successfully.
    bool show(const QString& name)
    {
        return loadAndWait(page(), [&] { browser->Navigate(copyPath(name)); });
    }
    QVariant script(const QString& code) { return runScript(page(), code); }

    // Clicks a toolbar button and waits for its fragment or its message.
    std::optional<QByteArray> copy(HistBrowser::Button which)
    {
        // The spy and the message count are taken before the trigger, so only a fragment or
        // message produced by this press ends the wait. Waiting is bounded by kHangGuardMs.
        QSignalSpy made(browser.get(), &HistBrowser::CreateNewFragment);
        const qsizetype before = dialogs.messages().size();
        browser->button(which)->trigger();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return !made.isEmpty() || dialogs.messages().size() > before; }, kHangGuardMs));
        if (made.isEmpty())
            return std::nullopt;
        // Gives the bytes of the first fragment signal, or nullopt when a message came instead.
        return made.first().value(0).toByteArray();
    }

    QStringList messages() const
    {
        QStringList texts;
        for (const MessageBox& box : dialogs.messages())
            texts << box.title + QStringLiteral(" | ") + box.text;
        return texts;
    }

    static bool clipboardEmpty()
    {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        // A clipboard with no data at all and one with data but no formats both count as empty.
        return !data || data->formats().isEmpty();
    }

    std::unique_ptr<HistBrowser> browser;
};

} // namespace

TEST_F(HistBrowserTest, OnlyCopiesOfTheUsersFolderAreShown)
{
    ASSERT_TRUE(show("260310_142233.htm"));
    const QUrl copy = QUrl::fromLocalFile(copyPath("260310_142233.htm"));
    // DocumentURL is the file URL as a string, and DocumentPath is the local path.
    EXPECT_EQ(page()->url(), copy);
    EXPECT_EQ(browser->DocumentURL(), copy.toString());
    EXPECT_EQ(browser->DocumentPath(), copyPath("260310_142233.htm"));

    // Neither an Internet address, nor a neighbour of the users folder, nor a way out of it,
    // nor a link of the page to the Internet: each is refused before it starts.
    folder.write("users2/x.htm", "<P>voisin</P>");
    // Only navigations the page accepts are counted. The refused ones and the new-window link must
    // leave this spy with a single entry.
    QSignalSpy accepted(browser->Document(), &NotesPage::navigationAccepted);
    // The sibling folder users2 shares the "users" prefix, and the ".." path resolves into it, so
    // neither may pass as being inside the users folder.
    for (const QString& outside :
         {QStringLiteral("http://exemple.fr/etna.htm"), folder.file("users2/x.htm"),
          folder.file("users/../users2/x.htm"), QStringLiteral("data:text/html,<p>x</p>")}) {
        SCOPED_TRACE(outside.toStdString());
        EXPECT_FALSE(loadAndWait(page(), [&] { browser->Navigate(outside); }));
        EXPECT_EQ(page()->url(), copy);
    }
    // Clicking the page's Internet link is refused too, and the shown copy stays.
    EXPECT_FALSE(loadAndWait(page(), [&] { script("document.getElementById('web').click()"); }));
    // A link that asks for a new window opens none.
    script("document.getElementById('fenetre').click()");
    // A link to another copy is followed.
    ASSERT_TRUE(loadAndWait(page(), [&] { script("document.getElementById('copie').click()"); }));

    // The link to the other copy was followed, and it is the only navigation accepted.
    const QUrl second = QUrl::fromLocalFile(copyPath("260310_150000.htm"));
    EXPECT_EQ(page()->url(), second);
    ASSERT_EQ(accepted.size(), 1);
    EXPECT_EQ(accepted.first().value(0).toUrl(), second);
    EXPECT_TRUE(dialogs.messages().isEmpty());

    // The host's first page: blank, nothing to read.
    ASSERT_TRUE(loadAndWait(page(), [&] { browser->Navigate(QStringLiteral("about:blank")); }));
    // about:blank loads, but the browser reports no document URL or path for it.
    EXPECT_EQ(browser->DocumentURL(), QString());
    EXPECT_EQ(browser->DocumentPath(), QString());
}

TEST_F(HistBrowserTest, ToolbarCopiesWithoutContentSayWhyAndLeaveTheClipboardEmpty)
{
    // No page yet.
    QGuiApplication::clipboard()->setText(QStringLiteral("avant"));
    // The clipboard is filled beforehand, so the test also shows a failed copy empties it.
    EXPECT_FALSE(copy(HistBrowser::CopyAll));
    EXPECT_TRUE(clipboardEmpty());

    ASSERT_TRUE(show("260310_142233.htm"));
    QGuiApplication::clipboard()->setText(QStringLiteral("avant"));
    // With a page shown but nothing selected, copying the selection fails with "Sélection vide !".
    script("document.getSelection().removeAllRanges()");
    EXPECT_FALSE(copy(HistBrowser::CopyFrag));
    EXPECT_TRUE(clipboardEmpty());

    // Both failures are Critical boxes with an OK button only, in the order of the two attempts.
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("Attention | Copie impossible !"),
                                       QStringLiteral("Attention | Sélection vide !")}));
    for (const MessageBox& box : dialogs.messages()) {
        EXPECT_EQ(box.icon, DialogIcon::Critical);
        EXPECT_EQ(box.buttons, DialogButtons::Ok);
    }
}

TEST_F(HistBrowserTest, CopyingAParagraphGivesItsHtmlFromTheShownPage)
{
    ASSERT_TRUE(show("260310_142233.htm"));
    QGuiApplication::clipboard()->setText(QStringLiteral("avant"));
    // Selects the paragraph node "un" itself, not just its contents.
    script("var r = document.createRange(); r.selectNode(document.getElementById('un'));"
           "document.getSelection().removeAllRanges(); document.getSelection().addRange(r);");

    const std::optional<QByteArray> made = copy(HistBrowser::CopyFrag);

    ASSERT_TRUE(made.has_value()) << messages().join(u'\n').toStdString();
    const QString address = QUrl::fromLocalFile(copyPath("260310_142233.htm")).toString();
    // The HTML is the page's serialisation, with lower-case tags and quoted attributes rather than
    // the file's bytes. The source is the copy's file URL.
    EXPECT_EQ(*made,
              BuildHtmlFormat(QStringLiteral("<p id=\"un\">Le volcan <b id=\"gras\">Etna</b> "
                                             "fume.</p>"),
                              address));
    EXPECT_TRUE(made->contains("\r\nSourceURL:file:///"));
    EXPECT_TRUE(clipboardEmpty());
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(HistBrowserTest, CopyAllTakesTheWholePageInItsOwnCharacters)
{
    ASSERT_TRUE(show("260310_142233.htm"));

    const std::optional<QByteArray> made = copy(HistBrowser::CopyAll);

    ASSERT_TRUE(made.has_value()) << messages().join(u'\n').toStdString();
    // The fragment is parsed back, so the test checks its source URL and HTML separately rather
    // than its exact bytes.
    const std::optional<HtmlFormatContent> content = ParseHtmlFormat(*made);
    ASSERT_TRUE(content.has_value());
    EXPECT_EQ(content->SourceURL, QUrl::fromLocalFile(copyPath("260310_142233.htm")).toString());
    EXPECT_TRUE(content->Html.contains(QStringLiteral("Il est en Sicile, à l'est.")));
    EXPECT_TRUE(content->Html.contains(QStringLiteral("Déjà mauve")));
    // The relative link is kept as it was written, not turned into an absolute address.
    EXPECT_TRUE(
        content->Html.contains(QStringLiteral("<a id=\"copie\" href=\"260310_150000.htm\">")));
    EXPECT_TRUE(clipboardEmpty());
    // The page shows what was taken.
    EXPECT_TRUE(script("document.getSelection().toString()")
                    .toString()
                    .contains(QStringLiteral("Le volcan Etna fume.")));
}

TEST_F(HistBrowserTest, QuickSelectionHighlightsSelectsAndPutsColoursBack)
{
    ASSERT_TRUE(show("260310_142233.htm"));
    // Reads the element's inline background colour, which is empty when none is set.
    const auto colour = [this](const char* id) {
        return script(QStringLiteral("document.getElementById('%1').style.backgroundColor")
                          .arg(QLatin1String(id)))
            .toString();
    };
    // Sends a synthetic mouse event that bubbles and can be cancelled, so handlers placed on the
    // document receive it.
    const auto mouse = [this](const char* kind, const char* id) {
        script(QStringLiteral("document.getElementById('%2').dispatchEvent("
                              "new MouseEvent('%1', {bubbles: true, cancelable: true}))")
                   .arg(QLatin1String(kind), QLatin1String(id)));
    };

    // Off: nothing happens.
    mouse("mouseover", "deux");
    // With quick selection off, hovering sets no inline colour.
    EXPECT_EQ(colour("deux"), QString());

    browser->button(HistBrowser::AutoSelect)->trigger();
    EXPECT_TRUE(browser->quickSelection());
    // The mode may reach the page only after the trigger returns, so the hover is repeated until
    // the highlight, rgb(216, 191, 216), shows.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            mouse("mouseover", "deux");
            return colour("deux") == QStringLiteral("rgb(216, 191, 216)");
        },
        kHangGuardMs));
    mouse("mouseout", "deux");
    EXPECT_EQ(colour("deux"), QString());

    // "mauve" already has the highlight's own colour (#D8BFD8 is rgb(216, 191, 216)), so it is
    // marked with another colour. On mouseout its own colour comes back.
    mouse("mouseover", "mauve");
    EXPECT_EQ(colour("mauve"), QStringLiteral("rgb(210, 180, 140)"));
    mouse("mouseout", "mauve");
    EXPECT_EQ(colour("mauve"), QStringLiteral("rgb(216, 191, 216)"));

    mouse("mouseover", "un");
    // A click in the mode selects the hovered element's text.
    mouse("click", "un");
    EXPECT_EQ(script("document.getSelection().toString()").toString(),
              QStringLiteral("Le volcan Etna fume."));

    // Leaving the mode puts back the colour of the element still under the mouse.
    browser->button(HistBrowser::AutoSelect)->trigger();
    EXPECT_FALSE(browser->quickSelection());
    // Turning the mode off clears the highlight on "un", where the mouse last entered.
    EXPECT_TRUE(QTest::qWaitFor([&] { return colour("un").isEmpty(); }, kHangGuardMs));

    // The highlight never reaches a fragment.
    browser->button(HistBrowser::AutoSelect)->trigger();
    // The mode is turned back on, and "un" is hovered until it is highlighted, so the copied
    // element still carries the colour.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            mouse("mouseover", "un");
            return !colour("un").isEmpty();
        },
        kHangGuardMs));
    mouse("click", "un");
    const std::optional<QByteArray> made = copy(HistBrowser::CopyFrag);
    ASSERT_TRUE(made.has_value());
    // The fragment is taken without the highlight colour.
    EXPECT_FALSE(made->contains("background"));
}

TEST_F(HistBrowserTest, WideningGoesToTheElementAboveTheOneHoldingTheSelection)
{
    ASSERT_TRUE(show("260310_142233.htm"));
    // Selects the contents of an element rather than the element node itself.
    const auto selectContent = [this](const char* id) {
        script(QStringLiteral("var r = document.createRange();"
                              "r.selectNodeContents(document.getElementById('%1'));"
                              "document.getSelection().removeAllRanges();"
                              "document.getSelection().addRange(r);")
                   .arg(QLatin1String(id)));
    };
    const auto selected = [this] {
        return script("document.getSelection().toString()").toString();
    };

    // Widening from inside "gras" gives its paragraph, "un".
    selectContent("gras");
    browser->button(HistBrowser::UpSelect)->trigger();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return selected() == QStringLiteral("Le volcan Etna fume."); }, kHangGuardMs));
    // Selecting the whole paragraph's text, the paragraph holds it: the next element up.
    browser->button(HistBrowser::UpSelect)->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return selected().contains(QStringLiteral("Sicile")); },
                                kHangGuardMs));
    // The second widening reaches the div "zone", which holds "deux" with "Sicile" but not
    // "mauve", which lies outside it.
    EXPECT_FALSE(selected().contains(QStringLiteral("mauve")));
}

TEST_F(HistBrowserTest, SearchOpensAFrenchFindBoxAlsoWithCtrlF)
{
    ASSERT_TRUE(show("260310_142233.htm"));
    EXPECT_FALSE(browser->findBar()->isVisible());
    browser->button(HistBrowser::Search)->trigger();
    EXPECT_TRUE(browser->findBar()->isVisible());
    browser->findBar()->field()->setText(QStringLiteral("Etna"));
    // Results are shown in French: "1 sur 1" for one match, "Aucune occurrence" for none.
    browser->findBar()->findNext();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return browser->findBar()->result()->text() == QStringLiteral("1 sur 1"); },
        kHangGuardMs))
        << browser->findBar()->result()->text().toStdString();
    browser->findBar()->field()->setText(QStringLiteral("Vésuve"));
    browser->findBar()->findNext();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return browser->findBar()->result()->text() == QStringLiteral("Aucune occurrence"); },
        kHangGuardMs));
    // Escape in the search field hides the bar.
    QTest::keyClick(browser->findBar()->field(), Qt::Key_Escape);
    EXPECT_FALSE(browser->findBar()->isVisible());

    browser->activateWindow();
    browser->view()->setFocus();
    // The key goes to the view's focus proxy when it has one, or to the view itself otherwise.
    QTest::keyClick(browser->view()->focusProxy() ? browser->view()->focusProxy()
                                                  : static_cast<QWidget*>(browser->view()),
                    Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(browser->findBar()->isVisible());
}

TEST_F(HistBrowserTest, TheDocumentListAndTheViewerButtonTellTheHost)
{
    QSignalSpy chosen(browser.get(), &HistBrowser::ActiveDocSelected);
    QSignalSpy history(browser.get(), &HistBrowser::DisplayHistory);

    // Filling the list with index 1 makes "Séismes" current and emits ActiveDocSelected(1).
    // Choosing index 0 then emits 0.
    browser->DisplayDocs({QStringLiteral("Volcans"), QStringLiteral("Séismes")}, 1);
    EXPECT_EQ(browser->documentList()->count(), 2);
    EXPECT_EQ(browser->documentList()->currentText(), QStringLiteral("Séismes"));
    browser->documentList()->setCurrentIndex(0);
    // Refilling with index -1 leaves no item current and emits nothing, so the spy still has two
    // entries.
    browser->DisplayDocs({QStringLiteral("Volcans")}, -1);
    EXPECT_EQ(browser->documentList()->currentIndex(), -1);
    ASSERT_EQ(chosen.size(), 2);
    EXPECT_EQ(chosen[0].value(0).toInt(), 1);
    EXPECT_EQ(chosen[1].value(0).toInt(), 0);

    // Two presses toggle the viewer-only state: the first reports false, the second true.
    browser->viewerOnlyButton()->trigger();
    browser->viewerOnlyButton()->trigger();
    ASSERT_EQ(history.size(), 2);
    EXPECT_FALSE(history[0].value(0).toBool());
    EXPECT_TRUE(history[1].value(0).toBool());
}

TEST_F(HistBrowserTest, TheToolbarsAreAsThePupilKnowsThem)
{
    QStringList captions, tips;
    // The loop relies on the buttons from CopyAll to Search being consecutive enum values, five in
    // all.
    for (int i = HistBrowser::CopyAll; i <= HistBrowser::Search; ++i) {
        captions << browser->button(HistBrowser::Button(i))->text();
        tips << browser->button(HistBrowser::Button(i))->toolTip();
    }
    // The last two buttons have no caption, but every button has an icon.
    EXPECT_EQ(captions, (QStringList{"Copier tout", "Copier la sélection", "Sélection rapide",
                                     QString(), QString()}));
    EXPECT_EQ(tips.last(), QStringLiteral("rechercher dans cette page"));
    EXPECT_TRUE(browser->button(HistBrowser::AutoSelect)->isCheckable());
    EXPECT_FALSE(browser->button(HistBrowser::AutoSelect)->isChecked());
    EXPECT_EQ(browser->viewerOnlyButton()->toolTip(), QStringLiteral("Visionneur seul"));
    for (int i = HistBrowser::CopyAll; i <= HistBrowser::Search; ++i)
        EXPECT_FALSE(browser->button(HistBrowser::Button(i))->icon().isNull());
}

TEST_F(HistBrowserTest, AHugeCopyIsCapturedWhole)
{
    // 20 × 1024 paragraphs, each with 1000 'x' plus its number, make more than 20,480,000 bytes,
    // the size the fragment must exceed.
    QByteArray huge = kFirstLine + "<HTML><BODY>";
    const QByteArray paragraph(1000, 'x');
    for (int i = 0; i < 20 * 1024; ++i)
        huge += "<P>" + QByteArray::number(i) + paragraph + "</P>\n";
    huge += "<P id=fin>Fin du texte</P></BODY></HTML>";
    writeCopy("260310_160000.htm", huge);
    ASSERT_TRUE(show("260310_160000.htm"));

    const std::optional<QByteArray> made = copy(HistBrowser::CopyAll);

    ASSERT_TRUE(made.has_value()) << messages().join(u'\n').toStdString();
    EXPECT_GT(made->size(), 20 * 1024 * 1000);
    // The final paragraph shows the copy was not cut short.
    EXPECT_TRUE(made->contains("<p id=\"fin\">Fin du texte</p>"));
    EXPECT_TRUE(clipboardEmpty());
}

TEST_F(HistBrowserTest, PagesOfAnyShapeGiveAFragmentOrAClearMessage)
{
    // UTF-16 with its byte-order mark.
    const QString utf16 = QStringLiteral("<HTML><BODY><P>Été à Noël</P></BODY></HTML>");
    // FF FE marks little-endian UTF-16. utf16() gives the string in host byte order, which matches
    // that mark on a little-endian machine.
    QByteArray bytes("\xFF\xFE", 2);
    bytes += QByteArray(reinterpret_cast<const char*>(utf16.utf16()), utf16.size() * 2);
    writeCopy("utf16.htm", bytes);
    ASSERT_TRUE(show("utf16.htm"));
    std::optional<QByteArray> made = copy(HistBrowser::CopyAll);
    ASSERT_TRUE(made.has_value());
    EXPECT_TRUE(ParseHtmlFormat(*made)->Html.contains(QStringLiteral("<p>Été à Noël</p>")));

    // Scripts never run in a copy, and never reach a fragment.
    writeCopy("scripts.htm",
              kFirstLine + "<HTML><BODY><P id=texte>Original</P><SCRIPT>document.getElementById"
                           "('texte').textContent = 'Remplace';</SCRIPT><SCRIPT>throw new "
                           "Error('erreur de la page');</SCRIPT></BODY></HTML>");
    // The fragment must keep the original text, because neither script ran, and must contain no
    // script element.
    ASSERT_TRUE(show("scripts.htm"));
    made = copy(HistBrowser::CopyAll);
    ASSERT_TRUE(made.has_value());
    EXPECT_TRUE(made->contains("Original"));
    EXPECT_FALSE(made->contains("Remplace"));
    EXPECT_FALSE(made->toLower().contains("<script"));

    // Frames: the whole of the first frame; a selection made in the second.
    writeCopy("cadres.htm", kFirstLine +
                                "<HTML><FRAMESET cols=\"50%,50%\"><FRAME src=\"gauche.htm\">"
                                "<FRAME src=\"droite.htm\"></FRAMESET></HTML>");
    // The two frame pages have no address line.
    writeCopy("gauche.htm", "<HTML><BODY><P>Cadre gauche</P></BODY></HTML>");
    writeCopy("droite.htm", "<HTML><BODY><P id=d>Cadre droit</P></BODY></HTML>");
    ASSERT_TRUE(show("cadres.htm"));
    // CopyAll on a frameset takes the whole first frame.
    made = copy(HistBrowser::CopyAll);
    ASSERT_TRUE(made.has_value()) << messages().join(u'\n').toStdString();
    EXPECT_TRUE(made->contains("Cadre gauche"));
    // Any selection in the first frame is cleared and the paragraph in the second frame is
    // selected, so CopyFrag has to take it from the second frame.
    script("var d = window.frames[1].document; var r = d.createRange();"
           "r.selectNode(d.getElementById('d')); window.frames[0].document.getSelection()"
           ".removeAllRanges(); d.getSelection().removeAllRanges(); d.getSelection().addRange(r);");
    made = copy(HistBrowser::CopyFrag);
    ASSERT_TRUE(made.has_value()) << messages().join(u'\n').toStdString();
    EXPECT_TRUE(made->contains("<p id=\"d\">Cadre droit</p>"));
    // The source is the frameset copy, not the frame page the selection came from.
    EXPECT_TRUE(made->contains("SourceURL:" +
                               QUrl::fromLocalFile(copyPath("cadres.htm")).toString().toUtf8()));

    // A page without content.
    writeCopy("vide.htm", "<HTML><HEAD><TITLE>Vide</TITLE></HEAD></HTML>");
    // A page with no body gives only "Copie impossible !".
    ASSERT_TRUE(show("vide.htm"));
    dialogs.clear();
    EXPECT_FALSE(copy(HistBrowser::CopyAll).has_value());
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Attention | Copie impossible !")});

    // A copy deleted behind KEO's back.
    dialogs.clear();
    // The missing file is loaded as about:blank, so the wait succeeds. The message names the
    // copy's full path.
    ASSERT_TRUE(loadAndWait(page(), [&] { browser->Navigate(copyPath("efface.htm")); }));
    EXPECT_EQ(page()->url(), QUrl(QStringLiteral("about:blank")));

    EXPECT_EQ(messages(),
              QStringList{QStringLiteral("Attention | La copie locale de cette page est "
                                         "introuvable :\r\n") +
                          copyPath("efface.htm")});
    EXPECT_TRUE(clipboardEmpty());
}

TEST_F(HistBrowserTest, TheRealMouseHighlightsAndSelectsInQuickSelection)
{
    ASSERT_TRUE(show("260310_142233.htm"));
    browser->button(HistBrowser::AutoSelect)->trigger();
    QWidget* surface = browser->view()->focusProxy();
    ASSERT_NE(surface, nullptr);
    const QVariantList box =
        script("var b = document.getElementById('deux').getBoundingClientRect();"
               "[Math.round(b.left + 5), Math.round(b.top + b.height / 2)]")
            .toList();
    ASSERT_EQ(box.size(), 2);
    const QPoint inside(box[0].toInt(), box[1].toInt());
    const auto colour = [this] {
        return script("document.getElementById('deux').style.backgroundColor").toString();
    };

    QTest::mouseMove(surface, QPoint(1, 1));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            QTest::mouseMove(surface, inside);
            return colour() == QStringLiteral("rgb(216, 191, 216)");
        },
        kHangGuardMs));
    QTest::mouseClick(surface, Qt::LeftButton, Qt::NoModifier, inside);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return script("document.getSelection().toString()").toString() ==
                   QStringLiteral("Il est en Sicile, à l'est.");
        },
        kHangGuardMs));
}

TEST_F(HistBrowserTest, ACopyThatIsNotOnTheDiskIsSaidUnavailableInThePlaceOfThePage)
{
    ASSERT_TRUE(show("260310_142233.htm"));
    // The notice replaces the shown copy as a load of its own, which the test waits for.
    ASSERT_TRUE(loadAndWait(page(), [&] { browser->ShowCopyUnavailable(); }));
    // The notice's text is both the page body and its title.
    EXPECT_EQ(script("document.body.innerText").toString(), QStringLiteral("copie indisponible"));
    EXPECT_EQ(page()->title(), QStringLiteral("copie indisponible"));
    // Nothing of it is a copy to take fragments from.
    EXPECT_EQ(browser->DocumentURL(), QString());
    // And a page of its own kind asked for by a copy stays refused.
    EXPECT_FALSE(loadAndWait(page(), [&] { browser->Navigate("data:text/html,<p>x</p>"); }));
    // The refused data: address gives no message, just like the notice itself.
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

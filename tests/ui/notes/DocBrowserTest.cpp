/*
 * Exercises the document view of the notes window: its status label for temporary and archived
 * documents, which in-page actions lead to a navigation, its browse, template and print actions,
 * and its offline state. The fixture writes a digest page with a checkbox, a same-window link and
 * a new-window link to an archived report, and a link to the web. It then builds the browser and
 * answers its GetDigestFileName request with the digest path. show() navigates and waits for the
 * load, and label() reads the status text that most tests check.
 */
#include "ui/notes/docBrowser.h"

#include "NotesWebTestSupport.h"
#include "TestProgram.h"
#include "UiTestSupport.h"
#include "platform/web/NotesPage.h"
#include "platform/web/OfflineState.h"
#include "ui/notes/FormNewModele.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QWebEngineView>
#include <memory>

using namespace keo;
using namespace keo::test;

namespace {

class DocBrowserTest : public ::testing::Test, public TestProgram
{
protected:
    // The user folder name holds an accented letter, so every path used here carries a non-ASCII
    // character.
    DocBrowserTest() : TestProgram(QDateTime(QDate(2026, 3, 10), QTime(14, 30)))
    {
        folder.write("users/Léa/html/digest.htm",
                     "<HTML><BODY><H1>Volcans</H1><P><INPUT type=checkbox id=case> case</P>"
                     "<A id=archive href=\"../rapports/Volcans/rapport.htm\">archive</A> "
                     "<A id=fenetre target=_blank href=\"../rapports/Volcans/rapport.htm\">"
                     "fenêtre</A> <A id=web href=\"http://exemple.fr/etna.htm\">source</A>"
                     "</BODY></HTML>");
        folder.write("users/Léa/rapports/Volcans/rapport.htm",
                     "<HTML><BODY><P>Archivé</P></BODY></HTML>");
        browser = std::make_unique<docBrowser>(app.errors, app.dialogs, app.settings, app.program);
        connect();
        browser->resize(800, 500);
        browser->show();
    }
    ~DocBrowserTest() override { browser.reset(); }

    void connect()
    {
        // The browser reads the digest path back through the reference argument, which works
        // because the lambda runs inside the emit on the same thread.
        QObject::connect(browser.get(), &docBrowser::GetDigestFileName,
                         [this](QString& dfn) { dfn = digest(); });
    }
    QString digest() const { return folder.file("users/Léa/html/digest.htm"); }
    QString archive() const { return folder.file("users/Léa/rapports/Volcans/rapport.htm"); }
    QWebEnginePage* page() const { return browser->Document(); }
    // Returns false when the navigation gives no finished load, which the offline test relies on.
    bool show(const QString& path)
    {
        return loadAndWait(page(), [&] { browser->Navigate2(path); });
    }
    QString label() const { return browser->statusLabel()->text(); }

    std::unique_ptr<docBrowser> browser;
};

} // namespace

TEST_F(DocBrowserTest, TheStatusTellsTheRenderedDocumentFromAnArchive)
{
    // The spies start before any navigation, so they count all three loads.
    QSignalSpy before(browser.get(), &docBrowser::BeforeNavigate2);
    QSignalSpy complete(browser.get(), &docBrowser::DownloadComplete);

    ASSERT_TRUE(show(digest()));
    EXPECT_EQ(label(), QStringLiteral("document temporaire"));
    ASSERT_TRUE(show(archive()));
    // An archived document's label gives its full path between brackets.
    EXPECT_EQ(label(), QStringLiteral("document archivé [") + archive() + QStringLiteral("]"));
    ASSERT_TRUE(show(digest()));
    EXPECT_EQ(label(), QStringLiteral("document temporaire"));

    // There is exactly one BeforeNavigate2 per navigation, the second one for the archive as a
    // file URL; DownloadComplete may fire more than once per load, so only a minimum is checked.
    ASSERT_EQ(before.size(), 3);
    EXPECT_EQ(before[1].value(0).toUrl(), QUrl::fromLocalFile(archive()));
    EXPECT_GE(complete.size(), 3);
}

TEST_F(DocBrowserTest, NewWindowsAreRefusedAndOnlyLinksFollowAClick)
{
    ASSERT_TRUE(show(digest()));
    // The windows are counted first to show that the target=_blank click opens none.
    const int windows = static_cast<int>(QApplication::topLevelWidgets().size());
    QSignalSpy accepted(browser->Document(), &NotesPage::navigationAccepted);

    // Neither the new-window link nor the checkbox leads anywhere; the checkbox stays unchecked,
    // and only the archive link gives an accepted navigation.
    runScript(page(), "document.getElementById('fenetre').click();"
                      "document.getElementById('case').click();");
    EXPECT_FALSE(runScript(page(), "document.getElementById('case').checked").toBool());
    ASSERT_TRUE(loadAndWait(
        page(), [&] { runScript(page(), "document.getElementById('archive').click()"); }));

    EXPECT_EQ(page()->url(), QUrl::fromLocalFile(archive()));
    ASSERT_EQ(accepted.size(), 1);
    EXPECT_EQ(static_cast<int>(QApplication::topLevelWidgets().size()), windows);
    EXPECT_EQ(label(), QStringLiteral("document archivé [") + archive() + QStringLiteral("]"));
}

TEST_F(DocBrowserTest, NaviguerGivesTheAddressShown)
{
    ASSERT_TRUE(show(digest()));
    QSignalSpy browse(browser.get(), &docBrowser::BrowseDocument);
    browser->button(docBrowser::BrowseDoc)->trigger();
    ASSERT_EQ(browse.size(), 1);
    EXPECT_EQ(browse[0].value(0).toString(), QUrl::fromLocalFile(digest()).toString());
}

TEST_F(DocBrowserTest, MiseEnPageOpensTheTemplateDialogThenAsksForARendering)
{
    // ModalWatch records the class of whichever modal dialog opens and rejects it, so the test is
    // never blocked.
    QSignalSpy reload(browser.get(), &docBrowser::reloadTemplates);
    QString seen;
    ModalWatch watch([&](QWidget* modal) {
        seen = QString::fromLatin1(modal->metaObject()->className());
        static_cast<QDialog*>(modal)->reject();
    });
    browser->button(docBrowser::Templates)->trigger();
    EXPECT_EQ(seen, QStringLiteral("keo::FormNewModele"));
    // reloadTemplates is emitted once even though the dialog was rejected.
    EXPECT_EQ(reload.size(), 1);
}

TEST_F(DocBrowserTest, PrintingNeedsADocumentAndWritesThePdfChosen)
{
    // Nothing shown yet: nothing to print.
    browser->button(docBrowser::Print)->trigger();
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("KEO-Keoscope"));
    EXPECT_EQ(dialogs.messages()[0].text, QStringLiteral("commande d'impression indisponible."));

    ASSERT_TRUE(show(digest()));
    QSignalSpy done(browser.get(), &docBrowser::printDone);
    // Builds a high-resolution printer writing a PDF to the given file; printOn takes it as a
    // shared pointer.
    const auto pdfPrinter = [](const QString& file) {
        auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(file);
        return printer;
    };
    browser->printOn(pdfPrinter(folder.file("Volcans.pdf")));
    // Printing finishes asynchronously, and printDone carries the success flag.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !done.isEmpty(); }, kHangGuardMs));
    EXPECT_TRUE(done.last().value(0).toBool());
    const QByteArray pdf = folder.read("Volcans.pdf");
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    // Text stays text, not a picture of the page.
    EXPECT_TRUE(pdf.contains("/FontFile"));
    // No busy cursor is left set after printing.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // Readable as any file the pupil makes, not by its owner alone.
    folder.write("autre.txt", "x");
    // The PDF's permissions are compared with those of a file the test has just written, not with
    // fixed values.
    EXPECT_EQ(QFile::permissions(folder.file("Volcans.pdf")),
              QFile::permissions(folder.file("autre.txt")));

    // The path lies in a missing folder; here printDone arrives without any wait, carries false
    // and is followed by a message naming the path.
    const QString nowhere = folder.file("absent/Volcans.pdf");
    browser->printOn(pdfPrinter(nowhere));
    ASSERT_EQ(done.size(), 2);
    EXPECT_FALSE(done.last().value(0).toBool());
    ASSERT_EQ(dialogs.messages().size(), 2);
    EXPECT_EQ(dialogs.messages()[1].text, QStringLiteral("Erreur d'impression : le fichier « ") +
                                              nowhere +
                                              QStringLiteral(" » ne peut pas être écrit."));
}

TEST_F(DocBrowserTest, ItFollowsTheProgramsConnectionState)
{
    // The offline flag is set before the load, and the page reports it.
    SetGlobalOffline(true);
    ASSERT_TRUE(show(digest()));
    EXPECT_TRUE(browser->Document()->offline());
    // Offline, the page's link to the Internet leaves the document as it is.
    EXPECT_FALSE(
        loadAndWait(page(), [&] { runScript(page(), "document.getElementById('web').click()"); }));
    EXPECT_EQ(page()->url(), QUrl::fromLocalFile(digest()));
    EXPECT_EQ(label(), QStringLiteral("document temporaire"));

    // Once back online, the page loaded next reports that it is no longer offline.
    SetGlobalOffline(false);
    ASSERT_TRUE(show(archive()));
    EXPECT_FALSE(browser->Document()->offline());
}

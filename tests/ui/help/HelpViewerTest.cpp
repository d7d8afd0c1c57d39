/*
 * Drives the help viewer FormHelp end to end over the built help file, through HTMLHelp and
 * HelpWindows as the program wires them. The fixture copies the built file into the program
 * folder's aide folder and points HTMLHelp at it. After each test it closes every help window.
 * Tests press F1 or call setHHTopicID followed by HHDisplayTopicID(0), then wait for
 * FormHelp::pageShown before checking the page, title, contents tree, search and index. Others
 * check the messages for missing or damaged files, that closing the main form or HHClose ends the
 * viewer, and that outside links and files never allowed are not served.
 */
#include "FormUsersFixture.h"
#include "HangGuard.h"
#include "core/help/HTMLHelp.h"
#include "core/help/HelpAddress.h"
#include "platform/help/HelpScheme.h"
#include "platform/web/BrowserProfile.h"
#include "platform/web/OfflineState.h"
#include "ui/help/ConnectHelp.h"
#include "ui/help/FormHelp.h"
#include "ui/help/HelpWindows.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTcpServer>
#include <QTest>
#include <QTreeWidget>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

using namespace keo;
using namespace keo::test;

#ifdef KEO_BUILT_HELP_FILE

namespace {

const QString kBuiltHelpFile = QStringLiteral(KEO_BUILT_HELP_FILE);

// The main window over a program folder that holds the built help file, wired as KEO wires it.
class HelpViewerTest : public FormUsersFixture
{
protected:
    void SetUp() override
    {
        FormUsersFixture::SetUp();
        // The placeholder is written before the copy so the aide folder exists for QFile::copy.
        folder.write(QStringLiteral("aide/.keep"), "");
        ASSERT_TRUE(QFile::copy(kBuiltHelpFile, folder.file(QStringLiteral("aide/KEO.chm"))));
        help.setCHMFile(folder.file(QStringLiteral("aide/KEO.chm")));
    }

    void TearDown() override
    {
        // Help windows are closed before the base fixture's own teardown runs.
        windows.closeAll();
        FormUsersFixture::TearDown();
    }

    FormUsers* openWired()
    {
        openForm();
        // Help is connected only after the form exists, because connectHelp needs the form itself.
        connectHelp(form.data(), help);
        return form;
    }

    // Uses the window's QWindow handle, so the window must already be shown for the handle to
    // exist.
    void pressF1(QWidget* window) { QTest::keyClick(window->windowHandle(), Qt::Key_F1); }

    // Waits for the page the window asked for last.
    static bool waitLoaded(FormHelp* aide)
    {
        // A spy records only signals emitted after it is made, so callers wait right after their
        // request and an earlier page does not count.
        QSignalSpy shown(aide, &FormHelp::pageShown);
        return shown.wait(int(kHangGuardMs));
    }

    static QString viewTitle(FormHelp* aide)
    {
        EXPECT_TRUE(QTest::qWaitFor(
            [aide] {
                // Polls until the engine replaces the address it shows as title, in ms-its or
                // keo-aide form, with the page's own title.
                const QString title = aide->view()->title();
                return !title.isEmpty() && !title.startsWith(QLatin1String("ms-its")) &&
                       !title.startsWith(QLatin1String("keo-aide"));
            },
            int(kHangGuardMs)));
        return aide->view()->title();
    }

    // What a script of KEO's own reads in the page shown.
    static QVariant pageFact(FormHelp* aide, const QString& script)
    {
        QVariant result;
        bool done = false;
        // runJavaScript answers later through the callback, which stores the value and sets the
        // flag that ends the wait; ApplicationWorld keeps the script apart from the page's own
        // scripts.
        aide->view()->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                                            [&](const QVariant& value) {
                                                result = value;
                                                done = true;
                                            });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, int(kHangGuardMs)));
        return result;
    }

    static int helpWindowCount()
    {
        int count = 0;
        // Counts top-level FormHelp widgets, so a second viewer would be found even if HelpWindows
        // did not track it.
        for (QWidget* w : QApplication::topLevelWidgets())
            count += qobject_cast<FormHelp*>(w) != nullptr;
        return count;
    }

    // windows is declared before help because help takes it in its initializer, and members are
    // built in declaration order.
    HelpWindows windows{dialogs};
    HTMLHelp help{dialogs, app.errors, folder.path(), windows};
};

} // namespace

TEST_F(HelpViewerTest, F1InTheMainWindowShowsItsPageAndF1AgainTheSameWindow)
{
    openWired();
    pressF1(form);
    FormHelp* aide = windows.window();
    ASSERT_TRUE(aide);
    ASSERT_TRUE(waitLoaded(aide));
    EXPECT_TRUE(aide->isVisible());
    EXPECT_EQ(aide->windowTitle(), "Aide de KEO");
    // F1 on the main form is expected to open /Utilisation/demarrer.htm, served over the keo-aide
    // scheme.
    EXPECT_EQ(aide->currentPage(), "/Utilisation/demarrer.htm");
    EXPECT_EQ(aide->view()->url().scheme(), "keo-aide");
    EXPECT_EQ(viewTitle(aide), "La fenêtre principale : choisir son nom");
    // The page's picture and style sheet come from the help file too.
    EXPECT_TRUE(QTest::qWaitFor(
        [aide] {
            // Polled because images may finish loading after pageShown.
            return pageFact(aide,
                            "document.images.length > 0 && "
                            "[...document.images].every(i => i.complete && i.naturalWidth > 0)")
                .toBool();
        },
        int(kHangGuardMs)));
    // The test takes a solid bottom border on h1 as the sign that the file's style sheet applied.
    EXPECT_EQ(pageFact(aide, "getComputedStyle(document.querySelector('h1')).borderBottomStyle")
                  .toString(),
              "solid");
    ASSERT_TRUE(aide->contentsTree()->currentItem());
    // The contents tree follows the shown page by selecting its entry.
    EXPECT_EQ(aide->contentsTree()->currentItem()->text(0), "Choisir son nom");

    // Moving to another page first makes the second F1 visible: it must bring the same window back
    // to the main window's page.
    aide->showPage(QStringLiteral("/index.htm"));
    ASSERT_TRUE(waitLoaded(aide));
    pressF1(form);
    EXPECT_EQ(windows.window(), aide);
    EXPECT_EQ(helpWindowCount(), 1);
    ASSERT_TRUE(waitLoaded(aide));
    EXPECT_EQ(aide->currentPage(), "/Utilisation/demarrer.htm");
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(HelpViewerTest, EachWindowsTopicOpensItsPage)
{
    const struct
    {
        int topic;
        const char* page;
    } topics[] = {{12000, "/Utilisation/Navigation/navigation.htm"},
                  {15000, "/Utilisation/Prise_de_notes/prise_de_notes.htm"},
                  {10000, "/Enseignant/administration.htm"},
                  {11000, "/Utilisation/demarrer.htm"}};
    // Each topic reuses the single viewer window, which the count after the loop checks.
    for (const auto& t : topics) {
        help.setHHTopicID(t.topic);
        help.HHDisplayTopicID(0);
        ASSERT_TRUE(windows.window());
        ASSERT_TRUE(waitLoaded(windows.window())) << t.topic;
        EXPECT_EQ(windows.window()->currentPage(), t.page) << t.topic;
    }
    EXPECT_EQ(helpWindowCount(), 1);
}

TEST_F(HelpViewerTest, ClosingTheMainWindowClosesTheViewer)
{
    openWired();
    pressF1(form);
    QPointer<FormHelp> aide = windows.window();
    ASSERT_TRUE(aide);
    ASSERT_TRUE(waitLoaded(aide));
    form->close();
    // flushDeletes lets deferred deletions run, so the QPointer reads null once the viewer is
    // gone.
    flushDeletes();
    EXPECT_TRUE(aide.isNull());
    EXPECT_EQ(helpWindowCount(), 0);
}

TEST_F(HelpViewerTest, ClosingHelpWhileAPageIsPrintedLetsThePrintingFinish)
{
    help.setHHTopicID(12000);
    help.HHDisplayTopicID(0);
    QPointer<FormHelp> aide = windows.window();
    ASSERT_TRUE(aide);
    ASSERT_TRUE(waitLoaded(aide));
    auto printer = std::make_unique<QPrinter>();
    // Printing goes to a PDF file, so no printer is needed.
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(folder.file(QStringLiteral("aide.pdf")));
    aide->imprimerSur(std::move(printer));
    ASSERT_TRUE(aide->printing());

    // The bar goes while the page is being printed.
    help.HHClose();
    // HelpWindows forgets the window at once and the window is hidden, but the object lives on
    // until printing ends.
    EXPECT_FALSE(windows.window());
    ASSERT_TRUE(aide);
    EXPECT_FALSE(aide->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return aide.isNull(); }, int(kHangGuardMs)));
    // A PDF over 1000 bytes shows the print finished after the window closed.
    EXPECT_GT(QFileInfo(folder.file(QStringLiteral("aide.pdf"))).size(), 1000);
}

TEST_F(HelpViewerTest, AMissingHelpFileIsToldOnceAndTheWindowStaysUsable)
{
    QFile::remove(folder.file(QStringLiteral("aide/KEO.chm")));
    openWired();
    pressF1(form);
    // The first F1 gives one message and no viewer.
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages().first().title, "HTML Help Class");
    EXPECT_EQ(dialogs.messages().first().text,
              "The file " + folder.file(QStringLiteral("aide/KEO.chm")) +
                  " does not exist.\nPlease make sure the correct path and file name have been "
                  "specified.");
    EXPECT_FALSE(windows.window());
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->isEnabled());
    pressF1(form);
    // A second F1 gives a second message, so the message comes once per press.
    EXPECT_EQ(dialogs.messages().size(), 2);
}

TEST_F(HelpViewerTest, AFileThatIsNotAHelpFileIsToldAndOpensNothing)
{
    QFile::remove(folder.file(QStringLiteral("aide/KEO.chm")));
    const QByteArray whole = [] {
        QFile file(kBuiltHelpFile);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    // Two inputs: plain HTML text and the first 3000 bytes of the real file; both must give the
    // damaged-file message.
    for (const QByteArray& bytes : {QByteArray("<html>une page</html>"), whole.left(3000)}) {
        dialogs.clear();
        folder.write(QStringLiteral("aide/KEO.chm"), bytes);
        openWired();
        pressF1(form);
        ASSERT_EQ(dialogs.messages().size(), 1);
        EXPECT_EQ(dialogs.messages().first().text,
                  "Le fichier d'aide " + folder.file(QStringLiteral("aide/KEO.chm")) +
                      " est abîmé ou n'est pas un fichier d'aide : l'aide ne peut pas être "
                      "affichée.");
        EXPECT_FALSE(windows.window());
        // The form is deleted so openWired opens a fresh one on the next pass.
        delete form.data();
    }
}

TEST_F(HelpViewerTest, ATopicTheFileLacksOpensOnTheContents)
{
    // A topic number the file does not map falls back to /index.htm, with the Sommaire tab current
    // and no message.
    help.setHHTopicID(99999);
    help.HHDisplayTopicID(0);
    FormHelp* aide = windows.window();
    ASSERT_TRUE(aide);
    ASSERT_TRUE(waitLoaded(aide));
    EXPECT_EQ(aide->currentPage(), "/index.htm");
    EXPECT_EQ(aide->tabs()->currentIndex(), 0);
    EXPECT_EQ(aide->tabs()->tabText(0), "Sommaire");
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(HelpViewerTest, ASearchForAWordOfOnePageFindsThatPage)
{
    help.setHHTopicID(11000);
    help.HHDisplayTopicID(0);
    FormHelp* aide = windows.window();
    ASSERT_TRUE(aide);
    // The word is expected on a single page; Return on the results list then opens that hit.
    aide->searchBox()->setText(QStringLiteral("rebuild-history"));
    aide->Rechercher();
    ASSERT_EQ(aide->searchResults()->count(), 1);
    EXPECT_EQ(aide->searchResults()->item(0)->text(), "keo-admin : les commandes");
    QTest::keyClick(aide->searchResults(), Qt::Key_Return);
    ASSERT_TRUE(waitLoaded(aide));
    EXPECT_EQ(aide->currentPage(), "/Enseignant/keo_admin.htm");

    // Words found on no page leave the results list empty.
    aide->searchBox()->setText(QStringLiteral("mot introuvable xyzzy"));
    aide->Rechercher();
    EXPECT_EQ(aide->searchResults()->count(), 0);
}

TEST_F(HelpViewerTest, TheIndexFollowsWhatIsTyped)
{
    help.setHHTopicID(11000);
    help.HHDisplayTopicID(0);
    FormHelp* aide = windows.window();
    ASSERT_TRUE(aide);
    ASSERT_TRUE(waitLoaded(aide));
    // Typing the prefix selects an entry starting with "groupe"; Return in the box opens that
    // entry's page.
    QTest::keyClicks(aide->indexBox(), QStringLiteral("grou"));
    ASSERT_TRUE(aide->indexList()->currentItem());
    EXPECT_TRUE(aide->indexList()->currentItem()->text().startsWith("groupe"));
    QTest::keyClick(aide->indexBox(), Qt::Key_Return);
    ASSERT_TRUE(waitLoaded(aide));
    EXPECT_EQ(aide->currentPage(), "/Enseignant/groupes.htm");
}

TEST(HelpViewerLinksTest, TheNotesPaneAddressShowsTheNotesPageInAKeoBrowserView)
{
    TempProgramFolder folder;
    folder.write(QStringLiteral("aide/.keep"), "");
    ASSERT_TRUE(QFile::copy(kBuiltHelpFile, folder.file(QStringLiteral("aide/KEO.chm"))));
    // As the program does at start-up with its help file.
    allowHelpFile(folder.file(QStringLiteral("aide/KEO.chm")));
    QWebEngineView pane;
    auto* page = new QWebEnginePage(BrowserProfile(), &pane);
    pane.setPage(page);
    pane.show();
    QSignalSpy loaded(page, &QWebEnginePage::loadFinished);
    // The offline state is set only for the load and reset before the asserts, so a failing assert
    // cannot leave it on.
    SetGlobalOffline(true);
    page->setUrl(
        QUrl(QStringLiteral("ms-its:") + folder.path() +
             QStringLiteral("/aide/KEO.chm::/Utilisation/Prise_de_notes/prise_de_notes.htm")));
    const bool done = loaded.wait(int(kHangGuardMs));
    SetGlobalOffline(false);
    ASSERT_TRUE(done);
    // loadFinished's argument is the load's success flag.
    EXPECT_TRUE(loaded.first().first().toBool());
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return pane.title() == "Prendre des notes"; }, int(kHangGuardMs)));
}

TEST(HelpViewerLinksTest, PagesThatLeadOutsideAreNotFollowedInside)
{
    // Nothing may reach this server: the pages' link, image and redirection lead to it.
    QTcpServer outside;
    // The port may already be taken, so the connection check at the end runs only when listening
    // succeeded.
    const bool listening = outside.listen(QHostAddress::LocalHost, 47631);
    ScriptedDialogs dialogs;
    FormHelp aide(dialogs);
    ASSERT_TRUE(aide.openFile(QStringLiteral(KEO_TEST_DATA_DIR "/help/dehors.chm")));
    aide.show();
    QSignalSpy shown(&aide, &FormHelp::pageShown);
    aide.showTopic(11000);
    ASSERT_TRUE(shown.wait(int(kHangGuardMs)));
    EXPECT_EQ(aide.currentPage(), "/index.htm");

    // The link is reached with the keyboard and followed: the person is asked, and says no.
    aide.view()->setFocus();
    // Tab moves focus into the page's link and Return follows it.
    QTest::keyClick(aide.view()->focusProxy(), Qt::Key_Tab);
    QTest::keyClick(aide.view()->focusProxy(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.messages().isEmpty(); }, int(kHangGuardMs)));
    EXPECT_EQ(dialogs.messages().first().text,
              "Ce lien mène hors de l'aide, sur Internet :\r\nhttp://127.0.0.1:47631/"
              "ailleurs.htm\r\n\r\nVoulez-vous l'ouvrir dans le navigateur du bureau ?");
    EXPECT_EQ(dialogs.messages().first().buttons, DialogButtons::YesNo);
    EXPECT_EQ(dialogs.messages().first().defaultAnswer, DialogAnswer::No);

    shown.clear();
    aide.showPage(QStringLiteral("/redirige.htm"));
    ASSERT_TRUE(shown.wait(int(kHangGuardMs)));
    // The half-second pause gives any redirection time to happen before the address and page are
    // checked.
    QTest::qWait(500);
    EXPECT_EQ(aide.view()->url().scheme(), "keo-aide");
    EXPECT_EQ(aide.currentPage(), "/redirige.htm");
    // The redirection page raised no second question.
    EXPECT_EQ(dialogs.messages().size(), 1);
    if (listening) {
        EXPECT_FALSE(outside.hasPendingConnections());
    }
}

TEST(HelpViewerLinksTest, OnlyTheHelpFilesKeoOpensAreServed)
{
    TempProgramFolder folder;
    ASSERT_TRUE(QFile::copy(kBuiltHelpFile, folder.file(QStringLiteral("autre.chm"))));
    ScriptedDialogs dialogs;
    FormHelp aide(dialogs);
    aide.show();
    QSignalSpy shown(&aide, &FormHelp::pageShown);
    // Before allowHelpFile the load is reported as failed through pageShown's argument; after it,
    // the same address loads.
    aide.view()->setUrl(helpUrl(folder.file(QStringLiteral("autre.chm")), "/index.htm"));
    ASSERT_TRUE(shown.wait(int(kHangGuardMs)));
    EXPECT_FALSE(shown.first().first().toBool());
    allowHelpFile(folder.file(QStringLiteral("autre.chm")));
    shown.clear();
    aide.view()->setUrl(helpUrl(folder.file(QStringLiteral("autre.chm")), "/index.htm"));
    ASSERT_TRUE(shown.wait(int(kHangGuardMs)));
    EXPECT_TRUE(shown.first().first().toBool());
}

#endif

/*
 * Checks WindowHelp, which gives each window a help topic so that F1 in it opens the matching
 * page. The fixture builds a TestProgram with the delivered files, copies the built help file over
 * aide/KEO.chm and points HTMLHelp at it. WindowHelp is built on that HTMLHelp and handles F1.
 * pageAfterF1 presses F1 on a window and reads the page the single help window then shows.
 */
#include "platform/help/WindowHelp.h"

#include "HangGuard.h"
#include "TestProgram.h"
#include "UiTestSupport.h"
#include "core/help/HTMLHelp.h"
#include "platform/web/BrowserWindow.h"
#include "ui/capture/FormDownloads.h"
#include "ui/capture/FormTrac.h"
#include "ui/help/FormHelp.h"
#include "ui/help/HelpWindows.h"
#include "ui/notes/FormNewModele.h"
#include "ui/notes/InsertTableDlg.h"
#include "ui/users/FormZip.h"
#include "ui/users/PathUser.h"

#include <QFile>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace keo;
using namespace keo::test;

#ifdef KEO_BUILT_HELP_FILE

namespace {

// The program's help over the built help file, F1 listened to as KEO listens to it.
class WindowHelpTest : public ::testing::Test, public TestProgram
{
protected:
    // The ending callback throws ProgramEnded, so a program end during a test unwinds out of it
    // instead of returning.
    WindowHelpTest()
        : TestProgram(
              testNow(), [] { throw ProgramEnded(); }, TempProgramFolder::WithDeliveredFiles)
    {
    }

    void SetUp() override
    {
        folder.write(QStringLiteral("aide/.keep"), "");
        const QString file = folder.file(QStringLiteral("aide/KEO.chm"));
        // Any copy already there is removed first, since QFile::copy does not overwrite an
        // existing file.
        QFile::remove(file);
        ASSERT_TRUE(QFile::copy(QStringLiteral(KEO_BUILT_HELP_FILE), file));
        help.setCHMFile(file);
    }

    void TearDown() override
    {
        windows.closeAll();
        flushDeletes();
    }

    // F1 as the pupil presses it in the window; the page the help window then shows.
    QString pageAfterF1(QWidget* window)
    {
        QTest::keyClick(window->windowHandle(), Qt::Key_F1);
        FormHelp* aide = windows.window();
        // Gives an empty string when F1 opened no help window, so the comparison fails with a
        // clear value.
        return aide ? aide->currentPage() : QString();
    }

    // Declaration order matters: help takes windows, and windowHelp takes help.
    HelpWindows windows{dialogs};
    HTMLHelp help{dialogs, app.errors, folder.path(), windows};
    WindowHelp windowHelp{help};
};

TEST_F(WindowHelpTest, F1InEachWindowShowsItsOwnPage)
{
    const struct
    {
        const char* window;
        std::function<QWidget*()> open;
        const char* page;
    } cases[] = {
        {"fenêtre Internet", [] { return new BrowserWindow; },
         "/Utilisation/Navigation/fenetres_internet.htm"},
        {"Téléchargements", [this] { return new FormDownloads(dialogs); },
         "/Utilisation/Navigation/telechargements.htm"},
        {"Trace", [this] { return new FormTrac(app.errors, app.session); },
         "/Enseignant/trace.htm"},
        {"Insert Table", [this] { return new InsertTableDlg(dialogs, InsertTableParam()); },
         "/Utilisation/Prise_de_notes/editeur.htm"},
        {"Changer de modèle",
         [this] { return new FormNewModele(app.errors, dialogs, app.settings, app.program); },
         "/Utilisation/Prise_de_notes/modeles.htm"},
        {"Dossier de sauvegarde",
         [this] { return new PathUser(app.errors, dialogs, app.settings); },
         "/Enseignant/administration.htm"},
        {"Archivage", [this] { return new FormZip(app.users); }, "/Enseignant/archives.htm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        // The unique_ptr owns each window; turning off WA_DeleteOnClose keeps a close from
        // deleting it a second time.
        const std::unique_ptr<QWidget> window(c.open());
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->show();
        EXPECT_EQ(pageAfterF1(window.get()), QString::fromUtf8(c.page));
    }
    // The help window's own F1 shows how to use the help.
    ASSERT_TRUE(windows.window());
    // F1 inside the help window itself leads to /index.htm.
    EXPECT_EQ(pageAfterF1(windows.window()), QStringLiteral("/index.htm"));
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(WindowHelpTest, AWindowThatDeclaredNoTopicIsLeftToItsOwnKeys)
{
    // A plain QWidget declares no topic, so F1 opens no help window.
    QWidget window;
    window.show();
    QTest::keyClick(window.windowHandle(), Qt::Key_F1);
    EXPECT_FALSE(windows.window());

    // A dialog of a window with a topic has its own, or none.
    BrowserWindow browser;
    browser.setAttribute(Qt::WA_DeleteOnClose, false);
    // A dialog child of the browser does not take on its topic 12100: topicOf gives none for it,
    // and F1 in it opens nothing.
    QWidget dialog(&browser, Qt::Dialog);
    dialog.show();
    QTest::keyClick(dialog.windowHandle(), Qt::Key_F1);
    EXPECT_FALSE(windows.window());
    EXPECT_EQ(WindowHelp::topicOf(&browser), 12100);
    EXPECT_FALSE(WindowHelp::topicOf(&dialog));
}

} // namespace

#endif

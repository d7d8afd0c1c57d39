/*
 * Tests the note-taking window against a test program that has a temporary users folder and a
 * single user, anne. SetUp writes the users registry, creates and loads that user, then builds the
 * window; each test drives it through its toolbar actions or the HTML editor's paste, drag and
 * drop signals. Results are read from the dialogs the test program records, the clipboard, the
 * splitters, files in the user's HTML folder and the trace recorder. An error box answered Abort
 * makes finAbandon throw, so the test fails with the box's text. TearDown closes the window for
 * program end and sets the global offline state back to online.
 */
#include "ui/notes/FormDigest.h"

#include "TestProgram.h"
#include "UiTestSupport.h"
#include "core/base/Clock.h"
#include "core/capture/TraceEvent.h"
#include "core/capture/TraceEvents.h"
#include "core/capture/TraceRecorder.h"
#include "core/notes/NotesTree.h"
#include "core/shell/Config.h"
#include "core/shell/ProgramServices.h"
#include "core/shell/UserOpening.h"
#include "core/users/User.h"
#include "core/users/UsersFolder.h"
#include "platform/web/HtmlClipboard.h"
#include "platform/web/OfflineState.h"
#include "ui/history/HistoryCtl2.h"
#include "ui/notes/DropTree.h"
#include "ui/notes/HistBrowser.h"
#include "ui/notes/HtmlEditor.h"
#include "ui/notes/MTSplitter.h"
#include "ui/notes/docBrowser.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QPointer>
#include <QRubberBand>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolBar>
#include <QWebEngineView>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace keo;
using namespace keo::test;

namespace {

// The program runs on the machine's clock: the notes' save compares it with the times of the
// fragment files.
class FormDigestTest : public ::testing::Test, public TestProgramOn<SystemClock>
{
protected:
    // finAbandon is passed to the test program as what to run when an error box is answered Abort.
    FormDigestTest()
        : TestProgramOn([this] { finAbandon(); }, TempProgramFolder::WithDeliveredFiles)
    {
    }

    void SetUp() override
    {
        // UsersFolder is assigned after Init_Default, so it keeps the temporary folder whatever
        // the defaults wrote.
        Config(app.errors, app.dialogs, app.settings, app.program, app.session).Init_Default();
        app.settings.UsersFolder = usersFolder.path();
        // The registry lists anne with a CRLF line end, and it is written before the user is
        // created and loaded. A failed open stops SetUp through ASSERT_TRUE.
        QFile registry(usersFolder.filePath(QStringLiteral("Users.txt")));
        ASSERT_TRUE(registry.open(QIODevice::WriteOnly));
        registry.write("anne\r\n");
        registry.close();
        User(app.users).Create(QStringLiteral("anne"));
        ASSERT_TRUE(LoadUser(app.session, app.users, QStringLiteral("anne")));
        // The window is built only once the user is loaded; its title carries that user's name. It
        // is held by a QPointer, which becomes null if the window deletes itself.
        window = new FormDigest(app.errors, app.dialogs, app.clock, app.settings, app.program,
                                app.session);
        // Messages and clipboard content left by setting up are dropped, so each test counts
        // dialogs from zero.
        QGuiApplication::clipboard()->clear();
        dialogs.clear();
    }

    void TearDown() override
    {
        // A window that has already deleted itself, as after Fermer, is skipped here. Deleting the
        // then-null pointer does nothing.
        if (window)
            window->closeForProgramEnd();
        delete window.data();
        // The window shows its first document offline, and this global state would otherwise carry
        // over to the next test.
        SetGlobalOffline(false);
    }

    QString html(const QString& name) const
    {
        // Builds a full path inside the current user's HTML save folder, where fragments and
        // fragments.txt live.
        return app.session.CurrentUser->SavePathHtml() + u'/' + name;
    }

    // Puts data on the clipboard as a program, or one of KEO's views when `source` is given.
    static void clipboard(const QString& html, const QString& text, const QString& source = {})
    {
        // The clipboard takes ownership of this QMimeData when it is set. An empty html, text or
        // source leaves that format out entirely.
        auto* data = new QMimeData;
        if (!html.isEmpty())
            data->setHtml(html);
        if (!text.isEmpty())
            data->setText(text);
        // The source format holds the path of the fragment the data came from, and paste compares
        // it with the editor's document URL.
        if (!source.isEmpty())
            data->setData(HtmlClipboard::kSourceMime, source.toUtf8());
        QGuiApplication::clipboard()->setMimeData(data);
    }

    // Emits the editor's paste signal as a real paste would. The window sets cancel to refuse the
    // paste, so true means the paste went through.
    bool paste()
    {
        bool cancel = false;
        Q_EMIT window->HtmlEditor1()->BodyPaste(&cancel);
        return !cancel;
    }

    QTemporaryDir usersFolder;

    // An error box answered Abort: the test fails with what the box said.
    [[noreturn]] void finAbandon()
    {
        // Each recorded box becomes one "title | text" line in the exception's message.
        QString said;
        for (const MessageBox& box : dialogs.messages())
            said += box.title + QStringLiteral(" | ") + box.text + u'\n';
        throw std::runtime_error(said.toStdString());
    }
    QPointer<FormDigest> window;
};

TEST_F(FormDigestTest, TheWindowItsToolbarAndItsPanes)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("anne -  KEO - Prise de notes"));
    // Each expected entry gives a caption, or "|" for a separator, together with its tool tip and
    // whether it can be checked.
    struct Entry
    {
        QString caption;
        QString toolTip;
        bool checkable;
    };
    const Entry expected[] = {
        {"Fermer", "Fermer la fenêtre", false},
        {"|", "", false},
        {"Historique seul", "Afficher uniquement l'historique", true},
        {"Historique et notes", "Afficher l'historique et les notes", true},
        {"Notes seules", "Afficher uniquement les notes", true},
        {"|", "", false},
        {"Naviguer", "Naviguer sur Internet", false},
        {"|", "", false},
        {"Aide", "Panneau d'aide", true},
    };
    const QList<QAction*> actions = window->toolbar()->actions();
    ASSERT_EQ(actions.size(), int(std::size(expected)));
    for (int i = 0; i < actions.size(); ++i) {
        const QAction* a = actions[i];
        // Separators are compared as "|". The index is streamed so a failure names the entry.
        EXPECT_EQ(a->isSeparator() ? QStringLiteral("|") : a->text(), expected[i].caption) << i;
        if (!a->isSeparator()) {
            EXPECT_EQ(a->toolTip(), expected[i].toolTip) << i;
            EXPECT_FALSE(a->icon().isNull()) << i;
        }
        EXPECT_EQ(a->isCheckable(), expected[i].checkable) << i;
    }
    EXPECT_TRUE(window->button(FormDigest::HistoriqueEtNotes)->isChecked());
    EXPECT_FALSE(window->button(FormDigest::Aide)->isChecked());

    struct Splitter
    {
        MTSplitter* splitter;
        int tileMode;
        double tilePercent;
        int maxTilePercent;
        int fixedPane;
        QWidget* first;
        QWidget* second;
    };
    // The two outer splitters are expected to keep the default maximum of a new MTSplitter, while
    // the two inner ones are limited to 50.
    const int defaultMax = MTSplitter().maxTilePercent();
    // The layout tree: the help splitter holds the top splitter and the help browser, and the top
    // splitter holds the navigation and fragment splitters. These two hold the history control
    // with its browser, and the drop tree with the document browser.
    const Splitter splitters[] = {
        {window->MTSplitter4help(), 1, 80, defaultMax, 0, window->MTSplitterTop(),
         window->WebBrowserHelp()},
        {window->MTSplitterTop(), 0, 50, defaultMax, 0, window->MTSplitterNav(),
         window->MTSplitterFrag()},
        {window->MTSplitterNav(), 1, 30, 50, 0, window->HistoryCtl(), window->HistBrowser1()},
        {window->MTSplitterFrag(), 1, 30, 50, 1, window->DropTree1(), window->docBrowser1()},
    };
    for (const Splitter& s : splitters) {
        SCOPED_TRACE(s.splitter->objectName().toStdString());
        EXPECT_EQ(s.splitter->TileMode(), s.tileMode);
        EXPECT_EQ(s.splitter->TilePercent(), s.tilePercent);
        EXPECT_EQ(s.splitter->maxTilePercent(), s.maxTilePercent);
        EXPECT_EQ(s.splitter->FixedPane(), s.fixedPane);
        EXPECT_FALSE(s.splitter->HotSplit());
        EXPECT_EQ(s.splitter->firstChild(), s.first);
        EXPECT_EQ(s.splitter->secondChild(), s.second);
    }
    EXPECT_FALSE(window->MTSplitter4help()->RightOrBottomVisible()) << "help hidden at start";

    // The notes were loaded: the opening line is traced.
    const TraceEvents& trace = *app.session.Recorder().trace();
    // Item(Count()) reads the most recent event, so the window's opening must be the last thing
    // traced.
    ASSERT_GE(trace.Count(), 1);
    EXPECT_EQ(trace.Item(trace.Count()).CodeAction, TraceCode::ONotes);
}

TEST_F(FormDigestTest, WhatMayBePastedIntoTheFragment)
{
    // The editor is pointed at this fragment, so clipboard data whose source names it counts as
    // coming from the same fragment.
    const QString fragment = html(QStringLiteral("00000001.frg"));
    window->HtmlEditor1()->setDocURL(fragment);

    // Plain text pastes; nothing at all cannot be pasted.
    clipboard({}, QStringLiteral("du texte"));
    EXPECT_TRUE(paste());
    EXPECT_TRUE(dialogs.messages().isEmpty());
    QGuiApplication::clipboard()->clear();
    // With the clipboard cleared there is nothing to paste: the paste is refused with one message.
    EXPECT_FALSE(paste());
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages().last().text, QStringLiteral("Copie impossible !"));

    // Inside the same fragment, HTML moves; from another fragment it is refused.
    clipboard(QStringLiteral("<b>gras</b>"), QStringLiteral("gras"), fragment);
    // A same-fragment HTML paste adds no message, so the count stays at 1.
    EXPECT_TRUE(paste());
    EXPECT_EQ(dialogs.messages().size(), 1);
    clipboard(QStringLiteral("<b>gras</b>"), QStringLiteral("gras"),
              html(QStringLiteral("00000002.frg")));
    EXPECT_FALSE(paste());
    ASSERT_EQ(dialogs.messages().size(), 2);
    EXPECT_TRUE(dialogs.messages().last().text.startsWith(QStringLiteral(
        "La copie d'un extrait HTML à partir d'un autre extrait est interdite\r\n")));

    // HTML of another program: its text only, when the pupil agrees.
    clipboard(QStringLiteral("<i>dehors</i>"), QStringLiteral("dehors"));
    // The question box is answered Cancel first: the paste is refused and the clipboard keeps its
    // HTML.
    dialogs.queueAnswer(DialogAnswer::Cancel);
    EXPECT_FALSE(paste());
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasHtml());
    dialogs.queueAnswer(DialogAnswer::Ok);
    EXPECT_TRUE(paste());
    // Two question boxes were added, one per answer, to the two earlier messages. After Ok the
    // clipboard is replaced with the plain text only.
    ASSERT_EQ(dialogs.messages().size(), 4);
    EXPECT_TRUE(dialogs.messages().last().text.endsWith(
        QStringLiteral("\r\nVoulez-vous copier uniquement le texte ?")));
    const QMimeData* now = QGuiApplication::clipboard()->mimeData();
    EXPECT_FALSE(now->hasHtml());
    EXPECT_EQ(now->text(), QStringLiteral("dehors"));
}

TEST_F(FormDigestTest, OnlyADragStartedInTheFragmentMayBeDropped)
{
    bool cancel = false;
    // A drop with no drag started in the fragment is cancelled and shows one message.
    Q_EMIT window->HtmlEditor1()->BodyDrop(&cancel);
    EXPECT_TRUE(cancel);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages().first().text, QStringLiteral("Drop interdit !!"));

    cancel = false;
    // The same cancel flag is reused. Once a drag has started in the body, the drop is allowed and
    // no new message appears.
    Q_EMIT window->HtmlEditor1()->BodyDragStart(&cancel);
    Q_EMIT window->HtmlEditor1()->BodyDrop(&cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(dialogs.messages().size(), 1);
}

TEST_F(FormDigestTest, ADigestThatCannotBeWrittenIsToldAndTheNotesAreaStaysAsItWas)
{
    NotesTree& notes = window->DropTree1()->GetNodes();
    const QString document = notes.selectedKey();
    // Creating a fragment puts the HTML editor in the fragment splitter's second pane, which the
    // next line checks.
    ASSERT_FALSE(notes.NewFragment().isEmpty());
    ASSERT_EQ(window->MTSplitterFrag()->secondChild(), window->HtmlEditor1());
    // The digest's place is taken by a folder.
    const QString digest = app.session.CurrentUser->FileDigestHtmlName();
    // The digest file is replaced by a non-empty folder, so it cannot be written at that path.
    ASSERT_TRUE(QFile::remove(digest));
    ASSERT_TRUE(QDir().mkpath(digest + QStringLiteral("/dossier")));
    // Messages from creating the fragment are dropped, so only the digest error is counted.
    dialogs.clear();

    // Clicking the document node makes the window write the digest. The failure must give exactly
    // one box naming digest.htm, leave the editor in its pane and leave redrawing enabled.
    notes.NodeClick(document);
    ASSERT_EQ(dialogs.messages().size(), 1);
    const MessageBox& box = dialogs.messages().first();
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("Digest \r\nErreur : ")))
        << box.text.toStdString();
    EXPECT_TRUE(
        box.text.endsWith(QStringLiteral("\r\nProblème rencontré sur le fichier digest.htm.")));
    EXPECT_EQ(window->MTSplitterFrag()->secondChild(), window->HtmlEditor1());
    EXPECT_TRUE(window->updatesEnabled()) << "redrawing is not left frozen";
}

TEST_F(FormDigestTest, ClosingSavesTheNotesTracesAndGoesBackOnline)
{
    // The spy is attached before closing, so the closed signal is caught even if it is emitted
    // during the trigger.
    QSignalSpy closed(window.data(), &FormDigest::closed);
    EXPECT_TRUE(IsWorkingOffLine()) << "the first document is shown offline";
    window->button(FormDigest::Fermer)->trigger();
    // Deferred deletions are run so the window is really destroyed and the QPointer becomes null.
    flushDeletes();
    ASSERT_EQ(closed.size(), 1);
    EXPECT_EQ(closed.first().value(0).value<NoteTaking::ReturnWindow>(),
              NoteTaking::ReturnWindow::MainWindow);
    EXPECT_FALSE(IsWorkingOffLine());
    EXPECT_TRUE(window.isNull()) << "the window is gone";
    // Closing writes fragments.txt into the user's HTML folder and traces FNotes last.
    EXPECT_TRUE(QFile::exists(html(QStringLiteral("fragments.txt"))));
    const TraceEvents& trace = *app.session.Recorder().trace();
    EXPECT_EQ(trace.Item(trace.Count()).CodeAction, TraceCode::FNotes);
}

} // namespace

/*
 * Builds a fresh DropTree widget for each test and wires each of its host requests to fixture
 * state: the user's save folders, the next fragment file name, the original page address and
 * whether dropped HTML comes from `shownPage`. Its click, reload, archive and page signals are
 * logged as short strings in `events`, so tests compare text lists instead of spying on signals. A
 * test sets `shownPage` or `originalUrl` when it needs them, calls `open()` to load a notes text,
 * acts, then checks `events`, `dialogs` and the tree. TearDown destroys the widget first, then
 * flushes deferred deletes and checks the error handler never set `ended`.
 */
#pragma once

#include "NotesUserFolder.h"
#include "UiTestSupport.h"
#include "core/base/Windows1252.h"
#include "core/notes/FragmentsFile.h"
#include "core/notes/HtmlClipboard.h"
#include "ui/notes/DropTree.h"
#include "ui/notes/DropTreeView.h"

#include <QFileInfo>
#include <gtest/gtest.h>
#include <memory>

namespace keo::test {

// A notes tree control over the user "anne", answered as the note-taking window answers it;
// every event it raises to the host is recorded.
class DropTreeFixture : public ::testing::Test, public NotesUserFolder
{
protected:
    DropTreeFixture()
    {
        tree = std::make_unique<DropTree>(app.errors, app.dialogs);
        DropTree* t = tree.get();
        // Both path answers end with a slash, because the tree joins file names straight onto
        // them.
        QObject::connect(t, &DropTree::GetUserPath,
                         [this](QString& path) { path = user.SavePath() + u'/'; });
        QObject::connect(t, &DropTree::GetUserPathHTML,
                         [this](QString& path) { path = user.SavePathHtml() + u'/'; });
        QObject::connect(t, &DropTree::GetFragmentFileName,
                         [this](const QString&, QString& name, int& id) {
                             // Each request takes a new file name from the HTML save folder; the
                             // first signal argument is ignored. In the sample notes, the first
                             // fragment made this way is 00000001.frg.
                             const NewFragmentFile file = GetFragmentFileName(user.SavePathHtml());
                             name = file.FragmentName;
                             id = file.FragID;
                         });
        QObject::connect(t, &DropTree::getOriginalURL,
                         [this](QString& address) { address = originalUrl; });
        // Reads `shownPage` when the signal fires, not at connection time, so a test can set it
        // just before a drop.
        QObject::connect(t, &DropTree::ValidDropHTML, [this](const QString& text, bool& valid) {
            valid = IsDropFromShownPage(text, shownPage);
        });
        QObject::connect(t, &DropTree::FragmentClick, [this](const QString& path) {
            // Only the file name is logged, so the expected strings do not depend on the temporary
            // user folder.
            events << QStringLiteral("FragmentClick ") + QFileInfo(path).fileName();
        });
        QObject::connect(
            t, &DropTree::DocumentClick,
            [this](const QString& title, const QList<Fragment>& frags) {
                // Logs the title and the fragment count it gets, for example "DocumentClick Les
                // volcans (4)".
                events << QStringLiteral("DocumentClick %1 (%2)").arg(title).arg(frags.size());
            });
        QObject::connect(t, &DropTree::FragmentReload, [this](const QString& path) {
            events << QStringLiteral("FragmentReload ") + QFileInfo(path).fileName();
        });
        QObject::connect(t, &DropTree::RootDocsModified,
                         [this] { events << QStringLiteral("RootDocsModified"); });
        QObject::connect(t, &DropTree::DisplayArchive, [this](const QString& path) {
            // Unlike the fragment events, this keeps the full path, which the archive test
            // compares with its folder.
            events << QStringLiteral("DisplayArchive ") + path;
        });
        QObject::connect(t, &DropTree::ViewLocalPage, [this](const QString& name) {
            events << QStringLiteral("ViewLocalPage ") + name;
        });
        // The widget is sized and shown so that `visualRect` gives real positions for the
        // simulated mouse clicks.
        tree->resize(300, 500);
        tree->show();
    }

    void TearDown() override
    {
        // The tree is destroyed before deferred deletes are flushed, so objects it queued with
        // deleteLater are processed inside the test.
        tree.reset();
        flushDeletes();
        EXPECT_FALSE(ended) << "the error handler ended KEO";
    }

    NotesTree& model() const { return tree->GetNodes(); }
    DropTreeView* view() const { return tree->TreeView1(); }

    // The tree read from a text written with LF line ends, as the window opens it.
    void open(const QByteArray& lfText)
    {
        // The LF text is turned into CRLF and decoded as Windows-1252 before it is rebuilt. The
        // timer handler is called directly so its work is finished before the logs are cleared,
        // leaving a test to see only its own effects.
        tree->Init();
        tree->RebuildFragsTree(decodeWindows1252(crlf(lfText)));
        model().Timer1_Timer();
        events.clear();
        dialogs.clear();
    }

    // Nodes are found by their displayed text, so a text must be unique in the tree for `key` and
    // `index` to pick the right node.
    QString key(const QString& text) const { return nodeKey(model(), text); }
    QModelIndex index(const QString& text) const { return model().indexOfKey(key(text)); }
    QStringList childTexts(const QString& text = QString()) const
    {
        return test::childTexts(model(), text);
    }
    QString currentText() const { return view()->currentIndex().data().toString(); }

    std::unique_ptr<DropTree> tree;
    // What the host answers: the page shown in the history page browser and its address.
    QString shownPage;
    QString originalUrl;
    QStringList events;
};

} // namespace keo::test

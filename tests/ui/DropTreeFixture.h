/*
 * Builds a notes tree control for the tests over a temporary program folder, with a fixed clock
 * and scripted dialogs. The constructor points the users folder inside the temporary folder and
 * creates the user's html folder. It then answers each question the control asks through its
 * signals from the fixture's fields, and it logs every host event as a line in events. Tests call
 * open with LF text, find nodes by their text through key, index and childTexts, and check the
 * html files and the messages shown. TearDown deletes the control and fails the test if the error
 * handler ended the program.
 */
#pragma once

#include "ScriptedDialogs.h"
#include "TempProgramFolder.h"
#include "UiTestSupport.h"
#include "core/base/Clock.h"
#include "core/base/Windows1252.h"
#include "core/notes/FragmentsFile.h"
#include "core/notes/HtmlClipboard.h"
#include "core/notes/NotesTree.h"
#include "core/shell/AppState.h"
#include "core/users/User.h"
#include "ui/notes/DropTree.h"
#include "ui/notes/DropTreeView.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <memory>

namespace keo::test {

// A notes tree control over the user "anne", answered as the note-taking window answers it;
// every event it raises to the host is recorded.
class DropTreeFixture : public ::testing::Test
{
protected:
    DropTreeFixture()
    {
        // Everything the user saves lands under the temporary folder's Users folder; the html
        // folder is created up front so fragment files can be written into it.
        app.settings.UsersFolder = folder.file("Users");
        user.Name = QStringLiteral("anne");
        user.setSavePath(folder.file("Users/anne"));
        QDir().mkpath(user.SavePathHtml());

        tree = std::make_unique<DropTree>(app);
        DropTree* t = tree.get();
        // Signals with reference arguments are answered by writing into those arguments; each
        // returned path ends with a slash, so a file name can be appended to it directly.
        QObject::connect(t, &DropTree::GetUserPath,
                         [this](QString& path) { path = user.SavePath() + u'/'; });
        QObject::connect(t, &DropTree::GetUserPathHTML,
                         [this](QString& path) { path = user.SavePathHtml() + u'/'; });
        QObject::connect(t, &DropTree::GetFragmentFileName,
                         [this](const QString&, QString& name, int& id) {
                             // Each request takes a new fragment name and number from the files
                             // already in the html folder, the way the window answers it.
                             const NewFragmentFile file = GetFragmentFileName(user.SavePathHtml());
                             name = file.FragmentName;
                             id = file.FragID;
                         });
        QObject::connect(t, &DropTree::getOriginalURL,
                         [this](QString& address) { address = originalUrl; });
        QObject::connect(t, &DropTree::ValidDropHTML, [this](const QString& text, bool& valid) {
            // A dropped piece of HTML counts as valid only when IsDropFromShownPage matches it
            // against shownPage, which a test sets before it drops.
            valid = IsDropFromShownPage(text, shownPage);
        });
        QObject::connect(t, &DropTree::FragmentClick, [this](const QString& path) {
            // Events that carry a path log only the file name, so the log does not depend on where
            // the temporary folder lies.
            events << QStringLiteral("FragmentClick ") + QFileInfo(path).fileName();
        });
        QObject::connect(
            t, &DropTree::DocumentClick,
            [this](const QString& title, const QList<Fragment>& frags) {
                // A document click logs the title and the number of fragments it passed.
                events << QStringLiteral("DocumentClick %1 (%2)").arg(title).arg(frags.size());
            });
        QObject::connect(t, &DropTree::FragmentReload, [this](const QString& path) {
            events << QStringLiteral("FragmentReload ") + QFileInfo(path).fileName();
        });
        QObject::connect(t, &DropTree::RootDocsModified,
                         [this] { events << QStringLiteral("RootDocsModified"); });
        QObject::connect(t, &DropTree::DisplayArchive, [this](const QString& path) {
            events << QStringLiteral("DisplayArchive ") + path;
        });
        QObject::connect(t, &DropTree::ViewLocalPage, [this](const QString& name) {
            events << QStringLiteral("ViewLocalPage ") + name;
        });
        // The control is given a fixed size and shown so its view has a layout to work on.
        tree->resize(300, 500);
        tree->show();
    }

    void TearDown() override
    {
        // The control is deleted and the deferred deletions are run while the app and user it was
        // built on still exist.
        tree.reset();
        flushDeletes();
        // ended is set by the end callback the AppState was built with, so an ended program shows
        // here rather than as a throw.
        EXPECT_FALSE(ended) << "the error handler ended KEO";
    }

    NotesTree& model() const { return tree->GetNodes(); }
    DropTreeView* view() const { return tree->TreeView1(); }

    // The tree read from a text written with LF line ends, as the window opens it.
    void open(const QByteArray& lfText)
    {
        // The text goes through the same path as a file read: CR LF line ends, decoded from
        // Windows-1252, then one tick of the model's timer. The events and messages raised while
        // opening are cleared, so a test sees only its own.
        tree->Init();
        tree->RebuildFragsTree(decodeWindows1252(crlf(lfText)));
        model().Timer1_Timer();
        events.clear();
        dialogs.clear();
    }

    // The key of the first node of that text, in tree order.
    QString key(const QString& text) const
    {
        // Depth-first in preorder: each node's children go ahead of the rest of the pending keys.
        // With kNotes, the order is Les volcans, L'Etna, En Auvergne, Ma note, Vide. The first
        // match is therefore the first in tree order, and no match gives an empty key.
        QStringList pending = model().childKeys();
        while (!pending.isEmpty()) {
            const QString k = pending.takeFirst();
            if (model().text(k) == text)
                return k;
            pending = model().childKeys(k) + pending;
        }
        return QString();
    }
    QModelIndex index(const QString& text) const { return model().indexOfKey(key(text)); }
    QStringList childTexts(const QString& text = QString()) const
    {
        QStringList texts;
        // An empty text lists the root nodes; any other text lists the children of the first node
        // that has it.
        for (const QString& k : model().childKeys(text.isEmpty() ? QString() : key(text)))
            texts << model().text(k);
        return texts;
    }
    QString currentText() const { return view()->currentIndex().data().toString(); }

    // The full path of a file in the user's html folder, built from the user's own save path.
    QString html(const QString& name) const { return user.SavePathHtml() + u'/' + name; }
    void writeHtml(const QString& name, const QByteArray& bytes) const
    {
        // Reaches the same html folder through the temporary folder's relative path.
        folder.write(QStringLiteral("Users/anne/html/") + name, bytes);
    }
    QByteArray readHtml(const QString& name) const
    {
        return folder.read(QStringLiteral("Users/anne/html/") + name);
    }
    bool existsHtml(const QString& name) const
    {
        return folder.exists(QStringLiteral("Users/anne/html/") + name);
    }
    QStringList messageTexts() const
    {
        QStringList texts;
        // Only the text of each message box is kept, in the order the boxes were shown.
        for (const MessageBox& box : dialogs.messages())
            texts << box.text;
        return texts;
    }

    TempProgramFolder folder;
    ScriptedDialogs dialogs;
    // A clock that stands still, so every date the control writes is known.
    FixedClock clock{QDateTime(QDate(2026, 3, 14), QTime(9, 5, 7))};
    bool ended = false;
    // app is declared after folder, dialogs, clock and ended because members are built in
    // declaration order and it is given all four; user and tree follow it for the same reason.
    AppState app{folder.path(), dialogs, clock, [this] { ended = true; }};
    User user{app};
    std::unique_ptr<DropTree> tree;
    // What the host answers: the page shown in the history page browser and its address.
    QString shownPage;
    QString originalUrl;
    QStringList events;
};

// A root document with an extract and a sub-document holding a note, then an empty root.
inline const QByteArray kNotes = "<Document>\n"
                                 "Les volcans\n"
                                 "<Fragment>\n"
                                 "L'Etna\n"
                                 "00000001.frg\n"
                                 "260310_142233.htm\n"
                                 "http://exemple.fr/etna.htm\n"
                                 "</Fragment>\n"
                                 "<Document>\n"
                                 "En Auvergne\n"
                                 "<Fragment>\n"
                                 "Ma note\n"
                                 "00000002.frg\n"
                                 "about:blank\n"
                                 "\n"
                                 "</Fragment>\n"
                                 "</Document>\n"
                                 "</Document>\n"
                                 "<Document>\n"
                                 "Vide\n"
                                 "</Document>\n";

} // namespace keo::test

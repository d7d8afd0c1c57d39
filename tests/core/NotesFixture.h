/*
 * Shared fixture for notes-tree tests: it builds a temporary program folder, scripted dialogs, a
 * fixed clock and an AppState whose end callback only sets a flag, then a user, a host and a
 * NotesTree over them. It records the tree's three signals as short strings in clicks. Member
 * order matters because each member is built from those declared before it. Tests load notes with
 * rebuild, find nodes by text with key and childTexts, and check files through the html helpers.
 * TearDown fails any test during which the end callback ran.
 */
#pragma once

#include "ScriptedDialogs.h"
#include "TempProgramFolder.h"
#include "core/base/Clock.h"
#include "core/base/Windows1252.h"
#include "core/notes/NotesTree.h"
#include "core/notes/NotesTreeHost.h"
#include "core/shell/AppState.h"
#include "core/users/User.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Readable failures: the texts rather than their UTF-16 code units.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace keo::test {

// The host of the tests: the user's answers, and the page browser's two answers set by the
// test.
class TestNotesHost : public UserNotesHost
{
public:
    using UserNotesHost::UserNotesHost;

    // Returns whatever the test stored in originalUrl, empty until set.
    QString getOriginalURL() override { return originalUrl; }
    bool ValidDropHTML(const QString& text) override
    {
        // Every offered text is recorded in order; the answer is acceptDrops, false unless the
        // test sets it.
        droppedTexts << text;
        return acceptDrops;
    }

    QString originalUrl;
    bool acceptDrops = false;
    QStringList droppedTexts;
};

// A user "anne" with an html folder, a notes tree over her, and every click recorded.
class NotesFixture : public ::testing::Test
{
protected:
    // The user's html folder is made up front so tests can write into it. Document clicks record
    // "D:" plus the title; fragment clicks record "E:" plus the file name only, so a path ending
    // in html/00000001.frg records E:00000001.frg.
    NotesFixture()
    {
        app.settings.UsersFolder = folder.file("Users");
        app.settings.TemplatesFolder = folder.file("modeles");
        user.Name = QStringLiteral("anne");
        user.setSavePath(folder.file("Users/anne"));
        QDir().mkpath(user.SavePathHtml());
        QObject::connect(&tree, &NotesTree::DocumentClick,
                         [this](const QString& title, const QList<Fragment>&) {
                             clicks << QStringLiteral("D:") + title;
                         });
        QObject::connect(&tree, &NotesTree::FragmentClick, [this](const QString& path) {
            clicks << QStringLiteral("E:") + QFileInfo(path).fileName();
        });
        QObject::connect(&tree, &NotesTree::RootDocsModified,
                         [this] { clicks << QStringLiteral("RootDocsModified"); });
    }

    // Runs after every test, so a test cannot pass while the end callback was called.
    void TearDown() override { EXPECT_FALSE(ended) << "the error handler ended KEO"; }

    // With no name, the html folder itself; otherwise that folder, a slash and the name.
    QString html(const QString& name = QString()) const
    {
        return name.isEmpty() ? user.SavePathHtml() : user.SavePathHtml() + u'/' + name;
    }
    void writeHtml(const QString& name, const QByteArray& bytes) const
    {
        // The path is hard-coded relative to the temporary folder rather than taken from
        // SavePathHtml.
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

    // The tree read from a text written with LF line ends, its timer run.
    void rebuild(const QByteArray& lfText)
    {
        // Init first, so each rebuild starts from a fresh tree.
        tree.Init();
        // Line ends are turned into CRLF before decoding, so test texts can be written with plain
        // \n.
        tree.RebuildFragsTree(decodeWindows1252(crlf(lfText)));
        tree.Timer1_Timer();
        // Clicks raised while loading and during the timer run are dropped, so the test sees only
        // its own.
        clicks.clear();
    }

    // The key of the first node of that text, in tree order.
    QString key(const QString& text) const
    {
        // Depth-first, pre-order search: a node's children go in front of the rest of the queue,
        // so the first match in tree order wins. With root children [A, B] and A holding [A1], the
        // visit order is A, A1, B. It returns an empty key when no node has that text.
        QStringList pending = tree.childKeys();
        while (!pending.isEmpty()) {
            const QString k = pending.takeFirst();
            if (tree.text(k) == text)
                return k;
            pending = tree.childKeys(k) + pending;
        }
        return QString();
    }
    QStringList childTexts(const QString& text = QString()) const
    {
        QStringList texts;
        // With no text the root's children are listed; a text not found gives an empty key, which
        // also lists the root's children.
        for (const QString& k : tree.childKeys(text.isEmpty() ? QString() : key(text)))
            texts << tree.text(k);
        return texts;
    }

    QStringList messageTexts() const
    {
        QStringList texts;
        for (const MessageBox& box : dialogs.messages())
            texts << box.text;
        return texts;
    }

    TempProgramFolder folder;
    ScriptedDialogs dialogs;
    // A fixed time, so dated names and log lines can be compared exactly.
    FixedClock clock{QDateTime(QDate(2026, 3, 14), QTime(9, 5, 7))};
    bool ended = false;
    // The end callback only sets ended, so the test carries on and TearDown reports it.
    AppState app{folder.path(), dialogs, clock, [this] { ended = true; }};
    User user{app};
    TestNotesHost host{user};
    // Declared after app and host, which the tree is built from; moving these members above them
    // would build from unconstructed objects.
    NotesTree tree{app, host};
    QStringList clicks;
};

// A small set of notes: a root document with an extract, a sub-document holding a note, then
// an empty root document.
inline const QByteArray kSampleNotes = "<Document>\n"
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

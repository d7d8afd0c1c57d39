#pragma once

#include "NotesUserFolder.h"
#include "core/base/Windows1252.h"
#include "core/notes/FragsTreeText.h"
#include "core/notes/NotesTreeHost.h"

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

    QString getOriginalURL() override { return originalUrl; }
    bool ValidDropHTML(const QString& text) override
    {
        droppedTexts << text;
        return acceptDrops;
    }

    QString originalUrl;
    bool acceptDrops = false;
    QStringList droppedTexts;
};

// A user "anne" with an html folder, a notes tree over her with its fragments.txt text, and
// every click recorded.
class NotesFixture : public ::testing::Test, public NotesUserFolder
{
protected:
    NotesFixture()
    {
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

    void TearDown() override { EXPECT_FALSE(ended) << "the error handler ended KEO"; }

    // The tree read from a text written with LF line ends, its timer run.
    void rebuild(const QByteArray& lfText)
    {
        tree.Init();
        fragsText.RebuildFragsTree(tree, decodeWindows1252(crlf(lfText)));
        tree.Timer1_Timer();
        clicks.clear();
    }

    QString key(const QString& text) const { return nodeKey(tree, text); }
    QStringList childTexts(const QString& text = QString()) const
    {
        return test::childTexts(tree, text);
    }

    TestNotesHost host{user.files()};
    NotesTree tree{app.errors, app.dialogs, host};
    FragsTreeText fragsText{app.errors};
    QStringList clicks;
};

} // namespace keo::test

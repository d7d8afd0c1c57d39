#include "NotesFixture.h"
#include "core/base/TextFile.h"

using namespace keo;
using namespace keo::test;

namespace {

using FragsTreeTextTest = NotesFixture;

QString lines(const QByteArray& lfText)
{
    return decodeWindows1252(crlf(lfText));
}

TEST_F(FragsTreeTextTest, ASaveFollowedByARebuildGivesTheSameTreeWithFreshKeys)
{
    rebuild(kSampleNotes);
    EXPECT_EQ(fragsText.SerializeFragsTree(tree), lines(kSampleNotes));
    const QStringList rootsBefore = tree.childKeys();
    EXPECT_EQ(rootsBefore, (QStringList{"D1", "D3"}));
    EXPECT_EQ(tree.childKeys("D1"), (QStringList{"E0", "D2"}));
    EXPECT_EQ(tree.childKeys("D2"), QStringList{"E1"});

    const Fragment* etna = tree.record("E0");
    ASSERT_NE(etna, nullptr);
    EXPECT_EQ(etna->FragmentFileName, html("00000001.frg"));
    EXPECT_EQ(etna->LocalDocFileName, html("260310_142233.htm"));
    EXPECT_EQ(etna->OriginalDocURL, QStringLiteral("http://exemple.fr/etna.htm"));
    EXPECT_EQ(etna->FragmentLabel, QStringLiteral("L'Etna"));
    EXPECT_EQ(tree.record("E1")->LocalDocFileName, QStringLiteral("about:blank"));
    EXPECT_EQ(tree.record("D1"), nullptr);

    // Rebuilt from its own text: same titles, labels, order and nesting, new keys.
    const QString text = fragsText.SerializeFragsTree(tree);
    fragsText.RebuildFragsTree(tree, text + kCrLf);
    EXPECT_EQ(fragsText.SerializeFragsTree(tree), text);
    for (const QString& key : tree.childKeys())
        EXPECT_FALSE(rootsBefore.contains(key));
    EXPECT_EQ(tree.childKeys(), (QStringList{"D4", "D6"}));

    // The first root is selected; the host hears of the roots 100 ms later.
    EXPECT_EQ(tree.selectedKey(), QStringLiteral("D4"));
    EXPECT_TRUE(tree.rootDocsTimerPending());
    EXPECT_TRUE(clicks.isEmpty());
    tree.Timer1_Timer();
    EXPECT_EQ(clicks, (QStringList{"D:Les volcans", "RootDocsModified"}));
    EXPECT_FALSE(tree.rootDocsTimerPending());
}

TEST_F(FragsTreeTextTest, PathsWithAFolderAreTakenAsNamesInTheHtmlFolder)
{
    rebuild("<Document>\nA\n<Fragment>\nx\n/ailleurs/00000007.frg\nC:\\KEO\\anne\\html\\p.htm\n"
            "http://a.fr/\n</Fragment>\n</Document>\n");
    EXPECT_EQ(tree.record("E0")->FragmentFileName, html("00000007.frg"));
    EXPECT_EQ(tree.record("E0")->LocalDocFileName, html("p.htm"));
    EXPECT_EQ(fragsText.SerializeFragsTree(tree),
              lines("<Document>\nA\n<Fragment>\nx\n00000007.frg\np.htm\nhttp://a.fr/\n"
                    "</Fragment>\n</Document>\n"));
}

TEST_F(FragsTreeTextTest, ReadingToleratesWhatTheFileMayHold)
{
    struct Case
    {
        const char* name;
        QByteArray text;
        QByteArray serialized;
    };
    const Case cases[] = {
        {"blank lines before blocks, spaces around the first marker",
         "\n   \n  <Document>  \nA\n</Document>\n\n\n<Document>\nB\n</Document>\n",
         "<Document>\nA\n</Document>\n<Document>\nB\n</Document>\n"},
        {"other lines inside a document are ignored",
         "<Document>\nA\nbruit\n  <Fragment>\n\n</document>\n<Document>\nB\n</Document>\n"
         "</Document>\n",
         "<Document>\nA\n<Document>\nB\n</Document>\n</Document>\n"},
        {"LF line ends", "<Document>\nA\n</Document>\n", "<Document>\nA\n</Document>\n"},
        {"a document without its end keeps what was read",
         "<Document>\nA\n<Fragment>\nf\n00000001.frg\nabout:blank\n\n</Fragment>\n<Document>\nB\n",
         "<Document>\nA\n<Fragment>\nf\n00000001.frg\nabout:blank\n\n</Fragment>\n<Document>\nB\n"
         "</Document>\n</Document>\n"},
        {"a title as the last line", "<Document>\nA", "<Document>\nA\n</Document>\n"},
        {"a fragment block cut short", "<Document>\nA\n<Fragment>\nf\n00000001.frg",
         "<Document>\nA\n<Fragment>\nf\n00000001.frg\n\n\n</Fragment>\n</Document>\n"},
        {"a fragment and other lines outside any document are passed over",
         "<Fragment>\nf\n00000001.frg\nabout:blank\n\n</Fragment>\nbruit\n</Document>\n"
         "<Document>\nA\n</Document>\n",
         "<Document>\nA\n</Document>\n"},
        {"no document at all gives the start-up document", "bruit\n<fragment>\n",
         "<Document>\nNouveau Document\n</Document>\n"},
        {"blank lines only", "\n  \n\n", "<Document>\nNouveau Document\n</Document>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rebuild(c.text);
        EXPECT_EQ(fragsText.SerializeFragsTree(tree), lines(c.serialized));
        // LF only: the reader takes both line ends.
        tree.Init();
        fragsText.RebuildFragsTree(tree, QString::fromLatin1(c.text));
        EXPECT_EQ(fragsText.SerializeFragsTree(tree), lines(c.serialized));
    }
}

TEST_F(FragsTreeTextTest, AnEmptyTextLeavesTheTreeAsItIs)
{
    tree.Init();
    fragsText.RebuildFragsTree(tree, QString());
    EXPECT_EQ(tree.childKeys(), QStringList{"D0"});
    EXPECT_FALSE(tree.rootDocsTimerPending());
}

TEST_F(FragsTreeTextTest, BadInputNeverHangsNorCrashes)
{
    // Binary bytes, with line ends among them.
    QByteArray binary;
    for (int i = 0; i < 4096; ++i)
        binary.append(static_cast<char>((i * 7919) % 256));
    tree.Init();
    fragsText.RebuildFragsTree(tree, decodeWindows1252("<Document>\r\nA\r\n" + binary));
    EXPECT_EQ(tree.text(tree.childKeys().value(0)), QStringLiteral("A"));

    // 100 000 lines: fragments in one document.
    QString many = QStringLiteral("<Document>\r\nGros\r\n");
    for (int i = 0; i < 100000 / 6; ++i)
        many += QStringLiteral("<Fragment>\r\nf\r\n%1.frg\r\nabout:blank\r\n\r\n</Fragment>\r\n")
                    .arg(i, 8, 10, QChar(u'0'));
    many += QStringLiteral("</Document>\r\n");
    fragsText.RebuildFragsTree(tree, many);
    EXPECT_EQ(tree.recordCount(), 100000 / 6);
    EXPECT_EQ(fragsText.SerializeFragsTree(tree), many);

    // 100 000 lines: 50 000 documents, each inside the previous one, never closed.
    QString deep;
    for (int i = 0; i < 50000; ++i)
        deep += QStringLiteral("<Document>\r\nniveau\r\n");
    fragsText.RebuildFragsTree(tree, deep);
    EXPECT_EQ(tree.AssembleFragments(tree.childKeys().value(0)).size(), 50000);
    EXPECT_EQ(tree.AssembleFragments(tree.childKeys().value(0)).last().OriginalDocURL,
              QStringLiteral("50000"));
    EXPECT_EQ(fragsText.SerializeFragsTree(tree).size(),
              deep.size() + 50000 * QStringLiteral("</Document>\r\n").size());

    // A line of 1 MB as a title.
    const QString longTitle(1024 * 1024, u'x');
    fragsText.RebuildFragsTree(tree, QStringLiteral("<Document>\r\n") + longTitle +
                                         QStringLiteral("\r\n</Document>\r\n"));
    EXPECT_EQ(tree.text(tree.childKeys().value(0)), longTitle);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(FragsTreeTextTest, FirstLine)
{
    struct Case
    {
        QString text;
        QString line;
        QString rest;
    };
    const Case cases[] = {
        {"a\r\nb\r\n", "a", "b\r\n"}, {"a\nb", "a", "b"}, {"seul", "seul", ""},
        {"\r\nx", "", "x"},           {"", "", ""},       {"a\rb\r\n", "a\rb", ""},
    };
    for (const Case& c : cases) {
        QString text = c.text;
        EXPECT_EQ(FragsTreeText::FirstLine(text), c.line);
        EXPECT_EQ(text, c.rest);
    }
}

} // namespace

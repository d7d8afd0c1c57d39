/*
 * Drives the notes tree model through its operations: building from the notes text, creating,
 * duplicating, deleting, moving, renaming and dragging nodes. Documents get keys D<n> and
 * fragments get E<n>. Each test checks the structure through child keys and labels, the fragment
 * files in the html folder, the selection left afterwards, and the clicks the fixture records. It
 * also checks whether the root-documents timer is pending.
 */
#include "NotesFixture.h"
#include "core/base/TextFile.h"

using namespace keo;
using namespace keo::test;

namespace {

using NotesTreeTest = NotesFixture;

// Tests write their texts with bare LF. This helper turns them into CRLF and reads them as
// Windows-1252, the form SerializeFragsTree returns.
QString lines(const QByteArray& lfText)
{
    return decodeWindows1252(crlf(lfText));
}

// --- Start-up and listings ---

TEST_F(NotesTreeTest, InitGivesOneDocumentSelectedAndClicked)
{
    // Init selects its one document and reports it as a click, recorded as D: followed by the
    // label.
    tree.Init();
    EXPECT_EQ(tree.childKeys(), QStringList{"D0"});
    EXPECT_EQ(tree.text("D0"), QStringLiteral("Nouveau Document"));
    EXPECT_EQ(tree.image("D0"), NotesTree::DocumentImage);
    EXPECT_EQ(tree.selectedKey(), QStringLiteral("D0"));
    EXPECT_EQ(clicks, QStringList{"D:Nouveau Document"});
    EXPECT_EQ(fragsText.SerializeFragsTree(tree),
              lines("<Document>\nNouveau Document\n</Document>\n"));
}

TEST_F(NotesTreeTest, TheListingOfADocumentCarriesTheDepthInTheWholeTree)
{
    rebuild(kSampleNotes);
    // A document's listing starts with a record for the document itself. That record has an empty
    // file name and the document's depth in OriginalDocURL: 1 for the root D1, and 2 for D2 inside
    // it. The sub-document's own listing still says 2.
    const QList<Fragment> whole = tree.AssembleFragments("D1");
    ASSERT_EQ(whole.size(), 4);
    EXPECT_EQ(whole[0].FragmentFileName, QString());
    EXPECT_EQ(whole[0].FragmentLabel, QStringLiteral("Les volcans"));
    EXPECT_EQ(whole[0].OriginalDocURL, QStringLiteral("1"));
    EXPECT_EQ(whole[1].FragmentLabel, QStringLiteral("L'Etna"));
    EXPECT_EQ(whole[2].FragmentLabel, QStringLiteral("En Auvergne"));
    EXPECT_EQ(whole[2].OriginalDocURL, QStringLiteral("2"));
    EXPECT_EQ(whole[3].FragmentLabel, QStringLiteral("Ma note"));

    const QList<Fragment> sub = tree.AssembleFragments("D2");
    ASSERT_EQ(sub.size(), 2);
    EXPECT_EQ(sub[0].OriginalDocURL, QStringLiteral("2"));
    // A fragment key gives an empty listing. findDocument matches document labels only, never
    // fragment labels.
    EXPECT_TRUE(tree.AssembleFragments("E0").isEmpty());

    EXPECT_EQ(tree.findDocument(QStringLiteral("En Auvergne")), QStringLiteral("D2"));
    EXPECT_EQ(tree.findDocument(QStringLiteral("Ma note")), QString());
}

// --- The toolbar ---

TEST_F(NotesTreeTest, NewDocumentGoesRightAfterTheSelectedNode)
{
    rebuild(kSampleNotes);
    QStringList edited;
    QObject::connect(&tree, &NotesTree::labelEditRequested,
                     [&](const QModelIndex& at) { edited << tree.keyOf(at); });

    // The new document goes right after the selected node among its siblings, here inside D1. It
    // takes the next document number, 4, in both its key and its label, and a label edit is
    // requested on it.
    tree.select("E0");
    EXPECT_EQ(tree.NewDocument(), QStringLiteral("D4"));
    EXPECT_EQ(tree.childKeys("D1"), (QStringList{"E0", "D4", "D2"}));
    EXPECT_EQ(tree.text("D4"), QStringLiteral("Nouveau document 4"));
    EXPECT_EQ(edited, QStringList{"D4"});
    EXPECT_EQ(clicks, QStringList{"D:Nouveau document 4"});
    EXPECT_FALSE(tree.rootDocsTimerPending());

    tree.select("D1");
    EXPECT_EQ(tree.NewDocument(), QStringLiteral("D5"));
    EXPECT_EQ(tree.childKeys(), (QStringList{"D1", "D5", "D3"}));
    EXPECT_TRUE(tree.rootDocsTimerPending());

    // With nothing selected, no document is made and an empty key is returned.
    tree.select(QString());
    EXPECT_EQ(tree.NewDocument(), QString());
}

TEST_F(NotesTreeTest, NewFragmentWritesAnEmptyFragmentAndNumbersIt)
{
    rebuild(kSampleNotes);
    writeHtml("00000003.frg", "x");
    writeHtml("00000010.frg", "x");

    // The file takes the number after the largest one in the folder: 00000010 gives 00000011. The
    // file is written as an empty HTML page. The key and label take the next fragment number, 2,
    // since E0 and E1 already exist.
    tree.select("D3");
    const QString inDocument = tree.NewFragment();
    EXPECT_EQ(inDocument, QStringLiteral("E2"));
    EXPECT_EQ(tree.childKeys("D3"), QStringList{"E2"});
    EXPECT_EQ(tree.text("E2"), QStringLiteral("Nouvel extrait 2"));
    EXPECT_EQ(readHtml("00000011.frg"),
              QByteArray("<HTML><HEAD><META http-equiv=Content-Type content=\"text/html; "
                         "charset=ISO-8859-1\"></HEAD><BODY></BODY></HTML>\r\n"));
    const Fragment* r = tree.record("E2");
    EXPECT_EQ(r->FragmentFileName, html("00000011.frg"));
    EXPECT_EQ(r->LocalDocFileName, QStringLiteral("about:blank"));
    EXPECT_EQ(r->OriginalDocURL, QString());
    EXPECT_EQ(clicks, QStringList{"E:00000011.frg"});

    // After a fragment: right after it, in the same document.
    tree.select("E0");
    // After a fragment, the new one becomes its next sibling, and the file number goes on to
    // 00000012.
    EXPECT_EQ(tree.NewFragment(), QStringLiteral("E3"));
    EXPECT_EQ(tree.childKeys("D1"), (QStringList{"E0", "E3", "D2"}));
    EXPECT_TRUE(existsHtml("00000012.frg"));

    // A fragment created empty keeps "about:blank" through a save and a reload.
    fragsText.RebuildFragsTree(tree, fragsText.SerializeFragsTree(tree));
    EXPECT_EQ(tree.record(tree.childKeys(tree.childKeys().last()).value(0))->LocalDocFileName,
              QStringLiteral("about:blank"));
}

TEST_F(NotesTreeTest, DuplicateCopiesTheFileButNotItsCommentNorItsPreEditCopy)
{
    rebuild(kSampleNotes);
    writeHtml("00000001.frg", "<BODY>etna</BODY>");
    writeHtml("00000001.frg.cmt", "avis");
    writeHtml("00000001.frg.org", "avant");
    writeHtml("00000002.frg", "note");

    // A document cannot be duplicated; asking for it gives an empty key.
    tree.select("D1");
    EXPECT_EQ(tree.Duplicate(), QString());

    tree.select("E0");
    // The copy goes right after the original and takes the next file number, 00000003 after
    // 00000002. It keeps the local and original pages of the original. Only the .frg bytes are
    // copied, neither the .cmt nor the .org file.
    EXPECT_EQ(tree.Duplicate(), QStringLiteral("E2"));
    EXPECT_EQ(tree.childKeys("D1"), (QStringList{"E0", "E2", "D2"}));
    EXPECT_EQ(tree.text("E2"), QStringLiteral("Copie de : L'Etna"));
    EXPECT_EQ(readHtml("00000003.frg"), QByteArray("<BODY>etna</BODY>"));
    EXPECT_FALSE(existsHtml("00000003.frg.cmt"));
    EXPECT_FALSE(existsHtml("00000003.frg.org"));
    const Fragment* copy = tree.record("E2");
    EXPECT_EQ(copy->LocalDocFileName, html("260310_142233.htm"));
    EXPECT_EQ(copy->OriginalDocURL, QStringLiteral("http://exemple.fr/etna.htm"));
    EXPECT_EQ(copy->FragmentLabel, QStringLiteral("Copie de : L'Etna"));
}

TEST_F(NotesTreeTest, DeletingNodes)
{
    rebuild(kSampleNotes);
    for (const char* name : {"00000001.frg", "00000001.frg.cmt", "00000001.frg.org", "00000002.frg",
                             "00000002.frg.cmt"})
        writeHtml(name, "x");

    // A fragment: its files go, the previous sibling or else the parent is selected.
    tree.select("E0");
    // E0 is D1's first child, so D1 is selected afterwards. All three of E0's files are removed.
    tree.Delete();
    EXPECT_FALSE(existsHtml("00000001.frg"));
    EXPECT_FALSE(existsHtml("00000001.frg.cmt"));
    EXPECT_FALSE(existsHtml("00000001.frg.org"));
    EXPECT_EQ(tree.childKeys("D1"), QStringList{"D2"});
    EXPECT_EQ(tree.selectedKey(), QStringLiteral("D1"));
    EXPECT_EQ(tree.record("E0"), nullptr);
    EXPECT_TRUE(tree.rootDocsTimerPending());

    // A sub-document with everything in it.
    tree.select("D2");
    // Deleting D2 takes its fragment E1 and that fragment's files with it, leaving no fragment
    // records in the tree.
    tree.Delete();
    EXPECT_FALSE(existsHtml("00000002.frg"));
    EXPECT_FALSE(existsHtml("00000002.frg.cmt"));
    EXPECT_EQ(tree.recordCount(), 0);
    EXPECT_EQ(tree.selectedKey(), QStringLiteral("D1"));

    // The first root: the next one is selected; the only root cannot go.
    tree.select("D1");
    tree.Delete();
    EXPECT_EQ(tree.childKeys(), QStringList{"D3"});
    EXPECT_EQ(tree.selectedKey(), QStringLiteral("D3"));
    // D3 is now the only root, so deleting it changes nothing and shows no message.
    tree.Delete();
    EXPECT_EQ(tree.childKeys(), QStringList{"D3"});
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(NotesTreeTest, DeletingARootSelectsThePreviousRoot)
{
    // Keys follow the text order: A is D1, B is D2, C is D3. Deleting the middle root selects the
    // previous one, D1.
    rebuild("<Document>\nA\n</Document>\n<Document>\nB\n</Document>\n<Document>\nC\n</Document>\n");
    tree.select("D2");
    tree.Delete();
    EXPECT_EQ(tree.childKeys(), (QStringList{"D1", "D3"}));
    EXPECT_EQ(tree.selectedKey(), QStringLiteral("D1"));
}

TEST_F(NotesTreeTest, DeletingAFragmentRemovesFilesOnlyInsideTheHtmlFolder)
{
    folder.write("ailleurs/00000005.frg", "garde");
    folder.write("ailleurs/00000005.frg.cmt", "garde");
    writeHtml("00000006.frg", "x");
    const QString outside = folder.file("ailleurs/00000005.frg");
    // Three fragment paths are used: one outside the html folder, one that starts inside it but
    // climbs out with .., and one that goes down and back up to end inside it. Only the last one's
    // file may be deleted.
    const QString climbing = html("../../../ailleurs/00000005.frg");
    rebuild("<Document>\nA\n<Fragment>\na\n" + outside.toUtf8() +
            "\nabout:blank\n\n</Fragment>\n<Fragment>\nb\n" + climbing.toUtf8() +
            "\nabout:blank\n\n</Fragment>\n<Fragment>\nc\n" +
            html("sous/../00000006.frg").toUtf8() + "\nabout:blank\n\n</Fragment>\n</Document>\n");

    for (const char* key : {"E0", "E1", "E2"}) {
        tree.select(key);
        tree.Delete();
    }
    EXPECT_EQ(tree.recordCount(), 0);
    // The outside file and its comment survive, even though all three records left the tree.
    EXPECT_EQ(folder.read("ailleurs/00000005.frg"), QByteArray("garde"));
    EXPECT_EQ(folder.read("ailleurs/00000005.frg.cmt"), QByteArray("garde"));
    EXPECT_FALSE(existsHtml("00000006.frg"));
}

TEST_F(NotesTreeTest, UpAndDownMoveANodeWithItsSubtreeAndKeys)
{
    rebuild(kSampleNotes);
    // The expanded state must travel with the node, which is checked after the move.
    tree.setExpanded("D2", true);

    tree.select("D2");
    tree.Up();
    EXPECT_EQ(tree.childKeys("D1"), (QStringList{"D2", "E0"}));
    EXPECT_EQ(tree.childKeys("D2"), QStringList{"E1"});
    EXPECT_TRUE(tree.isExpanded("D2"));
    EXPECT_EQ(tree.selectedKey(), QStringLiteral("D2"));
    EXPECT_FALSE(tree.rootDocsTimerPending());

    // First and last siblings stay.
    const QString before = fragsText.SerializeFragsTree(tree);
    // D2 is now D1's first child, so Up does nothing. E0 is the last child, so Down does nothing.
    // The unchanged serialization proves both.
    tree.Up();
    tree.select("E0");
    tree.Down();
    EXPECT_EQ(fragsText.SerializeFragsTree(tree), before);

    tree.select("D2");
    tree.Down();
    EXPECT_EQ(tree.childKeys("D1"), (QStringList{"E0", "D2"}));

    tree.select("D3");
    // At root level, D3 moves above D1. None of the moves caused a click.
    tree.Up();
    EXPECT_EQ(tree.childKeys(), (QStringList{"D3", "D1"}));
    EXPECT_TRUE(tree.rootDocsTimerPending());
    EXPECT_TRUE(clicks.isEmpty());
}

TEST_F(NotesTreeTest, RenamingRefusesAnEmptyLabel)
{
    rebuild(kSampleNotes);
    // An empty label is refused with one beep, and the old text is kept. A label set through
    // setData also updates the record's FragmentLabel. Only the document rename leaves the timer
    // pending.
    EXPECT_FALSE(tree.Rename("E0", QString()));
    EXPECT_EQ(dialogs.beeps(), 1);
    EXPECT_EQ(tree.text("E0"), QStringLiteral("L'Etna"));

    EXPECT_TRUE(tree.setData(tree.indexOfKey("E0"), QStringLiteral("Le Stromboli")));
    EXPECT_EQ(tree.record("E0")->FragmentLabel, QStringLiteral("Le Stromboli"));
    EXPECT_FALSE(tree.rootDocsTimerPending());

    EXPECT_TRUE(tree.Rename("D1", QStringLiteral("Volcans")));
    EXPECT_TRUE(tree.rootDocsTimerPending());
    EXPECT_EQ(tree.findDocument(QStringLiteral("Volcans")), QStringLiteral("D1"));
}

TEST_F(NotesTreeTest, ActiveRootDocument)
{
    rebuild(kSampleNotes);
    tree.select("E1");
    // E1 lies in D2, inside the first root, so the index is 0. Choosing the already active root
    // causes no click; choosing root 1 clicks the document Vide. With no selection the index is
    // -1.
    EXPECT_EQ(tree.ActiveRootDocIndex(), 0);
    tree.SetActiveDoc(0);
    EXPECT_TRUE(clicks.isEmpty());
    tree.SetActiveDoc(1);
    EXPECT_EQ(clicks, QStringList{"D:Vide"});
    EXPECT_EQ(tree.ActiveRootDocIndex(), 1);
    tree.select(QString());
    EXPECT_EQ(tree.ActiveRootDocIndex(), -1);
}

// --- Dragging nodes ---

TEST_F(NotesTreeTest, DropTreeFormatCarriesTheKeyInTenBytes)
{
    // The drag data is the key's characters padded with NUL bytes to ten bytes; reading it back
    // drops the padding.
    EXPECT_EQ(NotesTree::DropTreeData("E12"), QByteArray("E12\0\0\0\0\0\0\0", 10));
    EXPECT_EQ(NotesTree::KeyFromDropTreeData(QByteArray("D7\0\0\0\0\0\0\0\0", 10)), "D7");
    rebuild(kSampleNotes);
    // A root document gives no drag data, while a sub-document gives its own key.
    EXPECT_TRUE(tree.DragData("D1").isEmpty());
    EXPECT_EQ(NotesTree::KeyFromDropTreeData(tree.DragData("D2")), QStringLiteral("D2"));
}

TEST_F(NotesTreeTest, DroppingANode)
{
    const QString auvergne = QStringLiteral("En Auvergne");
    // Each case starts from a fresh rebuild and compares the children of three documents by label.
    // A move selects the dragged node and records exactly one click; a refused drop records none.
    for (const NodeDropCase& c : nodeDropCases()) {
        SCOPED_TRACE(c.name);
        rebuild(kSampleNotes);
        const QString dragged = key(QString::fromUtf8(c.dragged));
        EXPECT_EQ(tree.DropNode(dragged, key(QString::fromUtf8(c.target))), c.moved);
        EXPECT_EQ(childTexts(QStringLiteral("Les volcans")), c.volcans);
        EXPECT_EQ(childTexts(auvergne), c.auvergne);
        EXPECT_EQ(childTexts(QStringLiteral("Vide")), c.vide);
        if (c.moved) {
            EXPECT_EQ(tree.selectedKey(), dragged);
            EXPECT_EQ(clicks.size(), 1);
        } else {
            EXPECT_TRUE(clicks.isEmpty());
        }
    }
}

} // namespace

/*
 * Drives the notes tree control through the fixture: its toolbar, selection and click events,
 * in-place renaming, new, moved, duplicated and deleted nodes with their fragment files, and drops
 * of nodes and HTML. It also covers the fragment and document panes, archives, host calls and a
 * large tree. Most tests open `kSampleNotes`, act through simulated input or direct calls, then
 * check child texts, files in the user's HTML folder, the logged events and the dialogs shown.
 */
#include "DropTreeFixture.h"
#include "ui/notes/DocProp.h"
#include "ui/notes/FragProp.h"
#include "ui/notes/MTSplitter.h"
#include "ui/notes/OrgExtractWindow.h"

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <ostream>

// Lets gtest print QString values as quoted UTF-8 in failure messages instead of raw bytes.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

using namespace keo;
using namespace keo::test;

namespace {

using DropTreeTest = DropTreeFixture;

// The exact refusal text expected when HTML does not come from the page shown in the history
// browser.
const QString kRefusal =
    QStringLiteral("Il n'est possible de glisser-déposer que des extraits HTML provenant du "
                   "document affiché dans le visualisateur d'historique");

// What the tree view hands to the control when a node of its own is dropped.
std::unique_ptr<QMimeData> nodeData(const QString& key)
{
    auto data = std::make_unique<QMimeData>();
    // The payload is stored under the tree's own MIME type, in the form NotesTree::DropTreeData
    // builds for that key.
    data->setData(kDropTreeMimeType, NotesTree::DropTreeData(key));
    return data;
}

std::unique_ptr<QMimeData> htmlData(const QString& html)
{
    auto data = std::make_unique<QMimeData>();
    data->setHtml(html);
    // The data carries a plain-text part beside the HTML.
    data->setText(QStringLiteral("x"));
    return data;
}

void clickOn(QAbstractItemView* view, const QModelIndex& index)
{
    // Clicks the centre of the item's rectangle in viewport coordinates; the item must be visible,
    // which is why tests expand its parent first.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
}

// The label editor open in the view, if any.
QLineEdit* labelEditor(QAbstractItemView* view)
{
    // Returns the first visible line editor, so hidden editors left over from earlier edits are
    // skipped.
    for (QLineEdit* editor : view->findChildren<QLineEdit*>())
        if (editor->isVisible())
            return editor;
    return nullptr;
}

void cancelLabelEdit(QAbstractItemView* view)
{
    // Escape closes the editor without committing. Flushing posted events and deferred deletes
    // removes it before the next step looks for an editor.
    if (QLineEdit* editor = labelEditor(view))
        QTest::keyClick(editor, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Checks eight toolbar entries: index 4 is a separator, and only index 7 (InfoTab) is checkable
// and starts checked.
TEST_F(DropTreeTest, TheToolbarHasItsEightEntries)
{
    const QList<QAction*> entries = tree->tbrButtons()->actions();
    ASSERT_EQ(entries.size(), 8);
    const struct
    {
        const char* key;
        const char* toolTip;
    } expected[] = {
        {"NewDocument", "Nouveau document"},
        {"NewFragment", "Nouvel extrait"},
        {"Duplicate", "Dupliquer l'extrait courant"},
        {"Delete", "Supprimer"},
        {"", ""},
        {"Up", "Déplacer vers le haut"},
        {"Down", "Déplacer vers le bas"},
        {"InfoTab", "Afficher les infos et les boutons"},
    };
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        QAction* entry = entries.at(i);
        EXPECT_EQ(entry->isSeparator(), i == 4);
        // A separator has no name, tip or icon, so its row in the table is left empty and skipped.
        if (entry->isSeparator())
            continue;
        EXPECT_EQ(entry->objectName(), QLatin1String(expected[i].key));
        EXPECT_EQ(entry->toolTip(), QString::fromUtf8(expected[i].toolTip));
        EXPECT_TRUE(entry->text().isEmpty());
        // The entries have no text, so each one must render a non-null 16x16 icon to be seen.
        EXPECT_FALSE(entry->icon().pixmap(16, 16).isNull());
        EXPECT_EQ(entry->isCheckable(), i == 7);
    }
    EXPECT_TRUE(tree->button("InfoTab")->isChecked());
    EXPECT_EQ(tree->tbrButtons()->iconSize(), QSize(16, 16));

    // The splitter under the toolbar: stacked, a bar of 90 twips, 20 to 50 %, outline drag.
    const MTSplitter* splitter = tree->MTSplitter1();
    EXPECT_EQ(splitter->TileMode(), 0);
    EXPECT_EQ(splitter->TileBarSize(), 90);
    EXPECT_EQ(splitter->minTilePercent(), 20);
    EXPECT_EQ(splitter->maxTilePercent(), 50);
    EXPECT_FALSE(splitter->HotSplit());
}

TEST_F(DropTreeTest, SelectingANodeShowsItsPaneAndTellsTheHost)
{
    // Init alone gives one root document, selects it and reports it as a click holding one
    // fragment.
    tree->Init();
    EXPECT_EQ(childTexts(), QStringList{"Nouveau Document"});
    EXPECT_EQ(currentText(), QStringLiteral("Nouveau Document"));
    EXPECT_EQ(events, QStringList{"DocumentClick Nouveau Document (1)"});

    open(kSampleNotes);
    EXPECT_EQ(currentText(), QStringLiteral("Les volcans"));
    // Opening the selected document is no click.
    view()->expand(index("Les volcans"));
    EXPECT_TRUE(events.isEmpty());
    clickOn(view(), index("L'Etna"));
    // L'Etna's record names 00000001.frg, so clicking it shows the fragment pane and hides the
    // document pane.
    EXPECT_EQ(events, QStringList{"FragmentClick 00000001.frg"});
    EXPECT_EQ(tree->MTSplitter1()->secondChild(), tree->FragProp1());
    EXPECT_TRUE(tree->FragProp1()->isVisible());
    EXPECT_FALSE(tree->DocProp1()->isVisible());

    events.clear();
    clickOn(view(), index("En Auvergne"));
    EXPECT_EQ(events, QStringList{"DocumentClick En Auvergne (2)"});
    EXPECT_EQ(tree->MTSplitter1()->secondChild(), tree->DocProp1());
    EXPECT_TRUE(tree->DocProp1()->isVisible());
    EXPECT_FALSE(tree->FragProp1()->isVisible());

    // A click on the node already selected is a click again.
    clickOn(view(), index("En Auvergne"));
    // Two events since the last clear: the first click and the repeated one.
    EXPECT_EQ(events.size(), 2);
    EXPECT_EQ(events.last(), QStringLiteral("DocumentClick En Auvergne (2)"));

    // The keyboard moves the selection as the mouse does.
    events.clear();
    QTest::keyClick(view(), Qt::Key_Down);
    EXPECT_EQ(currentText(), QStringLiteral("Vide"));
    EXPECT_EQ(events, QStringList{"DocumentClick Vide (1)"});
}

// Expanding a node that is not selected selects it and reports a click; the expanded state is kept
// in the model as well as in the view.
TEST_F(DropTreeTest, CollapsingAndExpandingActAsClicks)
{
    open(kSampleNotes);
    clickOn(view(), index("Vide"));
    events.clear();

    view()->expand(index("Les volcans"));
    EXPECT_EQ(currentText(), QStringLiteral("Les volcans"));
    EXPECT_EQ(events, QStringList{"DocumentClick Les volcans (4)"});
    EXPECT_TRUE(model().isExpanded(key("Les volcans")));

    // Expanding the selected node is no click; collapsing it is.
    view()->expand(index("En Auvergne"));
    // With Ma note selected, collapsing its parent moves the selection up to the parent.
    clickOn(view(), index("Ma note"));
    view()->collapse(index("En Auvergne"));
    EXPECT_EQ(currentText(), QStringLiteral("En Auvergne"));
    events.clear();
    view()->expand(index("En Auvergne"));
    EXPECT_TRUE(events.isEmpty());
    view()->collapse(index("En Auvergne"));
    EXPECT_EQ(events, QStringList{"DocumentClick En Auvergne (2)"});
    EXPECT_FALSE(model().isExpanded(key("En Auvergne")));
}

TEST_F(DropTreeTest, RenamingInPlaceRefusesAnEmptyText)
{
    open(kSampleNotes);
    // Opens the editor on the current node, types the text and presses Return. ASSERT_NE only
    // returns from the lambda, so the caller goes on after a missing editor.
    const auto rename = [this](const QString& text) {
        view()->edit(view()->currentIndex());
        QLineEdit* editor = labelEditor(view());
        ASSERT_NE(editor, nullptr);
        editor->setText(text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The delegate commits on the next turn of the event loop.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };

    // An empty title is refused with one beep and the old title stays.
    rename(QString());
    EXPECT_EQ(dialogs.beeps(), 1);
    EXPECT_EQ(currentText(), QStringLiteral("Les volcans"));

    // A document's new title reaches the host 100 ms later.
    rename(QStringLiteral("Mes volcans"));
    EXPECT_EQ(childTexts(), (QStringList{"Mes volcans", "Vide"}));
    EXPECT_TRUE(events.isEmpty());
    // Waits up to 5 s, running the event loop, for the delayed RootDocsModified event.
    EXPECT_TRUE(QTest::qWaitFor([this] { return events.contains("RootDocsModified"); }, 5000));
    // The rename also produces a click on the renamed document, logged before the delayed event.
    EXPECT_EQ(events, (QStringList{"DocumentClick Mes volcans (4)", "RootDocsModified"}));

    // A fragment's label is its record's.
    view()->expand(index("Mes volcans"));
    clickOn(view(), index("L'Etna"));
    rename(QStringLiteral("Le volcan Etna"));
    // The record is looked up by its new text, which proves the node label and the record label
    // changed together.
    EXPECT_EQ(model().record(key("Le volcan Etna"))->FragmentLabel,
              QStringLiteral("Le volcan Etna"));
}

TEST_F(DropTreeTest, ButtonsThatHaveNothingToDo)
{
    tree->Init();
    // Each no-op is detected by comparing the serialized tree before and after.
    const QString before = tree->SerializeFragsTree();
    // The only root document stays.
    tree->button("Delete")->trigger();
    EXPECT_EQ(tree->SerializeFragsTree(), before);
    // A document is not duplicated.
    tree->button("Duplicate")->trigger();
    EXPECT_EQ(tree->SerializeFragsTree(), before);

    open(kSampleNotes);
    const QString notes = tree->SerializeFragsTree();
    // Up on a first sibling, down on a last one.
    for (const auto& [node, button] : {std::pair{"Les volcans", "Up"}, std::pair{"Vide", "Down"},
                                       std::pair{"L'Etna", "Up"}, std::pair{"En Auvergne", "Down"},
                                       std::pair{"Ma note", "Up"}, std::pair{"Ma note", "Down"}}) {
        SCOPED_TRACE(node);
        view()->setCurrentIndex(index(QString::fromUtf8(node)));
        tree->button(QLatin1String(button))->trigger();
        EXPECT_EQ(tree->SerializeFragsTree(), notes);
        EXPECT_EQ(currentText(), QString::fromUtf8(node));
    }
}

TEST_F(DropTreeTest, NewNodesAndMoves)
{
    open(kSampleNotes);
    view()->expand(index("Les volcans"));
    clickOn(view(), index("L'Etna"));

    // A new document right after the node, its title being edited.
    tree->button("NewDocument")->trigger();
    // The new document goes right after the selected fragment, at the same level.
    EXPECT_EQ(childTexts("Les volcans"),
              (QStringList{"L'Etna", "Nouveau document 4", "En Auvergne"}));
    EXPECT_EQ(currentText(), QStringLiteral("Nouveau document 4"));
    EXPECT_NE(labelEditor(view()), nullptr);
    cancelLabelEdit(view());

    // A new fragment inside a document goes last, an empty file behind it.
    events.clear();
    tree->button("NewFragment")->trigger();
    // A new fragment added while a document is selected becomes that document's last child. Its
    // file is created with the empty-fragment content and reported as clicked.
    EXPECT_EQ(childTexts("Nouveau document 4"), QStringList{"Nouvel extrait 2"});
    EXPECT_EQ(events, QStringList{"FragmentClick 00000001.frg"});
    EXPECT_EQ(readHtml("00000001.frg"), kEmptyFragmentFile);
    EXPECT_NE(labelEditor(view()), nullptr);
    cancelLabelEdit(view());

    // Up and down move the node with its subtree, and keep it selected.
    clickOn(view(), index("Nouveau document 4"));
    // One Up puts the document before L'Etna; then two Downs move it past En Auvergne to the end,
    // with its child kept.
    tree->button("Up")->trigger();
    EXPECT_EQ(childTexts("Les volcans"),
              (QStringList{"Nouveau document 4", "L'Etna", "En Auvergne"}));
    EXPECT_EQ(currentText(), QStringLiteral("Nouveau document 4"));
    EXPECT_EQ(childTexts("Nouveau document 4"), QStringList{"Nouvel extrait 2"});
    tree->button("Down")->trigger();
    tree->button("Down")->trigger();
    EXPECT_EQ(childTexts("Les volcans"),
              (QStringList{"L'Etna", "En Auvergne", "Nouveau document 4"}));

    // Deleting selects the previous sibling, without a question.
    tree->button("Delete")->trigger();
    EXPECT_EQ(childTexts("Les volcans"), (QStringList{"L'Etna", "En Auvergne"}));
    EXPECT_EQ(currentText(), QStringLiteral("En Auvergne"));
    // Deleting the document also removes the fragment file of its child.
    EXPECT_FALSE(existsHtml("00000001.frg"));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// The copy is placed right after the original and gets its own new file. Only the main file's
// content is copied; the comment (.cmt) and pre-edit (.org) files stay with the original. The
// record keeps the original URL and local page name.
TEST_F(DropTreeTest, DuplicatingAFragmentLeavesItsCommentAndPreEditCopy)
{
    open(kSampleNotes);
    writeHtml("00000001.frg", "<P>Etna</P>");
    writeHtml("00000001.frg.cmt", "mon commentaire");
    writeHtml("00000001.frg.org", "<P>avant</P>");
    view()->expand(index("Les volcans"));
    clickOn(view(), index("L'Etna"));
    events.clear();

    tree->button("Duplicate")->trigger();
    EXPECT_EQ(childTexts("Les volcans"),
              (QStringList{"L'Etna", "Copie de : L'Etna", "En Auvergne"}));
    EXPECT_EQ(events, QStringList{"FragmentClick 00000002.frg"});
    EXPECT_EQ(readHtml("00000002.frg"), QByteArray("<P>Etna</P>"));
    EXPECT_FALSE(existsHtml("00000002.frg.cmt"));
    EXPECT_FALSE(existsHtml("00000002.frg.org"));
    const Fragment* copy = model().record(key("Copie de : L'Etna"));
    EXPECT_EQ(copy->OriginalDocURL, QStringLiteral("http://exemple.fr/etna.htm"));
    EXPECT_EQ(copy->LocalDocFileName, html("260310_142233.htm"));
}

TEST_F(DropTreeTest, DroppingANodeOfTheTree)
{
    const QString auvergne = QStringLiteral("En Auvergne");
    // Each case reopens the sample notes so that moves do not carry over. The drop target is set
    // first to check that the drop clears it.
    for (const NodeDropCase& c : nodeDropCases()) {
        SCOPED_TRACE(c.name);
        open(kSampleNotes);
        const QString dragged = QString::fromUtf8(c.dragged);
        const QModelIndex target = index(QString::fromUtf8(c.target));
        view()->setDropTarget(target);
        tree->dropOnNode(nodeData(key(dragged)).get(), view(), target);
        EXPECT_EQ(childTexts(QStringLiteral("Les volcans")), c.volcans);
        EXPECT_EQ(childTexts(auvergne), c.auvergne);
        EXPECT_EQ(childTexts(QStringLiteral("Vide")), c.vide);
        EXPECT_FALSE(view()->dropTarget().isValid());
        // A moved node ends selected, with its parent expanded, and produces exactly one click
        // event; a refused drop produces none.
        if (c.moved) {
            // The moved node is shown, selected and clicked.
            EXPECT_EQ(currentText(), dragged);
            EXPECT_TRUE(view()->isExpanded(index(dragged).parent()));
            EXPECT_EQ(events.size(), 1);
        } else {
            EXPECT_TRUE(events.isEmpty());
        }
    }

    // A document onto one of its own sub-documents.
    open("<Document>\nRacine\n<Document>\nA\n<Document>\nB\n<Document>\nC\n</Document>\n"
         "</Document>\n</Document>\n</Document>\n");
    // Dropping A onto its own child B or its grandchild C must leave the serialized tree
    // unchanged.
    const QString before = tree->SerializeFragsTree();
    for (const char* target : {"B", "C"}) {
        tree->dropOnNode(nodeData(key(QStringLiteral("A"))).get(), view(), index(target));
        EXPECT_EQ(tree->SerializeFragsTree(), before) << target;
    }
    EXPECT_TRUE(events.isEmpty());

    // Node data that does not come from this tree is no node.
    open(kSampleNotes);
    // Data with the tree's MIME type but no source view is not treated as a node, so nothing moves
    // under Vide.
    tree->dropOnNode(nodeData(key(QStringLiteral("L'Etna"))).get(), nullptr, index("Vide"));
    EXPECT_TRUE(childTexts(QStringLiteral("Vide")).isEmpty());
    // Roots are not dragged.
    EXPECT_TRUE(model().DragData(key(QStringLiteral("Les volcans"))).isEmpty());
}

// Presses on the first root, then moves down to Vide in 2-pixel steps with the button held.
// Because roots give no drag data, the move must neither start a drag nor change the selection.
TEST_F(DropTreeTest, PullingARootDocumentSelectsNothingOnTheWay)
{
    open(kSampleNotes);
    QWidget* viewport = view()->viewport();
    const QPoint onVolcans = view()->visualRect(index("Les volcans")).center();
    const QPoint onVide = view()->visualRect(index("Vide")).center();
    QTest::mousePress(viewport, Qt::LeftButton, {}, onVolcans);
    events.clear();
    for (int y = onVolcans.y(); y <= onVide.y(); y += 2) {
        QMouseEvent move(QEvent::MouseMove, QPointF(onVolcans.x(), y),
                         viewport->mapToGlobal(QPointF(onVolcans.x(), y)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, onVide);
    EXPECT_EQ(currentText(), QStringLiteral("Les volcans"));
    EXPECT_TRUE(events.isEmpty());
}

// Enter and move events set the view's drop target to the node under the cursor; leaving clears
// it.
TEST_F(DropTreeTest, TheDropTargetIsHighlightedWhileDragging)
{
    open(kSampleNotes);
    QWidget* viewport = view()->viewport();
    const QPoint onVide = view()->visualRect(index("Vide")).center();
    const QPoint onVolcans = view()->visualRect(index("Les volcans")).center();

    auto dragged = htmlData(QStringLiteral("<B>x</B>"));
    QDragEnterEvent enter(onVolcans, Qt::CopyAction, dragged.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(view()->dropTarget(), index("Les volcans"));
    QDragMoveEvent move(onVide, Qt::CopyAction, dragged.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    EXPECT_TRUE(move.isAccepted());
    EXPECT_EQ(view()->dropTarget(), index("Vide"));
    QDragLeaveEvent leave;
    QApplication::sendEvent(viewport, &leave);
    EXPECT_FALSE(view()->dropTarget().isValid());

    // Text and files from elsewhere are not taken.
    QMimeData outside;
    outside.setText(QStringLiteral("du texte"));
    outside.setUrls({QUrl::fromLocalFile(html("a.htm"))});
    QDragEnterEvent refused(onVide, Qt::CopyAction, &outside, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &refused);
    EXPECT_FALSE(refused.isAccepted());
    EXPECT_FALSE(view()->dropTarget().isValid());
    QDropEvent dropped(onVide, Qt::CopyAction, &outside, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &dropped);
    EXPECT_TRUE(childTexts(QStringLiteral("Vide")).isEmpty());
    EXPECT_TRUE(QDir(user.SavePathHtml()).isEmpty());
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// Even with a page shown, a drop with no source view is refused by one critical message and the
// drop target is cleared.
TEST_F(DropTreeTest, HtmlFromAnotherPageIsRefusedWithTheMessage)
{
    open(kSampleNotes);
    shownPage = html("260310_142233.htm");
    view()->setDropTarget(index("Vide"));
    // A drag from outside KEO names no page.
    tree->dropOnNode(htmlData(QStringLiteral("<B>x</B>")).get(), nullptr, index("Vide"));

    ASSERT_EQ(dialogs.messages().size(), 1);
    const MessageBox box = dialogs.messages().front();
    EXPECT_EQ(box.text, kRefusal);
    EXPECT_EQ(box.title, QStringLiteral("K.E.O."));
    EXPECT_EQ(box.icon, DialogIcon::Critical);
    EXPECT_TRUE(childTexts(QStringLiteral("Vide")).isEmpty());
    EXPECT_TRUE(QDir(user.SavePathHtml()).isEmpty());
    EXPECT_FALSE(view()->dropTarget().isValid());
}

TEST_F(DropTreeTest, HtmlInsertedByTheHostLandsRightAfterTheFragment)
{
    open(kSampleNotes);
    writeHtml("260310_142233.htm", "<HTML>page</HTML>");
    originalUrl = QStringLiteral("http://exemple.fr/etna.htm");
    const QString page = html("260310_142233.htm");

    // The host passes HTML clipboard data built for the shown page. The new fragment goes right
    // after L'Etna, is selected and reported, and its record takes `originalUrl`.
    const QString added =
        tree->InsertNewFragment(BuildHtmlFormat(QStringLiteral("<B>Été</B>"), page), key("L'Etna"));
    EXPECT_EQ(childTexts("Les volcans"),
              (QStringList{"L'Etna", "Nouvel extrait 2", "En Auvergne"}));
    EXPECT_EQ(model().text(added), QStringLiteral("Nouvel extrait 2"));
    EXPECT_EQ(currentText(), QStringLiteral("Nouvel extrait 2"));
    EXPECT_EQ(events, QStringList{"FragmentClick 00000001.frg"});
    // The fragment file stores text in a single-byte encoding, so each accented letter is one
    // byte.
    EXPECT_TRUE(readHtml("00000001.frg").contains("<B>\xC9t\xE9</B>"));
    EXPECT_EQ(model().record(added)->OriginalDocURL, originalUrl);
}

TEST_F(DropTreeTest, FragmentPaneButtons)
{
    open(kSampleNotes);
    writeHtml("00000001.frg", "<P>après</P>");
    view()->expand(index("Les volcans"));
    clickOn(view(), index("L'Etna"));
    FragProp* pane = tree->FragProp1();
    const QString notModified = QStringLiteral("Cet extrait n'a pas été modifié.");

    // With no .org file, both buttons only report that the fragment was not modified, under the
    // title "Attention", and open no window.
    pane->CommandReturn2Org()->click();
    pane->CommandSeeOrg()->click();
    EXPECT_EQ(messageTexts(), (QStringList{notModified, notModified}));
    EXPECT_EQ(dialogs.messages().front().title, QStringLiteral("Attention"));
    EXPECT_EQ(tree->orgWindow()->window(), nullptr);

    // Back to the pre-edit copy after the question.
    writeHtml("00000001.frg.org", "<P>avant</P>");
    dialogs.clear();
    events.clear();
    // The restore asks first. Cancel leaves the file as it is; Ok replaces it with the .org copy,
    // deletes that copy and asks the host to reload the fragment.
    dialogs.queueAnswer(DialogAnswer::Cancel);
    pane->CommandReturn2Org()->click();
    EXPECT_EQ(readHtml("00000001.frg"), QByteArray("<P>après</P>"));
    dialogs.queueAnswer(DialogAnswer::Ok);
    pane->CommandReturn2Org()->click();
    EXPECT_EQ(messageTexts(),
              QStringList(2, QStringLiteral("Tous les changements apportés à cet extrait seront "
                                            "perdus. Etes-vous sûr de vouloir poursuivre ?")));
    EXPECT_EQ(readHtml("00000001.frg"), QByteArray("<P>avant</P>"));
    EXPECT_FALSE(existsHtml("00000001.frg.org"));
    EXPECT_EQ(events, QStringList{"FragmentReload 00000001.frg"});

    // The page it was taken from.
    events.clear();
    dialogs.clear();
    // L'Etna's page is reported by file name. Ma note has no local page, so the same button shows
    // a message instead.
    pane->CommandViewPage()->click();
    EXPECT_EQ(events, QStringList{"ViewLocalPage 260310_142233.htm"});
    view()->expand(index("En Auvergne"));
    clickOn(view(), index("Ma note"));
    pane->CommandViewPage()->click();
    EXPECT_EQ(messageTexts(), QStringList{"Cet extrait ne provient pas d'une copie locale."});

    // The comment box holds the lines as the comment file has them.
    tree->SetFragmentComment(QStringLiteral("ligne 1\r\nligne 2"));
    EXPECT_EQ(pane->TextComment()->toPlainText(), QStringLiteral("ligne 1\nligne 2"));
    EXPECT_EQ(tree->GetFragmentComment(), QStringLiteral("ligne 1\r\nligne 2"));
    EXPECT_EQ(pane->property("comment").toString(), QStringLiteral("ligne 1\r\nligne 2"));
}

TEST_F(DropTreeTest, TheInfoButtonShowsOrHidesThePane)
{
    open(kSampleNotes);
    // Unchecking InfoTab hides the lower pane and gives the view the whole splitter area. Panes
    // swapped while hidden stay hidden until the button is pressed again.
    tree->button("InfoTab")->trigger();
    EXPECT_FALSE(tree->MTSplitter1()->RightOrBottomVisible());
    EXPECT_FALSE(tree->DocProp1()->isVisible());
    EXPECT_EQ(view()->geometry(), tree->MTSplitter1()->contentsRect());
    // The panes swap hidden.
    clickOn(view(), index("Vide"));
    view()->expand(index("Les volcans"));
    clickOn(view(), index("L'Etna"));
    EXPECT_FALSE(tree->FragProp1()->isVisible());
    tree->button("InfoTab")->trigger();
    EXPECT_TRUE(tree->FragProp1()->isVisible());
    EXPECT_FALSE(tree->DocProp1()->isVisible());
    EXPECT_LT(view()->height(), tree->MTSplitter1()->height());
}

TEST_F(DropTreeTest, DocumentPaneArchives)
{
    open(kSampleNotes);
    writeHtml("00000001.frg", "<P>Etna</P>");
    writeHtml("00000002.frg", "<P>note</P>");
    writeHtml("260310_142233.htm", "page");
    writeHtml("digest.htm", "rendu");
    DocProp* pane = tree->DocProp1();
    EXPECT_TRUE(pane->archiveNames().isEmpty());

    // A document with no fragments is not archived and gets no folder under rapports.
    clickOn(view(), index("Vide"));
    pane->Command_archiv()->click();
    EXPECT_EQ(messageTexts(), QStringList{"Rien à archiver !"});
    EXPECT_FALSE(QFileInfo::exists(user.SavePath() + QStringLiteral("/rapports/Vide")));

    // Archiving twice under one title replaces the first archive.
    clickOn(view(), index("Les volcans"));
    pane->Command_archiv()->click();
    const QString archive = user.SavePath() + QStringLiteral("/rapports/Les volcans");
    // A stray file is added between two archives; its absence in the list shows that the second
    // archive replaced the folder.
    folder.write("Users/anne/rapports/Les volcans/ancien.txt", "x");
    pane->Command_archiv()->click();
    EXPECT_EQ(QDir(archive).entryList(QDir::Files, QDir::Name),
              (QStringList{"00000001.frg", "00000002.frg", "260310_142233.htm", "rapport.htm",
                           "rapport.txt"}));
    EXPECT_EQ(pane->archiveNames(), QStringList{"Les volcans"});

    // A click on an archive shows its rendering.
    events.clear();
    QTreeWidget* list = pane->TreeViewArchives();
    // Clicking an archive asks the host to display its rapport.htm, by full path.
    clickOn(list, list->model()->index(0, 0));
    EXPECT_EQ(events, QStringList{"DisplayArchive " + archive + "/rapport.htm"});

    // "Supprimer" asks first, then deletes, refills and clicks the first root.
    dialogs.clear();
    events.clear();
    // Cancel keeps the archive. Ok deletes it, empties the list and clicks the first root
    // document.
    dialogs.queueAnswer(DialogAnswer::Cancel);
    pane->CommandSupprimer()->click();
    EXPECT_TRUE(QFileInfo::exists(archive));
    dialogs.queueAnswer(DialogAnswer::Ok);
    pane->CommandSupprimer()->click();
    ASSERT_EQ(dialogs.messages().size(), 2);
    EXPECT_EQ(dialogs.messages().back().text,
              QStringLiteral("Attention : l'archive va être définitivement supprimée."));
    EXPECT_EQ(dialogs.messages().back().title, QStringLiteral("Suppression d'archive"));
    EXPECT_FALSE(QFileInfo::exists(archive));
    EXPECT_TRUE(pane->archiveNames().isEmpty());
    EXPECT_EQ(events, QStringList{"DocumentClick Les volcans (4)"});

    // The pane lists any folder it is given.
    folder.write("ailleurs/a/x.txt", "x");
    folder.write("ailleurs/b/x.txt", "x");
    // The list holds the subfolder names of the folder given, and is empty for a folder that does
    // not exist.
    pane->FillArchiveList(folder.file("ailleurs"));
    EXPECT_EQ(pane->archiveNames(), (QStringList{"a", "b"}));
    pane->FillArchiveList(folder.file("absent"));
    EXPECT_TRUE(pane->archiveNames().isEmpty());
}

TEST_F(DropTreeTest, HostOperations)
{
    // The archive list is filled at start-up.
    folder.write("Users/anne/rapports/Ancien/rapport.htm", "x");
    // Init fills the archive list from the user's rapports folder.
    tree->Init();
    EXPECT_EQ(tree->DocProp1()->archiveNames(), QStringList{"Ancien"});

    open(kSampleNotes);
    EXPECT_EQ(tree->ActiveRootDocIndex(), 0);
    tree->SetActiveDoc(1);
    EXPECT_EQ(currentText(), QStringLiteral("Vide"));
    EXPECT_EQ(events, QStringList{"DocumentClick Vide (1)"});
    // Selecting the document that is already active sends no second click. The digest refresh
    // sends one more event.
    tree->SetActiveDoc(1);
    EXPECT_EQ(events.size(), 1);
    tree->RefreshDigestViewAfterTemplateChange();
    EXPECT_EQ(events.size(), 2);
    // Serializing the opened notes gives back exactly the decoded CRLF text.
    EXPECT_EQ(tree->SerializeFragsTree(), decodeWindows1252(crlf(kSampleNotes)));
}

TEST_F(DropTreeTest, ALargeTreeScrollsAndSelects)
{
    // 100 documents of 49 fragments: 5 000 nodes.
    QByteArray text;
    // Fragment n (0 to 4899) uses file n+1 padded to eight digits, so the last one, Extrait 4899,
    // uses 00004900.frg.
    for (int d = 0; d < 100; ++d) {
        text += "<Document>\nDocument " + QByteArray::number(d) + "\n";
        for (int f = 0; f < 49; ++f)
            text += "<Fragment>\nExtrait " + QByteArray::number(d * 49 + f) + "\n" +
                    QByteArray::number(d * 49 + f + 1).rightJustified(8, '0') +
                    ".frg\nabout:blank\n\n</Fragment>\n";
        text += "</Document>\n";
    }
    open(text);
    view()->expandAll();
    const QString last = key(QStringLiteral("Extrait 4899"));
    // NodeClick selects the last node and scrolls it into the viewport. Then 50 PageUp presses
    // move away from it, and the last event is a fragment click.
    model().NodeClick(last);
    EXPECT_EQ(currentText(), QStringLiteral("Extrait 4899"));
    EXPECT_TRUE(view()->viewport()->rect().intersects(view()->visualRect(view()->currentIndex())));
    for (int i = 0; i < 50; ++i)
        QTest::keyClick(view(), Qt::Key_PageUp);
    EXPECT_NE(currentText(), QStringLiteral("Extrait 4899"));
    EXPECT_TRUE(events.last().startsWith(QStringLiteral("FragmentClick ")));
}

} // namespace

/*
 * Drives a live HtmlEditor over a web engine view to check its toolbar states, commands, pickers
 * and table dialog, the loading and saving of ISO-8859-1 fragment files, and the host events
 * around paste, drop and drag. Each test gets a freshly shown editor, a temporary folder for the
 * fragments and ScriptedDialogs, which record every message and hand out queued answers. Because
 * the engine works asynchronously, helpers wrap each step: load waits for DocumentComplete or an
 * error message, run waits for a script's result, select runs a selection script and then
 * RefreshDisplay so button states catch up, and save waits for DocSaved. Assertions read the
 * document back by script or read the saved bytes.
 */
#include "ui/notes/HtmlEditor.h"

#include "HangGuard.h"
#include "ScriptedDialogs.h"
#include "TempProgramFolder.h"
#include "ui/notes/InsertTableDlg.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

using namespace keo;
using namespace keo::test;

namespace {

// Prepended to most fragments so the engine reads their single bytes in that code page; save is
// expected to keep the declaration.
const QByteArray kMeta =
    "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=ISO-8859-1\">\r\n";

// Runs the event loop until `done`, without the pauses of QTest::qWaitFor, which the
// engine's many steps per load would each wait out.
bool waitFor(const std::function<bool()>& done)
{
    // Checked once up front, so a condition that already holds returns without entering a loop.
    if (done())
        return true;
    QEventLoop loop;
    QTimer poll;
    // Polls every millisecond, so the loop quits as soon as the condition holds.
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    // The single-shot limit ends the loop after kHangGuardMs, and the final check then reports
    // whether the condition came true in time.
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    poll.start();
    limit.start(int(kHangGuardMs));
    loop.exec();
    return done();
}

class HtmlEditorTest : public ::testing::Test
{
protected:
    // The flags are set only when the variable is empty, so flags given by the environment are
    // kept.
    static void SetUpTestSuite()
    {
        // Tests run as root, where the engine's sandbox cannot start.
        if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    }

    void SetUp() override
    {
        // Built on the scripted dialogs, so no real dialog can block a test; shown at a fixed size
        // before any load.
        editor = std::make_unique<HtmlEditor>(dialogs);
        editor->resize(900, 600);
        editor->show();
    }

    // Writes the bytes into the temporary folder and returns the full path the editor is given.
    QString fragment(const QString& name, const QByteArray& bytes)
    {
        folder.write(name, bytes);
        return folder.file(name);
    }

    // Loads a file and waits until the editor has finished with it.
    bool load(const QString& path)
    {
        // The spy exists before DocLoadURL, so a signal sent during the load is not missed.
        QSignalSpy complete(editor.get(), &HtmlEditor::DocumentComplete);
        // A new message during the load ends the wait early, as failed loads report one. The
        // result is true only if DocumentComplete actually came.
        const qsizetype messages = dialogs.messages().size();
        editor->DocLoadURL(path);
        return waitFor(
                   [&] { return complete.count() > 0 || dialogs.messages().size() > messages; }) &&
               complete.count() > 0;
    }

    // The script's value arrives through a callback. On a timeout the failure names the script,
    // and an invalid QVariant is returned.
    QVariant run(const QString& script)
    {
        QVariant result;
        bool done = false;
        editor->DocDOM().run(script, [&](const QVariant& value) {
            result = value;
            done = true;
        });
        EXPECT_TRUE(waitFor([&] { return done; })) << script.toStdString();
        return result;
    }

    // Selects, with the document's own selection, from a script, then lets the editor show
    // the states of that selection.
    void select(const QString& script)
    {
        // The selection script alone does not update the toolbar; RefreshDisplay's callback marks
        // when the states shown follow the new selection.
        run(script);
        bool shown = false;
        editor->RefreshDisplay([&] { shown = true; });
        ASSERT_TRUE(waitFor([&] { return shown; }));
    }

    void selectContentsOf(const QString& selector)
    {
        select(QStringLiteral("(function(){var r=document.createRange();"
                              "r.selectNodeContents(document.querySelector('%1'));"
                              "var s=getSelection();s.removeAllRanges();s.addRange(r);})()")
                   .arg(selector));
    }

    // A refused save returns false at once. Otherwise the result is the success flag, the second
    // argument of DocSaved.
    bool save(const QString& path)
    {
        QSignalSpy saved(editor.get(), &HtmlEditor::DocSaved);
        if (!editor->SaveDoc(path))
            return false;
        EXPECT_TRUE(waitFor([&] { return saved.count() > 0; }));
        return saved.count() > 0 && saved.first().at(1).toBool();
    }

    TempProgramFolder folder;
    ScriptedDialogs dialogs;
    std::unique_ptr<HtmlEditor> editor;
};

} // namespace

TEST_F(HtmlEditorTest, BeforeAnyDocumentTheFormattingBarAndTheListsAreDisabledAndDoNothing)
{
    for (const char* key : {"Bold", "Italic", "Underline", "Color", "Numbers", "Bullets", "Indent",
                            "Outdent", "LeftJustify", "Center", "RightJustify"})
        EXPECT_FALSE(editor->button(QLatin1String(key))->isEnabled()) << key;
    EXPECT_FALSE(editor->fontCombo()->isEnabled());
    EXPECT_TRUE(editor->fontCombo()->currentText().isEmpty());
    EXPECT_FALSE(editor->fontSizeCombo()->isEnabled());
    EXPECT_TRUE(editor->fontSizeCombo()->currentText().isEmpty());

    // Clicks that reach them anyway change nothing and ask nothing.
    Q_EMIT editor->fontCombo()->activated(1);
    // Emitting activated directly reaches the handlers despite the disabled combos; the checks
    // below show nothing was applied or asked.
    Q_EMIT editor->fontSizeCombo()->activated(3);
    editor->button(QStringLiteral("Color"))->trigger();
    editor->ExecCommand(DECMD_BOLD);
    EXPECT_FALSE(editor->documentLoaded());
    EXPECT_TRUE(dialogs.shown().isEmpty());
    // The block formats come with the first document.
    EXPECT_EQ(editor->menu(QStringLiteral("mnuFormatTOP"))->actions().size(), 1);
}

TEST_F(HtmlEditorTest, ToolbarEntriesCarryTheirToolTips)
{
    const std::pair<const char*, QString> tips[] = {
        {"Bold", "Gras"},
        {"Italic", "Italique"},
        {"Underline", QStringLiteral("Souligné")},
        {"Color", "Couleur"},
        {"Numbers", "Nombre"},
        {"Bullets", "Points"},
        {"Indent", QStringLiteral("Décaler à droite")},
        {"Outdent", QStringLiteral("Décaler à gauche")},
        {"LeftJustify", QStringLiteral("Aligner à Gauche")},
        {"Center", "Centrer"},
        {"RightJustify", QStringLiteral("Aligner à Droite")},
        {"MaskDocs", "Editeur seul"}};
    // Every entry must exist, have its French tooltip and carry an icon.
    for (const auto& [key, tip] : tips) {
        QAction* action = editor->button(QLatin1String(key));
        ASSERT_NE(action, nullptr) << key;
        EXPECT_EQ(action->toolTip(), tip) << key;
        EXPECT_FALSE(action->icon().isNull()) << key;
    }
}

TEST_F(HtmlEditorTest, EditeurSeulHidesTheTreeAndShowsItAgain)
{
    QSignalSpy pane(editor.get(), &HtmlEditor::DisplayDocsStructure);
    // The first trigger emits false, hiding the document tree; the second emits true.
    editor->button(QStringLiteral("MaskDocs"))->trigger();
    editor->button(QStringLiteral("MaskDocs"))->trigger();
    ASSERT_EQ(pane.count(), 2);
    EXPECT_FALSE(pane.at(0).at(0).toBool());
    EXPECT_TRUE(pane.at(1).at(0).toBool());
}

TEST_F(HtmlEditorTest, BoldIsPressedExactlyWhenTheSelectionIsBold)
{
    ASSERT_TRUE(load(
        fragment("00000001.frg", kMeta + "<HTML><BODY><P><B id=g>gras</B> <SPAN id=n>normal</SPAN>"
                                         "</P><P id=both><B>tout</B> ou rien</P></BODY></HTML>")));
    // A selection counts as bold only when all of it is bold: #both mixes bold and plain text, so
    // it is not latched.
    const std::pair<const char*, bool> cases[] = {{"#g", true}, {"#n", false}, {"#both", false}};
    for (const auto& [selector, bold] : cases) {
        selectContentsOf(QLatin1String(selector));
        EXPECT_EQ(editor->button(QStringLiteral("Bold"))->isChecked(), bold) << selector;
        // The checked state of the button and QueryStatus must agree for each selection.
        EXPECT_EQ(editor->QueryStatus(DECMD_BOLD) == DECMDF_LATCHED, bold) << selector;
    }
    // Making it bold presses the button.
    selectContentsOf(QStringLiteral("#both"));
    QSignalSpy shown(editor.get(), &HtmlEditor::DisplayChanged);
    editor->button(QStringLiteral("Bold"))->trigger();
    // Bold is applied asynchronously, so the test waits for the latched state. A mixed selection
    // becomes entirely bold, and the document turns dirty.
    ASSERT_TRUE(waitFor([&] { return editor->QueryStatus(DECMD_BOLD) == DECMDF_LATCHED; }));
    EXPECT_TRUE(editor->button(QStringLiteral("Bold"))->isChecked());
    EXPECT_TRUE(editor->DocIsDirty());
}

TEST_F(HtmlEditorTest, AMixOfFontsEmptiesTheFontListButLeavesItEnabled)
{
    ASSERT_TRUE(load(
        fragment("00000002.frg", kMeta + "<HTML><BODY><P id=mix><FONT face=Arial id=a>un</FONT> "
                                         "<FONT face=\"Courier New\">deux</FONT></P>"
                                         "<P><FONT size=5 id=big>grand</FONT></P></BODY></HTML>")));
    selectContentsOf(QStringLiteral("#mix"));
    // Mixed fonts give the NINCHED state: the combo shows no name but stays enabled so a font can
    // still be chosen.
    EXPECT_EQ(editor->QueryStatus(DECMD_GETFONTNAME), DECMDF_NINCHED);
    EXPECT_TRUE(editor->fontCombo()->currentText().isEmpty());
    EXPECT_TRUE(editor->fontCombo()->isEnabled());

    selectContentsOf(QStringLiteral("#a"));
    EXPECT_EQ(editor->QueryStatus(DECMD_GETFONTNAME), DECMDF_ENABLED);
    EXPECT_EQ(editor->fontCombo()->currentText(), QStringLiteral("Arial"));
    EXPECT_TRUE(editor->fontCombo()->isEnabled());

    selectContentsOf(QStringLiteral("#big"));
    // The size combo shows the FONT size attribute as written, here 5.
    EXPECT_EQ(editor->fontSizeCombo()->currentText(), QStringLiteral("5"));
    EXPECT_TRUE(editor->fontSizeCombo()->isEnabled());
    // The status bar names the block the caret is in.
    EXPECT_EQ(editor->statusPanel()->text(), QStringLiteral("Normal"));
}

TEST_F(HtmlEditorTest, TheColourChosenIsAppliedInUpperCaseHexadecimal)
{
    const std::pair<QColor, QString> colours[] = {{QColor(255, 0, 0), "#FF0000"},
                                                  {QColor(0, 0, 255), "#0000FF"},
                                                  {QColor(0x12, 0xAB, 0x0C), "#12AB0C"}};
    // colorText writes #RRGGBB in upper case, two digits per channel, e.g. (0x12, 0xAB, 0x0C)
    // gives "#12AB0C".
    for (const auto& [colour, text] : colours)
        EXPECT_EQ(colorText(colour), text);

    ASSERT_TRUE(
        load(fragment("00000003.frg", kMeta + "<HTML><BODY><P id=t>rouge</P></BODY></HTML>")));
    QColor offered;
    HtmlEditorPickers pickers;
    // The stub records the colour the editor offers and answers red, as a user choosing it would.
    pickers.color = [&](QWidget*, const QColor& initial) -> std::optional<QColor> {
        offered = initial;
        return QColor(Qt::red);
    };
    editor->setPickers(pickers);
    selectContentsOf(QStringLiteral("#t"));
    editor->button(QStringLiteral("Color"))->trigger();
    // Text with no colour of its own is offered black.
    EXPECT_EQ(offered, QColor(Qt::black));
    // The attribute is compared without case, and the computed style below confirms the red
    // actually shown.
    ASSERT_TRUE(waitFor([&] {
        return run(QStringLiteral("document.querySelector('#t font') ? "
                                  "document.querySelector('#t font').getAttribute('color') : ''"))
                   .toString()
                   .compare(QStringLiteral("#FF0000"), Qt::CaseInsensitive) == 0;
    }));
    EXPECT_EQ(
        run(QStringLiteral("getComputedStyle(document.querySelector('#t font')).color")).toString(),
        QStringLiteral("rgb(255, 0, 0)"));

    // Cancelling the dialog changes nothing.
    pickers.color = [](QWidget*, const QColor&) -> std::optional<QColor> { return std::nullopt; };
    // The picker returns nothing, as on Cancel; the document still holds its single FONT element.
    editor->setPickers(pickers);
    editor->button(QStringLiteral("Color"))->trigger();
    EXPECT_EQ(run(QStringLiteral("document.querySelectorAll('font').length")).toInt(), 1);
}

TEST_F(HtmlEditorTest, TheTableDialogRefusesSizesThatAreNotPositiveNumbersWithinLimits)
{
    const QString rowsMessage =
        QStringLiteral("Please specify a positive integer for the number of table rows.");
    const QString colsMessage =
        QStringLiteral("Please specify a positive integer for the number of table columns.");
    struct Case
    {
        QString rows;
        QString cols;
        QString message; // empty when accepted
    };
    // Rows are limited to 100 and columns to 50 (101 and 51 refused, 100 and 50 accepted). "2,6"
    // and " 3 " are accepted. With both fields wrong, only the rows message appears, so rows are
    // checked first.
    const Case cases[] = {
        {"0", "2", rowsMessage},   {"-2", "2", rowsMessage},  {"abc", "2", rowsMessage},
        {"", "2", rowsMessage},    {"1e9", "2", rowsMessage}, {"101", "2", rowsMessage},
        {"0.4", "2", rowsMessage}, {"inf", "2", rowsMessage}, {"2", "0", colsMessage},
        {"2", "-2", colsMessage},  {"2", "abc", colsMessage}, {"2", "", colsMessage},
        {"2", "1e9", colsMessage}, {"2", "51", colsMessage},  {"abc", "abc", rowsMessage},
        {"100", "50", QString()},  {"2,6", " 3 ", QString()},
    };
    for (const Case& c : cases) {
        // Messages are cleared and a fresh dialog is built for each case, so the checks count only
        // that case's messages.
        dialogs.clear();
        InsertTableDlg dialog(dialogs, InsertTableParam());
        dialog.Rows->setText(c.rows);
        dialog.Cols->setText(c.cols);
        // On a refusal the dialog stays unaccepted and shows one critical message naming the
        // faulty field.
        dialog.OkCmd->click();
        const std::string name = (c.rows + u'|' + c.cols).toStdString();
        if (c.message.isEmpty()) {
            EXPECT_EQ(dialog.result(), QDialog::Accepted) << name;
            EXPECT_TRUE(dialogs.messages().isEmpty()) << name;
            continue;
        }
        EXPECT_NE(dialog.result(), QDialog::Accepted) << name;
        ASSERT_EQ(dialogs.messages().size(), 1) << name;
        EXPECT_EQ(dialogs.messages().first().text, c.message) << name;
        EXPECT_EQ(dialogs.messages().first().icon, DialogIcon::Critical) << name;
    }
    // sizeOf reads "2,6" as 3 under a limit of 100.
    EXPECT_EQ(InsertTableDlg::sizeOf(QStringLiteral("2,6"), 100), 3);
}

TEST_F(HtmlEditorTest, ATableIsInsertedWithTheDialogsSizesAndNoEventHandler)
{
    ASSERT_TRUE(
        load(fragment("00000004.frg", kMeta + "<HTML><BODY><P id=t>ici</P></BODY></HTML>")));
    HtmlEditorPickers pickers;
    // The stub's table attributes include an event handler, so the test can check that the editor
    // drops it.
    pickers.table = [](QWidget*) -> std::optional<InsertTableParam> {
        InsertTableParam param;
        param.rows = 3;
        param.cols = 4;
        param.tableAttrs = QStringLiteral("border=2 onclick=\"alert(1)\"");
        param.caption = QStringLiteral("Titre");
        return param;
    };
    editor->setPickers(pickers);
    // Places a collapsed caret inside the paragraph, three characters in.
    select(QStringLiteral("getSelection().collapse(document.querySelector('#t').firstChild, 3)"));
    // The table menu's first action inserts a table using the picker's answer.
    editor->menu(QStringLiteral("mnuTableTOP"))->actions().first()->trigger();
    // 3 rows of 4 columns make 12 cells.
    ASSERT_TRUE(waitFor([&] {
        return run(QStringLiteral("document.querySelectorAll('td').length")).toInt() == 12;
    }));
    EXPECT_EQ(
        run(QStringLiteral("document.querySelector('table').getAttribute('border')")).toString(),
        QStringLiteral("2"));
    // The border attribute survives, but onclick is removed before insertion.
    EXPECT_FALSE(
        run(QStringLiteral("document.querySelector('table').hasAttribute('onclick')")).toBool());
    EXPECT_EQ(run(QStringLiteral("document.querySelector('caption').textContent")).toString(),
              QStringLiteral("Titre"));

    // In a cell, the table items are offered.
    select(QStringLiteral("getSelection().collapse(document.querySelector('td'), 0)"));
    // With the caret in the first cell, row insertion is enabled and the context menu offers it.
    EXPECT_TRUE(commandEnabled(editor->QueryStatus(DECMD_INSERTROW)));
    std::unique_ptr<QMenu> context(editor->buildContextMenu());
    QStringList captions;
    for (QAction* item : context->actions())
        captions << item->text();
    EXPECT_TRUE(captions.contains(QStringLiteral("Inserer une ligne")));
    // One more row makes four rows.
    editor->ExecCommand(DECMD_INSERTROW);
    ASSERT_TRUE(waitFor([&] {
        return run(QStringLiteral("document.querySelectorAll('tr').length")).toInt() == 4;
    }));
}

TEST_F(HtmlEditorTest, TheFormatMenuIsFilledAfterTheFirstLoad)
{
    ASSERT_TRUE(
        load(fragment("00000005.frg", kMeta + "<HTML><BODY><P id=t>titre</P></BODY></HTML>")));
    QMenu* format = editor->menu(QStringLiteral("mnuFormatTOP"));
    QStringList keys;
    for (QAction* item : format->actions())
        keys << item->objectName();
    EXPECT_FALSE(keys.contains(QStringLiteral("Dummy")));
    // After a load, the menu holds real block formats, starting with FormatSub(0), and no Dummy
    // entry.
    EXPECT_EQ(keys.first(), QStringLiteral("FormatSub(0)"));
    QAction* heading = nullptr;
    // The heading entry is found by its caption, not its position in the menu.
    for (QAction* item : format->actions()) {
        if (item->text() == QStringLiteral("Titre 1"))
            heading = item;
    }
    ASSERT_NE(heading, nullptr);
    selectContentsOf(QStringLiteral("#t"));
    heading->trigger();
    ASSERT_TRUE(
        waitFor([&] { return run(QStringLiteral("!!document.querySelector('h1')")).toBool(); }));
    bool shown = false;
    // A fresh refresh lets the status panel pick up the block format the caret now sits in.
    editor->RefreshDisplay([&] { shown = true; });
    ASSERT_TRUE(waitFor([&] { return shown; }));
    EXPECT_EQ(editor->statusPanel()->text(), QStringLiteral("Titre 1"));
}

TEST_F(HtmlEditorTest, TwoDPositionsTheElementAtTheCaretAndOrdersIt)
{
    ASSERT_TRUE(load(
        fragment("00000006.frg", kMeta + "<HTML><BODY><DIV id=a>premier</DIV><DIV id=b>second</DIV>"
                                         "</BODY></HTML>")));
    // D2DSub(0) switches positioning; its caption names the other state: "Dans le texte" once
    // positioned, "Flottant" once back in the text.
    QAction* floating = editor->button(QStringLiteral("D2DSub(0)"));
    select(QStringLiteral("getSelection().collapse(document.querySelector('#a').firstChild, 2)"));
    // Before positioning, making the element absolute is allowed, but bringing it to the front is
    // not.
    EXPECT_EQ(editor->QueryStatus(DECMD_MAKE_ABSOLUTE), DECMDF_ENABLED);
    EXPECT_FALSE(commandEnabled(editor->QueryStatus(DECMD_BRING_TO_FRONT)));
    floating->trigger();
    ASSERT_TRUE(waitFor([&] { return floating->text() == QStringLiteral("Dans le texte"); }));
    EXPECT_EQ(run(QStringLiteral("document.querySelector('#a').style.position")).toString(),
              QStringLiteral("absolute"));

    select(QStringLiteral("getSelection().collapse(document.querySelector('#b').firstChild, 2)"));
    editor->button(QStringLiteral("D2DSub(0)"))->trigger();
    ASSERT_TRUE(waitFor([&] {
        return run(QStringLiteral("document.querySelector('#b').style.position")).toString() ==
               QStringLiteral("absolute");
    }));
    // The leading + turns the zIndex string into a number, so it can be compared with #a's below.
    const int zB = run(QStringLiteral("+document.querySelector('#b').style.zIndex")).toInt();
    // A positioned element is offered back in the text by the context menu.
    std::unique_ptr<QMenu> context(editor->buildContextMenu());
    // Built while the caret is in the positioned #b.
    QStringList captions;
    for (QAction* item : context->actions())
        captions << item->text();
    EXPECT_TRUE(captions.contains(QStringLiteral("En ligne")));
    EXPECT_FALSE(captions.contains(QStringLiteral("Flottant")));
    select(QStringLiteral("getSelection().collapse(document.querySelector('#a').firstChild, 2)"));
    // Premier plan puts #a above #b; En dessous du texte then gives it a negative z-index.
    editor->button(QStringLiteral("D2DSub(1)"))->trigger(); // Premier plan
    ASSERT_TRUE(waitFor([&] {
        return run(QStringLiteral("+document.querySelector('#a').style.zIndex")).toInt() > zB;
    }));
    editor->button(QStringLiteral("D2DSub(6)"))->trigger(); // En dessous du texte
    ASSERT_TRUE(waitFor([&] {
        return run(QStringLiteral("+document.querySelector('#a').style.zIndex")).toInt() < 0;
    }));
    editor->button(QStringLiteral("D2DSub(8)"))->trigger(); // Verrouiller
    // Locking is shown by the latched state of DECMD_LOCK_ELEMENT.
    ASSERT_TRUE(waitFor([&] { return editor->QueryStatus(DECMD_LOCK_ELEMENT) == DECMDF_LATCHED; }));
    // Back in the text.
    editor->button(QStringLiteral("D2DSub(0)"))->trigger();
    // Back in the text, the caption returns to "Flottant" and the position style is cleared.
    ASSERT_TRUE(waitFor([&] { return floating->text() == QStringLiteral("Flottant"); }));
    EXPECT_TRUE(
        run(QStringLiteral("document.querySelector('#a').style.position")).toString().isEmpty());
}

TEST_F(HtmlEditorTest, ASaveKeepsAccentsAndCharactersOutsideTheCodePage)
{
    // The bytes \xC9 and \xE8 are Latin-1 letters, and the engine reads this charset label as
    // windows-1252, as the web's encoding standard requires, so \x80 shows as the euro sign; pi
    // comes from a character reference.
    const QString path = fragment(
        "00000007.frg", kMeta + "<HTML><BODY><P id=t>\xC9l\xE8ve \x80 &#960;</P></BODY></HTML>");
    ASSERT_TRUE(load(path));
    EXPECT_FALSE(editor->DocIsDirty());
    EXPECT_EQ(run(QStringLiteral("document.querySelector('#t').textContent")).toString(),
              QStringLiteral(u"Élève € π"));
    select(QStringLiteral("getSelection().collapse(document.querySelector('#t').firstChild, 0)"));
    // Omega lies outside the code page, so the save has to write it as a character reference.
    run(QStringLiteral("document.execCommand('insertText', false, '\u03C9 ')"));
    ASSERT_TRUE(waitFor([&] { return editor->DocIsDirty(); }));

    ASSERT_TRUE(save(path));
    EXPECT_FALSE(editor->DocIsDirty());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Saved files use lower-case tags and keep the charset. Omega becomes &#969;, the code-page
    // bytes stay single bytes, and no '?' replaces any character.
    EXPECT_TRUE(bytes.startsWith("<html>")) << bytes.left(80).toStdString();
    EXPECT_TRUE(bytes.endsWith("</html>")) << bytes.right(20).toStdString();
    EXPECT_TRUE(bytes.contains("charset=ISO-8859-1"));
    EXPECT_TRUE(bytes.contains("&#969; \xC9l\xE8ve \x80 &#960;")) << bytes.toStdString();
    EXPECT_FALSE(bytes.contains('?'));

    // Loading the saved file again gives back the same text, omega included.
    ASSERT_TRUE(load(path));
    EXPECT_EQ(run(QStringLiteral("document.querySelector('#t').textContent")).toString(),
              QStringLiteral(u"ω Élève € π"));
}

TEST_F(HtmlEditorTest, TheEditorNeverWritesAFileItDidNotLoad)
{
    const QByteArray first = kMeta + "<HTML><BODY><P>premier</P></BODY></HTML>";
    const QString a = fragment("00000008.frg", first);
    ASSERT_TRUE(load(a));
    // A save to any path other than the loaded file is refused, and no file is created there.
    EXPECT_FALSE(editor->SaveDoc(folder.file("00000099.frg")));
    EXPECT_FALSE(QFile::exists(folder.file("00000099.frg")));

    // A load that fails names the new file, yet the document shown is not that file's.
    const QByteArray junk = QByteArray(4096, '\0') + QByteArray(4096, '\x07');
    // 4 KiB of zero bytes followed by 4 KiB of 0x07 bytes make the load fail.
    const QString b = fragment("00000009.frg", junk);
    EXPECT_FALSE(load(b));
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages().first().text, QStringLiteral("Fragment impossible à charger !"));
    EXPECT_EQ(dialogs.messages().first().icon, DialogIcon::Critical);
    // After the failure, DocURL names the new file even though the view still holds the previous
    // document.
    EXPECT_EQ(editor->DocURL(), b);
    // What is still shown can no longer be changed, since it could not be saved.
    EXPECT_FALSE(editor->view()->isEnabled());
    // The view and the toolbar are disabled, and the commands below leave the document unchanged.
    EXPECT_FALSE(editor->button(QStringLiteral("Bold"))->isEnabled());
    editor->ExecCommand(DECMD_SELECTALL);
    editor->ExecCommand(DECMD_BOLD);
    EXPECT_EQ(run(QStringLiteral("document.querySelectorAll('b').length")).toInt(), 0);
    // Saving is refused both under the new name and under the name of the document still shown;
    // neither file changes.
    EXPECT_FALSE(editor->SaveDoc(b));
    EXPECT_FALSE(editor->SaveDoc(a));
    EXPECT_EQ(folder.read("00000009.frg"), junk);
    EXPECT_EQ(folder.read("00000008.frg"), first);
}

TEST_F(HtmlEditorTest, AFailedSaveTellsWhyAndLeavesTheFormerFile)
{
    const QByteArray former = kMeta + "<HTML><BODY><P id=t>avant</P></BODY></HTML>";
    const QString path = fragment("00000010.frg", former);
    ASSERT_TRUE(load(path));
    // 4000 characters make sure the saved file must exceed the 100-byte limit set below.
    run(QStringLiteral("document.querySelector('#t').textContent = '") + QString(4000, u'x') +
        QStringLiteral("'"));

    // As on a full disk: no file of this process may grow past a few bytes meanwhile.
    rlimit previous{};
    // Writes past RLIMIT_FSIZE fail, but they also raise SIGXFSZ, whose default action ends the
    // process, so the signal is ignored during the save. The previous limit and handler come back
    // right after it.
    getrlimit(RLIMIT_FSIZE, &previous);
    const auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
    const rlimit small{100, previous.rlim_max};
    setrlimit(RLIMIT_FSIZE, &small);
    const bool saved = save(path);
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousSignal);

    EXPECT_FALSE(saved);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages().first().text,
              QStringLiteral("Error occurred while saving document: Disk is full."));
    EXPECT_EQ(dialogs.messages().first().icon, DialogIcon::Critical);
    EXPECT_EQ(folder.read("00000010.frg"), former);
    // Hidden files are listed too, so any temporary file left by the failed save would show up
    // here.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{"00000010.frg"});
}

TEST_F(HtmlEditorTest, ALoadAskedDuringASaveWaitsForIt)
{
    const QString a = fragment("00000011.frg", kMeta + "<HTML><BODY><P id=t>a</P></BODY></HTML>");
    const QString b = fragment("00000012.frg", kMeta + "<HTML><BODY><P id=t>b</P></BODY></HTML>");
    ASSERT_TRUE(load(a));
    run(QStringLiteral("document.querySelector('#t').textContent = 'modifi\u00e9'"));
    QSignalSpy saved(editor.get(), &HtmlEditor::DocSaved);
    QSignalSpy complete(editor.get(), &HtmlEditor::DocumentComplete);
    // SaveDoc returns as soon as the save starts; the load is asked for before DocSaved arrives.
    ASSERT_TRUE(editor->SaveDoc(a));
    editor->DocLoadURL(b);
    ASSERT_TRUE(waitFor([&] { return complete.count() > 0; }));
    ASSERT_EQ(saved.count(), 1);
    // The save finished first: one DocSaved, and the first file holds the change, with é as byte
    // \xE9; then the second file is shown.
    EXPECT_TRUE(folder.read("00000011.frg").contains("modifi\xE9"));
    EXPECT_EQ(run(QStringLiteral("document.querySelector('#t').textContent")).toString(),
              QStringLiteral("b"));
}

TEST_F(HtmlEditorTest, PasteDragAndDropWaitForTheHostsAnswer)
{
    ASSERT_TRUE(
        load(fragment("00000013.frg", kMeta + "<HTML><BODY><P id=t>texte</P></BODY></HTML>")));
    int beforePastes = 0;
    int pastes = 0;
    bool refusePaste = true;
    // BodyPaste cancels while refusePaste is true; drops are always cancelled and drag starts
    // always allowed.
    QObject::connect(editor.get(), &HtmlEditor::BodyBeforePaste, [&](bool*) { ++beforePastes; });
    QObject::connect(editor.get(), &HtmlEditor::BodyPaste, [&](bool* cancel) {
        ++pastes;
        *cancel = refusePaste;
    });
    QObject::connect(editor.get(), &HtmlEditor::BodyDrop, [&](bool* cancel) { *cancel = true; });
    QObject::connect(editor.get(), &HtmlEditor::BodyDragStart,
                     [&](bool* cancel) { *cancel = false; });

    QApplication::clipboard()->setText(QStringLiteral("collé"));
    // Offset 5 is the end of "texte", so an accepted paste appends.
    select(QStringLiteral("getSelection().collapse(document.querySelector('#t').firstChild, 5)"));
    editor->view()->setFocus();
    editor->ExecCommand(DECMD_PASTE);
    // The first paste is asked about once before and once at pasting, then refused, so the text
    // stays the same.
    ASSERT_TRUE(waitFor([&] { return pastes == 1; }));
    EXPECT_EQ(beforePastes, 1);
    EXPECT_EQ(run(QStringLiteral("document.querySelector('#t').textContent")).toString(),
              QStringLiteral("texte"));

    refusePaste = false;
    editor->ExecCommand(DECMD_PASTE);
    ASSERT_TRUE(waitFor([&] {
        return run(QStringLiteral("document.querySelector('#t').textContent")).toString() ==
               QStringLiteral("textecollé");
    }));

    // A drop refused by the host is cancelled; a drag start let through goes ahead.
    EXPECT_TRUE(run(QStringLiteral("!document.body.dispatchEvent(new DragEvent('drop', "
                                   "{bubbles: true, cancelable: true}))"))
                    .toBool());
    // dispatchEvent returns false when a handler cancels the event, so the leading ! yields true
    // for the refused drop and false for the allowed drag start.
    EXPECT_FALSE(run(QStringLiteral("!document.body.dispatchEvent(new DragEvent('dragstart', "
                                    "{bubbles: true, cancelable: true}))"))
                     .toBool());
}

TEST_F(HtmlEditorTest, BadFragmentsLoadOrAreRefusedWithoutHanging)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        bool loads;
    };
    // A little-endian byte order mark, followed by the string's UTF-16 code units in host byte
    // order.
    QByteArray utf16("\xFF\xFE", 2);
    const QString utf16Text =
        QStringLiteral(u"<HTML><BODY><P id=t>Écrit en UTF-16</P></BODY></HTML>");
    utf16.append(reinterpret_cast<const char*>(utf16Text.utf16()), utf16Text.size() * 2);
    QByteArray large = kMeta + "<HTML><BODY>";
    // Repeats one paragraph until the file passes 20 MiB.
    while (large.size() < 20 * 1024 * 1024)
        large += "<P>Une ligne de texte d'un tr\xE8s long extrait, encore et encore.</P>\r\n";
    large += "</BODY></HTML>";
    const Case cases[] = {
        {"empty", QByteArray(), true},
        {"not HTML", "Juste du texte\r\nsur deux lignes", true},
        {"binary", QByteArray(4096, '\0') + QByteArray(4096, '\x07'), false},
        {"UTF-16", utf16, true},
        {"scripts",
         kMeta + "<HTML><BODY><P id=t>x</P><SCRIPT>document.title='ran';"
                 "document.body.setAttribute('data-ran','1')</SCRIPT>"
                 "<IMG src=x onerror=\"document.body.setAttribute('data-ran','2')\">"
                 "</BODY></HTML>",
         true},
        {"20 MB", large, true},
    };
    // Names run from 00000020.frg, so the UTF-16 case is 00000023 and the scripts case 00000024.
    int n = 20;
    for (const Case& c : cases) {
        dialogs.clear();
        const QString path = fragment(QStringLiteral("000000%1.frg").arg(n++), c.bytes);
        EXPECT_EQ(load(path), c.loads) << c.name;
        // Only the binary case fails, and it shows exactly one message.
        if (!c.loads) {
            ASSERT_EQ(dialogs.messages().size(), 1) << c.name;
            EXPECT_EQ(dialogs.messages().first().text,
                      QStringLiteral("Fragment impossible à charger !"));
        }
    }
    // The last document with scripts ran none of them.
    ASSERT_TRUE(load(folder.file("00000024.frg")));
    // Neither the inline script nor the onerror handler set the attribute.
    EXPECT_FALSE(run(QStringLiteral("document.body.hasAttribute('data-ran')")).toBool());
    // The UTF-16 fragment shows its HTML, not its source.
    ASSERT_TRUE(load(folder.file("00000023.frg")));
    // The check also covers a missing #t, which would mean the source text was shown instead of
    // the HTML.
    EXPECT_EQ(run(QStringLiteral(
                      "document.querySelector('#t') && document.querySelector('#t').textContent"))
                  .toString(),
              QStringLiteral(u"Écrit en UTF-16"));
}

TEST_F(HtmlEditorTest, SaveChangesAsksOnlyForAChangedDocumentAndAnswersAsTheHostsExpect)
{
    const QString path =
        fragment("00000030.frg", kMeta + "<HTML><BODY><P id=t>texte</P></BODY></HTML>");
    ASSERT_TRUE(load(path));
    // An unchanged document returns 0 without asking.
    EXPECT_EQ(editor->SaveChanges(), 0);
    EXPECT_TRUE(dialogs.shown().isEmpty());

    run(QStringLiteral("document.querySelector('#t').textContent = 'chang\u00e9'"));
    ASSERT_TRUE(waitFor([&] { return editor->DocIsDirty(); }));
    dialogs.queueAnswer(DialogAnswer::Cancel);
    // Cancel answers 2, No answers 7, and the document stays dirty, since the next call asks
    // again.
    EXPECT_EQ(editor->SaveChanges(), 2);
    dialogs.queueAnswer(DialogAnswer::No);
    EXPECT_EQ(editor->SaveChanges(), 7);
    // Each of the two questions above showed one message: a warning with Yes, No and Cancel.
    ASSERT_EQ(dialogs.messages().size(), 2);
    EXPECT_EQ(
        dialogs.messages().first().text,
        QStringLiteral("The current document has changed.\r\n\r\nDo you want to save changes?"));
    EXPECT_EQ(dialogs.messages().first().icon, DialogIcon::Warning);
    EXPECT_EQ(dialogs.messages().first().buttons, DialogButtons::YesNoCancel);

    QSignalSpy saved(editor.get(), &HtmlEditor::DocSaved);
    dialogs.queueAnswer(DialogAnswer::Yes);
    // Yes returns 1 at once; the save itself ends with DocSaved, then the file holds the change
    // and the document is clean.
    EXPECT_EQ(editor->SaveChanges(), 1);
    ASSERT_TRUE(waitFor([&] { return saved.count() == 1; }));
    EXPECT_TRUE(saved.first().at(1).toBool());
    EXPECT_TRUE(folder.read("00000030.frg").contains("chang\xE9"));
    EXPECT_FALSE(editor->DocIsDirty());
}

TEST_F(HtmlEditorTest, WhatTheEditorShowsOfItsOwnIsNeverSaved)
{
    const QString path = fragment(
        "00000031.frg", kMeta + "<HTML><BODY><TABLE id=t border=0><TR><TD>case</TD></TR></TABLE>"
                                "<P>texte</P></BODY></HTML>");
    ASSERT_TRUE(load(path));
    // After both view entries are triggered, EditView(0) ends up checked, and a borderless table
    // is drawn with a dotted outline.
    editor->button(QStringLiteral("EditView(0)"))->trigger();
    editor->button(QStringLiteral("EditView(1)"))->trigger();
    EXPECT_TRUE(editor->button(QStringLiteral("EditView(0)"))->isChecked());
    ASSERT_TRUE(waitFor([&] {
        return run(QStringLiteral("getComputedStyle(document.querySelector('#t')).outlineStyle"))
                   .toString() == QStringLiteral("dotted");
    }));
    ASSERT_TRUE(save(path));
    const QByteArray bytes = folder.read("00000031.frg");
    // None of the editor's display aids reach the file: no outline, editing attributes, data-keo
    // markers or style.
    for (const char* own : {"outline", "contenteditable", "designmode", "data-keo", "style"})
        EXPECT_FALSE(bytes.toLower().contains(own)) << own;
    // The table's own attributes are kept, written lower case with quotes.
    EXPECT_TRUE(bytes.contains("<table id=\"t\" border=\"0\">")) << bytes.toStdString();
}

/*
 * Implements an HTML editor widget: a web view over an EditorPage, an EditedDocument that loads
 * and saves, and toolbars and menus built against this editor. ExecCommand maps clipboard, undo
 * and dialog commands to page actions or pickers and sends the rest to the page script as a "run"
 * call. Each "state" answer from a script, and each stateReported signal, goes to applyState,
 * which updates m_states, the dirty flag and the toolbars. The color, font, save-path and table
 * dialogs are held as function objects in m_pickers.
 */
#include "HtmlEditor.h"

#include "EditedDocument.h"
#include "HtmlEditorMenus.h"
#include "HtmlEditorToolbars.h"
#include "InsertTableDlg.h"
#include "core/base/Dialogs.h"

#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWebEngineView>
#include <utility>

namespace keo {
namespace {

// Each picker gives nullopt, or an empty path, when the user cancels; the color picker tests
// validity because QColorDialog returns an invalid color on cancel.
HtmlEditorPickers defaultPickers(Dialogs& dialogs)
{
    HtmlEditorPickers pickers;
    pickers.color = [](QWidget* parent, const QColor& initial) -> std::optional<QColor> {
        const QColor chosen = QColorDialog::getColor(initial, parent);
        return chosen.isValid() ? std::optional<QColor>(chosen) : std::nullopt;
    };
    pickers.font = [](QWidget* parent) -> std::optional<QFont> {
        bool ok = false;
        const QFont font = QFontDialog::getFont(&ok, parent);
        return ok ? std::optional<QFont>(font) : std::nullopt;
    };
    pickers.savePath = [](QWidget* parent) {
        return QFileDialog::getSaveFileName(parent, QString(), QString(),
                                            QStringLiteral("Documents HTML (*.htm *.html *.frg)"));
    };
    // The lambda keeps a reference to the Dialogs object, which must outlive the editor, just as
    // m_dialogs does.
    pickers.table = [&dialogs](QWidget* parent) {
        return InsertTableDlg::ask(dialogs, InsertTableParam(), parent);
    };
    return pickers;
}

} // namespace

HtmlEditor::HtmlEditor(Dialogs& dialogs, QWidget* parent)
    : QWidget(parent), m_dialogs(dialogs), m_pickers(defaultPickers(dialogs)),
      m_page(new EditorPage(this)), m_view(new QWebEngineView(this)),
      m_document(std::make_unique<EditedDocument>(*m_page, dialogs))
{
    m_view->setObjectName(QStringLiteral("DHTMLEdit1"));
    m_view->setPage(m_page);
    // With the custom policy, right clicks go to HtmlEditorMenus::onContextMenu instead of to the
    // engine's own menu.
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    // Toolbars and menus are built after the view and before layOut, which places their widgets in
    // the rebar.
    m_toolbars = std::make_unique<HtmlEditorToolbars>(*this);
    m_menus = std::make_unique<HtmlEditorMenus>(*this);
    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("StatusBar1"));
    m_statusBar->setSizeGripEnabled(false);
    m_statusPanel = new QLabel(m_statusBar);
    m_statusBar->addWidget(m_statusPanel, 1);
    layOut();

    connect(m_document.get(), &EditedDocument::DocumentComplete, this,
            &HtmlEditor::onDocumentComplete);
    connect(m_document.get(), &EditedDocument::DocSaved, this, &HtmlEditor::DocSaved);
    connect(m_page, &EditorPage::stateReported, this, &HtmlEditor::applyState);
    connect(m_page, &EditorPage::bodyEvent, this, &HtmlEditor::onBodyEvent);
    connect(m_toolbars.get(), &HtmlEditorToolbars::DisplayDocsStructure, this,
            &HtmlEditor::DisplayDocsStructure);
    connect(m_view, &QWidget::customContextMenuRequested, m_menus.get(),
            &HtmlEditorMenus::onContextMenu);
    // With no document yet, QueryStatus reports every command as disabled, so the view and the
    // toolbars start disabled.
    updateDisplay();
}

HtmlEditor::~HtmlEditor()
{
    // The engine answers the scripts still running when its page goes, after this editor is
    // gone: their callbacks must not even look at it.
    *m_alive = false;
}

void HtmlEditor::layOut()
{
    auto* rebar = new QWidget(this);
    rebar->setObjectName(QStringLiteral("cReBar1"));
    auto* bands = new QHBoxLayout(rebar);
    bands->setContentsMargins(0, 0, 0, 0);
    bands->setSpacing(4);
    bands->addWidget(m_toolbars->utility());
    bands->addWidget(m_menus->menuBar());
    bands->addWidget(m_toolbars->fontCombo());
    bands->addWidget(m_toolbars->fontSizeCombo());
    bands->addWidget(m_toolbars->buttons());
    bands->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(rebar);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_statusBar);
}

bool HtmlEditor::DocIsDirty() const
{
    return m_document->isDirty();
}

EditorDom HtmlEditor::DocDOM() const
{
    return EditorDom(m_page);
}

void HtmlEditor::DocLoadURL(const QString& path)
{
    // m_docUrl takes the new path before loading starts.
    m_docUrl = path;
    m_document->forget();
    // Until it is replaced, the former document is only shown.
    updateDisplay();
    m_document->load(path);
}

void HtmlEditor::onDocumentComplete(const QStringList& blockFormats, const QJsonObject& state)
{
    // The format menu is refilled from the block formats the new document reports, before its
    // state is applied.
    m_menus->fillFormatMenu(blockFormats);
    m_menus->applyViewSettings();
    applyState(state);
    updateDisplay();
    Q_EMIT DocumentComplete();
}

bool HtmlEditor::SaveDoc(const QString& pathIn)
{
    return m_document->saveOver(pathIn);
}

bool HtmlEditor::SaveDocument(bool promptUser)
{
    // Nothing is saved before a first load, nor a document that has no path unless the user is to
    // be asked for one.
    if (!m_document->loadedOnce() || (m_document->loadedPath().isEmpty() && !promptUser))
        return false;
    const QString path = promptUser ? m_pickers.savePath(this) : m_document->loadedPath();
    if (path.isEmpty())
        return false;
    return m_document->save(path, true);
}

// Returns 0 when nothing changed, 7 on No, 2 on Cancel or a failed save, and 1 after a save; a
// document without a path is saved through the path picker.
int HtmlEditor::SaveChanges()
{
    if (!m_document->isDirty())
        return 0;
    const DialogAnswer answer = m_dialogs.message(
        {QString(),
         QStringLiteral("The current document has changed.\r\n\r\nDo you want to save changes?"),
         DialogIcon::Warning, DialogButtons::YesNoCancel, DialogAnswer::Yes});
    if (answer == DialogAnswer::Cancel)
        return 2;
    if (answer == DialogAnswer::No)
        return 7;
    return SaveDocument(m_document->loadedPath().isEmpty()) ? 1 : 2;
}

bool HtmlEditor::hasPendingSave() const
{
    return m_document->hasPendingSave();
}

bool HtmlEditor::documentLoaded() const
{
    return m_document->loadedOnce();
}

bool HtmlEditor::hasDocument() const
{
    return m_document->hasDocument();
}

DecmdState HtmlEditor::QueryStatus(Decmd command) const
{
    // With no document, every command reads as disabled, whatever m_states last held.
    if (!hasDocument())
        return DECMDF_DISABLED;
    return m_states.status(command);
}

void HtmlEditor::ExecCommand(Decmd command, const QVariant& value)
{
    if (!hasDocument())
        return;
    switch (command) {
    case DECMD_CUT:
        m_page->triggerAction(QWebEnginePage::Cut);
        return;
    case DECMD_COPY:
        m_page->triggerAction(QWebEnginePage::Copy);
        return;
    case DECMD_PASTE:
        // Only paste moves focus to the view before acting.
        m_view->setFocus();
        m_page->triggerAction(QWebEnginePage::Paste);
        return;
    case DECMD_SELECTALL:
        m_page->triggerAction(QWebEnginePage::SelectAll);
        return;
    case DECMD_UNDO:
        m_page->triggerAction(QWebEnginePage::Undo);
        return;
    case DECMD_REDO:
        m_page->triggerAction(QWebEnginePage::Redo);
        return;
    case DECMD_FINDTEXT:
        findText();
        return;
    case DECMD_FONT:
        chooseFont();
        return;
    case DECMD_INSERTTABLE:
        insertTable();
        return;
    default:
        break;
    }
    // Commands not handled above are sent by name to the page script, as [name] or [name, value]
    // when a valid value is given; a command with no script name does nothing.
    const QString name = scriptCommandName(command);
    if (name.isEmpty())
        return;
    QJsonArray arguments{name};
    if (value.isValid())
        arguments.append(QJsonValue::fromVariant(value));
    runScript(QStringLiteral("run"), arguments);
}

void HtmlEditor::insertTable()
{
    const std::optional<InsertTableParam> param = m_pickers.table(this);
    if (!param)
        return;
    QJsonObject options{{QStringLiteral("rows"), param->rows},
                        {QStringLiteral("cols"), param->cols},
                        {QStringLiteral("tableAttrs"), param->tableAttrs},
                        {QStringLiteral("cellAttrs"), param->cellAttrs},
                        {QStringLiteral("caption"), param->caption}};
    runScript(QStringLiteral("run"), {QStringLiteral("insertTable"), options});
}

void HtmlEditor::chooseFont()
{
    const std::optional<QFont> font = m_pickers.font(this);
    if (!font)
        return;
    ExecCommand(DECMD_SETFONTNAME, font->family());
    // The HTML sizes 1 to 7 stand for these point sizes.
    const int points[] = {8, 10, 12, 14, 18, 24, 36};
    // Picks the smallest HTML size whose point value is at least the font's: 11 pt passes 8 and 10
    // and stops at size 3 (12 pt); 40 pt runs to size 7.
    int size = 1;
    while (size < 7 && font->pointSize() > points[size - 1])
        ++size;
    ExecCommand(DECMD_SETFONTSIZE, size);
    // Bold, italic and underline are toggles, so each is sent only when the chosen font differs
    // from the latched state.
    if (font->bold() != (QueryStatus(DECMD_BOLD) == DECMDF_LATCHED))
        ExecCommand(DECMD_BOLD);
    if (font->italic() != (QueryStatus(DECMD_ITALIC) == DECMDF_LATCHED))
        ExecCommand(DECMD_ITALIC);
    if (font->underline() != (QueryStatus(DECMD_UNDERLINE) == DECMDF_LATCHED))
        ExecCommand(DECMD_UNDERLINE);
}

void HtmlEditor::findText()
{
    if (!hasDocument())
        return;
    const QString text =
        m_dialogs.input({QStringLiteral("Rechercher"), QStringLiteral("Texte à rechercher :"), {}});
    // An empty answer, as from a cancel, starts no search.
    if (!text.isEmpty())
        m_page->findText(text);
}

void HtmlEditor::RefreshDisplay(std::function<void()> done)
{
    // runScript passes the "state" answer through applyState before it calls done.
    runScript(QStringLiteral("state"), {}, std::move(done));
}

void HtmlEditor::runScript(const QString& function, const QJsonArray& arguments,
                           std::function<void()> after)
{
    // Two guards drop late answers: the QPointer catches a destroyed widget, and the alive flag,
    // which the destructor clears, catches one already being destroyed.
    QPointer<HtmlEditor> self(this);
    m_page->call(function, arguments, [self, alive = m_alive, after](const QVariant& result) {
        if (!*alive || !self)
            return;
        const QJsonObject state = QJsonObject::fromVariantMap(result.toMap());
        // Only an answer whose kind is "state" updates the display; after runs either way.
        if (state.value(QLatin1String("kind")).toString() == QLatin1String("state"))
            self->applyState(state);
        if (after)
            after();
    });
}

void HtmlEditor::applyState(const QJsonObject& state)
{
    // A report that m_states rejects is dropped without touching the dirty flag or the display.
    if (!m_states.read(state))
        return;
    // A report made before a change may arrive after it: only a load or a save clears the
    // flag.
    if (state.value(QLatin1String("dirty")).toBool())
        m_document->markDirty();
    updateDisplay();
    Q_EMIT DisplayChanged();
}

void HtmlEditor::updateDisplay()
{
    m_view->setEnabled(hasDocument());
    m_toolbars->showStates();
    // While the block-format command is disabled, the status panel keeps its last text.
    if (commandEnabled(QueryStatus(DECMD_GETBLOCKFMT)))
        m_statusPanel->setText(m_states.block());
}

QAction* HtmlEditor::button(const QString& key) const
{
    QAction* action = m_toolbars->button(key);
    // The toolbar button takes precedence; the menu item is the fallback for a key the toolbars do
    // not have.
    return action ? action : m_menus->item(key);
}

QComboBox* HtmlEditor::fontCombo() const
{
    return m_toolbars->fontCombo();
}

QComboBox* HtmlEditor::fontSizeCombo() const
{
    return m_toolbars->fontSizeCombo();
}

QMenuBar* HtmlEditor::menuBar() const
{
    return m_menus->menuBar();
}

QMenu* HtmlEditor::menu(const QString& key) const
{
    return m_menus->menu(key);
}

QMenu* HtmlEditor::buildContextMenu()
{
    return m_menus->buildContextMenu();
}

void HtmlEditor::onBodyEvent(EditorPage::BodyEvent event, bool* allow)
{
    // The event is allowed unless a handler sets cancel; for a paste, BodyPaste is emitted only
    // when BodyBeforePaste did not cancel.
    bool cancel = false;
    switch (event) {
    case EditorPage::BodyEvent::Paste:
        Q_EMIT BodyBeforePaste(&cancel);
        if (!cancel)
            Q_EMIT BodyPaste(&cancel);
        break;
    case EditorPage::BodyEvent::DragStart:
        Q_EMIT BodyDragStart(&cancel);
        break;
    case EditorPage::BodyEvent::Drop:
        Q_EMIT BodyDrop(&cancel);
        break;
    }
    *allow = !cancel;
}

} // namespace keo

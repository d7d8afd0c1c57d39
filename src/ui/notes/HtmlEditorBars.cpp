// The editor's two toolbars and its font lists, and how they follow the document.

#include "HtmlEditor.h"

#include <QAction>
#include <QComboBox>
#include <QIcon>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QWebEngineView>

// Q_INIT_RESOURCE cannot be used inside a namespace, so this global function registers the
// "editor" resource. buildToolbars calls it before any icon path under ":/keo/editor/" is
// resolved.
static void initEditorPictures()
{
    Q_INIT_RESOURCE(editor);
}

namespace keo {
namespace {

// key is both the action's object name and its key in m_actions. picture is the stem of an SVG in
// the editor resource. check makes the action checkable, so a latched state shows as checked.
// command is the command the button runs and the command whose state enables it.
struct ButtonSpec
{
    const char* key;
    const char* picture;
    QString toolTip;
    bool check;
    Decmd command;
};

// In toolbar order; a separator stands after "Color".
const ButtonSpec kButtons[] = {
    {"Bold", "gras", QStringLiteral("Gras"), true, DECMD_BOLD},
    {"Italic", "italique", QStringLiteral("Italique"), true, DECMD_ITALIC},
    {"Underline", "souligne", QStringLiteral("Souligné"), true, DECMD_UNDERLINE},
    {"Color", "couleur", QStringLiteral("Couleur"), false, DECMD_SETFORECOLOR},
    {"Numbers", "nombre", QStringLiteral("Nombre"), true, DECMD_ORDERLIST},
    {"Bullets", "points", QStringLiteral("Points"), true, DECMD_UNORDERLIST},
    {"Indent", "decaler-droite", QStringLiteral("Décaler à droite"), false, DECMD_INDENT},
    {"Outdent", "decaler-gauche", QStringLiteral("Décaler à gauche"), false, DECMD_OUTDENT},
    {"LeftJustify", "aligner-gauche", QStringLiteral("Aligner à Gauche"), true, DECMD_JUSTIFYLEFT},
    {"Center", "centrer", QStringLiteral("Centrer"), true, DECMD_JUSTIFYCENTER},
    {"RightJustify", "aligner-droite", QStringLiteral("Aligner à Droite"), true,
     DECMD_JUSTIFYRIGHT},
};

// These are the names the font list offers. The combo can still show a font outside them, because
// updateDisplay sets its edit text directly.
const char* const kFonts[] = {"Times New Roman", "Arial",   "Tahoma",
                              "Courier New",     "Verdana", "Wingdings"};

// Builds a resource path from a stem: "gras" gives ":/keo/editor/gras.svg".
QIcon picture(const char* name)
{
    return QIcon(QStringLiteral(":/keo/editor/%1.svg").arg(QLatin1String(name)));
}

// Both toolbars stay in place and show 16-pixel icons without text.
QToolBar* newToolbar(QWidget* parent, const QString& name)
{
    auto* bar = new QToolBar(parent);
    bar->setObjectName(name);
    bar->setIconSize(QSize(16, 16));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    bar->setFloatable(false);
    bar->setMovable(false);
    return bar;
}

// A list that shows any text the document gives (a font of the page may be none of the
// list's) and that the person only chooses from.
QComboBox* newList(QWidget* parent, const QString& name)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    list->setEditable(true);
    list->setInsertPolicy(QComboBox::NoInsert);
    // A read-only line edit lets setEditText display whatever the document reports, while NoInsert
    // keeps the person's choices to the listed items.
    list->lineEdit()->setReadOnly(true);
    return list;
}

} // namespace

void HtmlEditor::buildToolbars()
{
    initEditorPictures();
    m_utility = newToolbar(this, QStringLiteral("tbrButtonUtility"));
    QAction* mask = m_utility->addAction(picture("editeur-seul"), QString());
    mask->setObjectName(QStringLiteral("MaskDocs"));
    mask->setToolTip(QStringLiteral("Editeur seul"));
    mask->setCheckable(true);
    m_actions.insert(mask->objectName(), mask);
    // MaskDocs checked means the editor alone, so the host is told to show the document tree only
    // while the button is off.
    connect(mask, &QAction::toggled, this, [this](bool on) { Q_EMIT DisplayDocsStructure(!on); });

    m_buttons = newToolbar(this, QStringLiteral("tbrButtons"));
    for (const ButtonSpec& entry : kButtons) {
        QAction* action = m_buttons->addAction(picture(entry.picture), QString());
        const QString key = QLatin1String(entry.key);
        action->setObjectName(key);
        action->setToolTip(entry.toolTip);
        action->setCheckable(entry.check);
        m_actions.insert(key, action);
        // The key is captured by value, so each action routes to onButton with its own key.
        connect(action, &QAction::triggered, this, [this, key] { onButton(key); });
        if (entry.command == DECMD_SETFORECOLOR)
            m_buttons->addSeparator();
    }
}

void HtmlEditor::buildFontLists()
{
    m_fontCombo = newList(this, QStringLiteral("FontCombo"));
    for (const char* font : kFonts)
        m_fontCombo->addItem(QLatin1String(font));
    m_fontCombo->setMinimumContentsLength(14);
    m_fontSizeCombo = newList(this, QStringLiteral("FontSizeCombo"));
    // Item index i holds size i + 1, which onSizeChosen relies on: index 2 is size 3.
    for (int size = 1; size <= 7; ++size)
        m_fontSizeCombo->addItem(QString::number(size));
    m_fontSizeCombo->setMinimumContentsLength(2);
    // activated fires only on the person's choice, never on the setEditText calls in
    // updateDisplay, so refreshing the display does not run commands.
    connect(m_fontCombo, &QComboBox::activated, this, &HtmlEditor::onFontChosen);
    connect(m_fontSizeCombo, &QComboBox::activated, this, &HtmlEditor::onSizeChosen);
}

QAction* HtmlEditor::button(const QString& key) const
{
    return m_actions.value(key);
}

// Without a document, every button is disabled and unchecked and both lists are emptied. With one,
// a list shows its value only when the command is enabled or latched. A mixed (ninched) state
// empties the text but leaves the list enabled, so a choice can still apply to the whole
// selection.
void HtmlEditor::updateDisplay()
{
    m_view->setEnabled(hasDocument());
    for (const ButtonSpec& entry : kButtons) {
        QAction* action = m_actions.value(QLatin1String(entry.key));
        const DecmdState state = QueryStatus(entry.command);
        action->setEnabled(hasDocument() && commandEnabled(state));
        if (entry.check)
            action->setChecked(hasDocument() && state == DECMDF_LATCHED);
    }
    if (!hasDocument()) {
        for (QComboBox* list : {m_fontCombo, m_fontSizeCombo}) {
            list->setEditText(QString());
            list->setEnabled(false);
        }
        return;
    }
    const DecmdState font = QueryStatus(DECMD_GETFONTNAME);
    const bool showsFont = font == DECMDF_ENABLED || font == DECMDF_LATCHED;
    m_fontCombo->setEditText(showsFont ? m_fontName : QString());
    m_fontCombo->setEnabled(showsFont || font == DECMDF_NINCHED);
    const DecmdState size = QueryStatus(DECMD_GETFONTSIZE);
    const bool showsSize = size == DECMDF_ENABLED || size == DECMDF_LATCHED;
    // A size of 0 or less shows as an empty list rather than "0".
    m_fontSizeCombo->setEditText(showsSize && m_fontSize > 0 ? QString::number(m_fontSize)
                                                             : QString());
    m_fontSizeCombo->setEnabled(showsSize || size == DECMDF_NINCHED);
    // The status panel keeps its previous text when the block-format command is not enabled.
    if (commandEnabled(QueryStatus(DECMD_GETBLOCKFMT)))
        m_statusPanel->setText(m_block);
}

void HtmlEditor::onButton(const QString& key)
{
    // The button shows the document's state, not the click.
    updateDisplay();
    if (!hasDocument())
        return;
    // Linear search for the clicked key; an unknown key does nothing.
    for (const ButtonSpec& entry : kButtons) {
        if (key != QLatin1String(entry.key))
            continue;
        if (entry.command == DECMD_SETFORECOLOR)
            chooseColor();
        else
            ExecCommand(entry.command);
        return;
    }
}

void HtmlEditor::chooseColor()
{
    // The colour dialog always opens on black, not on the selection's colour. A cancelled dialog
    // (nullopt) runs nothing.
    const std::optional<QColor> chosen = m_pickers.color(this, QColor(Qt::black));
    if (chosen)
        ExecCommand(DECMD_SETFORECOLOR, colorText(*chosen));
}

void HtmlEditor::onFontChosen(int index)
{
    // Choosing an item has already replaced the list's text. When the choice is refused,
    // updateDisplay puts back the value the document reported.
    if (!hasDocument() || index < 0 || !commandEnabled(QueryStatus(DECMD_SETFONTNAME))) {
        updateDisplay();
        return;
    }
    ExecCommand(DECMD_SETFONTNAME, m_fontCombo->itemText(index));
}

void HtmlEditor::onSizeChosen(int index)
{
    if (!hasDocument() || index < 0) {
        updateDisplay();
        return;
    }
    // A list index becomes the script's 1-based size: index 0 sets size 1.
    ExecCommand(DECMD_SETFONTSIZE, index + 1);
}

// Clipboard, select-all and undo/redo go through the page's own actions; find, font and table open
// choosers. Everything else becomes a "run" call of the script: DECMD_BOLD gives run(["bold"]),
// and a red colour gives run(["foreColor", "#FF0000"]).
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
    const QString name = scriptCommandName(command);
    // A command with no script name, such as DECMD_GETBLOCKFMTNAMES, is silently ignored.
    if (name.isEmpty())
        return;
    QJsonArray arguments{name};
    if (value.isValid())
        arguments.append(QJsonValue::fromVariant(value));
    runScript(QStringLiteral("run"), arguments);
}

} // namespace keo

/*
 * Builds the editor's two toolbars and two font lists and keeps them in step with the command
 * states at the caret. Each formatting button comes from one row of kButtons, which also names the
 * command that showStates queries and onButton runs. A click first redraws every state from the
 * editor, then runs the command. The color button opens a picker instead. The lists show the font
 * and size the document reports and send a chosen item back as a command.
 */
#include "HtmlEditorToolbars.h"

#include "HtmlEditor.h"

#include <QAction>
#include <QComboBox>
#include <QIcon>
#include <QLineEdit>
#include <QToolBar>

// Q_INIT_RESOURCE cannot be used inside a namespace, so this wrapper stands outside keo.
static void initEditorPictures()
{
    Q_INIT_RESOURCE(editor);
}

namespace keo {
namespace {

// The key is both the action's object name and its key in m_actions. The picture is a file stem
// under :/keo/editor, and check makes the button show a latched state as checked.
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

// A document font missing from this list still shows, because the list is editable.
const char* const kFonts[] = {"Times New Roman", "Arial",   "Tahoma",
                              "Courier New",     "Verdana", "Wingdings"};

QIcon picture(const char* name)
{
    return QIcon(QStringLiteral(":/keo/editor/%1.svg").arg(QLatin1String(name)));
}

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
    // The list is editable only so that setEditText can show a name the list lacks. NoInsert and a
    // read-only line edit stop typing from adding items, so activated comes only from a listed
    // item.
    list->setEditable(true);
    list->setInsertPolicy(QComboBox::NoInsert);
    list->lineEdit()->setReadOnly(true);
    return list;
}

} // namespace

HtmlEditorToolbars::HtmlEditorToolbars(HtmlEditor& editor) : m_editor(editor)
{
    buildToolbars();
    buildFontLists();
}

void HtmlEditorToolbars::buildToolbars()
{
    // This must run before the first picture() call, or the resource paths do not resolve.
    initEditorPictures();
    m_utility = newToolbar(&m_editor, QStringLiteral("tbrButtonUtility"));
    QAction* mask = m_utility->addAction(picture("editeur-seul"), QString());
    mask->setObjectName(QStringLiteral("MaskDocs"));
    mask->setToolTip(QStringLiteral("Editeur seul"));
    mask->setCheckable(true);
    m_actions.insert(mask->objectName(), mask);
    // Checked means the editor alone, so the signal carries the negation: checking sends false,
    // which hides the document tree.
    connect(mask, &QAction::toggled, this, [this](bool on) { Q_EMIT DisplayDocsStructure(!on); });

    m_buttons = newToolbar(&m_editor, QStringLiteral("tbrButtons"));
    for (const ButtonSpec& entry : kButtons) {
        QAction* action = m_buttons->addAction(picture(entry.picture), QString());
        const QString key = QLatin1String(entry.key);
        action->setObjectName(key);
        action->setToolTip(entry.toolTip);
        action->setCheckable(entry.check);
        m_actions.insert(key, action);
        connect(action, &QAction::triggered, this, [this, key] { onButton(key); });
        // The separator goes right after the color button.
        if (entry.command == DECMD_SETFORECOLOR)
            m_buttons->addSeparator();
    }
}

void HtmlEditorToolbars::buildFontLists()
{
    m_fontCombo = newList(&m_editor, QStringLiteral("FontCombo"));
    for (const char* font : kFonts)
        m_fontCombo->addItem(QLatin1String(font));
    m_fontCombo->setMinimumContentsLength(14);
    m_fontSizeCombo = newList(&m_editor, QStringLiteral("FontSizeCombo"));
    for (int size = 1; size <= 7; ++size)
        m_fontSizeCombo->addItem(QString::number(size));
    m_fontSizeCombo->setMinimumContentsLength(2);
    connect(m_fontCombo, &QComboBox::activated, this, &HtmlEditorToolbars::onFontChosen);
    connect(m_fontSizeCombo, &QComboBox::activated, this, &HtmlEditorToolbars::onSizeChosen);
}

void HtmlEditorToolbars::showStates()
{
    // Without a document, every button is disabled and unchecked whatever QueryStatus returns.
    // With one, enabled follows commandEnabled, and checked means exactly DECMDF_LATCHED.
    const bool shown = m_editor.hasDocument();
    for (const ButtonSpec& entry : kButtons) {
        QAction* action = m_actions.value(QLatin1String(entry.key));
        const DecmdState state = m_editor.QueryStatus(entry.command);
        action->setEnabled(shown && commandEnabled(state));
        if (entry.check)
            action->setChecked(shown && state == DECMDF_LATCHED);
    }
    showFontLists();
}

void HtmlEditorToolbars::showFontLists()
{
    if (!m_editor.hasDocument()) {
        for (QComboBox* list : {m_fontCombo, m_fontSizeCombo}) {
            list->setEditText(QString());
            list->setEnabled(false);
        }
        return;
    }
    const CommandStates& states = m_editor.states();
    const DecmdState font = m_editor.QueryStatus(DECMD_GETFONTNAME);
    // A name is shown only when the command is enabled or latched. DECMDF_NINCHED leaves the text
    // blank but keeps the list enabled.
    const bool showsFont = font == DECMDF_ENABLED || font == DECMDF_LATCHED;
    m_fontCombo->setEditText(showsFont ? states.fontName() : QString());
    m_fontCombo->setEnabled(showsFont || font == DECMDF_NINCHED);
    const DecmdState size = m_editor.QueryStatus(DECMD_GETFONTSIZE);
    const bool showsSize = size == DECMDF_ENABLED || size == DECMDF_LATCHED;
    // A size of 0 or less shows blank, and a size of 3 shows "3".
    m_fontSizeCombo->setEditText(
        showsSize && states.fontSize() > 0 ? QString::number(states.fontSize()) : QString());
    m_fontSizeCombo->setEnabled(showsSize || size == DECMDF_NINCHED);
}

void HtmlEditorToolbars::onButton(const QString& key)
{
    // The button shows the document's state, not the click.
    showStates();
    // Without a document, showStates has already disabled everything, so no command runs.
    if (!m_editor.hasDocument())
        return;
    for (const ButtonSpec& entry : kButtons) {
        if (key != QLatin1String(entry.key))
            continue;
        if (entry.command == DECMD_SETFORECOLOR)
            chooseColor();
        else
            m_editor.ExecCommand(entry.command);
        return;
    }
}

void HtmlEditorToolbars::chooseColor()
{
    // The picker starts at black. A cancelled picker gives no value, and no command runs.
    const std::optional<QColor> chosen = m_editor.pickers().color(&m_editor, QColor(Qt::black));
    if (chosen)
        m_editor.ExecCommand(DECMD_SETFORECOLOR, colorText(*chosen));
}

void HtmlEditorToolbars::onFontChosen(int index)
{
    // When there is no document, no item, or a disabled command, nothing runs. showStates then
    // puts the document's font back into the edit text in place of the chosen item.
    if (!m_editor.hasDocument() || index < 0 ||
        !commandEnabled(m_editor.QueryStatus(DECMD_SETFONTNAME))) {
        showStates();
        return;
    }
    m_editor.ExecCommand(DECMD_SETFONTNAME, m_fontCombo->itemText(index));
}

void HtmlEditorToolbars::onSizeChosen(int index)
{
    if (!m_editor.hasDocument() || index < 0) {
        showStates();
        return;
    }
    // The items are "1" to "7" in order, so index 3 sends size 4.
    m_editor.ExecCommand(DECMD_SETFONTSIZE, index + 1);
}

} // namespace keo

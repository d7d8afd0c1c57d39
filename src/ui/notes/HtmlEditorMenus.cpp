/*
 * Builds the editor's menu bar (Edition, Voir, Format, Table, 2D) and its context menu, and routes
 * their items to HtmlEditor. Each item's object name encodes its handler and position, as in
 * "TableSub(6)". onMenuItem splits that name, and the handler maps the position to a command
 * through an array parallel to the captions, where Decmd(0) marks a separator or a position with
 * no command. The Table and 2D menus refresh their enabled states from QueryStatus each time they
 * open. The view and snap-to-grid toggles are kept here and sent to the script once a document is
 * loaded; applyViewSettings sends all three.
 */
#include "HtmlEditorMenus.h"

#include "HtmlEditor.h"

#include <QAction>
#include <QJsonArray>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QWebEngineView>
#include <utility>
#include <vector>

namespace keo {
namespace {

// The first 2D caption and the context menu share this caption; D2DSub swaps it with kMakeInline.
const QString kMakeAbsolute = QStringLiteral("Flottant");
const QString kMakeInline = QStringLiteral("Dans le texte");

// Positions match the caption arrays, separators included: "EditSub(3)" is kEditCommands[3],
// DECMD_CUT. The Edition captions have 11 entries but this array has 9, so positions 9 and 10 read
// as Decmd(0) through commandAt, and EditSub handles 10 itself.
const Decmd kEditCommands[] = {DECMD_UNDO,  DECMD_REDO,      Decmd(0), DECMD_CUT,     DECMD_COPY,
                               DECMD_PASTE, DECMD_SELECTALL, Decmd(0), DECMD_FINDTEXT};
const Decmd kTableCommands[] = {DECMD_INSERTTABLE, Decmd(0), DECMD_INSERTROW,  DECMD_INSERTCOL,
                                DECMD_INSERTCELL,  Decmd(0), DECMD_DELETEROWS, DECMD_DELETECOLS,
                                DECMD_DELETECELLS, Decmd(0), DECMD_MERGECELLS, DECMD_SPLITCELL};
const Decmd k2DCommands[] = {
    DECMD_MAKE_ABSOLUTE, DECMD_BRING_TO_FRONT,   DECMD_SEND_TO_BACK,    DECMD_BRING_FORWARD,
    DECMD_SEND_BACKWARD, DECMD_BRING_ABOVE_TEXT, DECMD_SEND_BELOW_TEXT, Decmd(0),
    DECMD_LOCK_ELEMENT};

// Gives Decmd(0) for a negative position or one past the array, so handlers only need to test for
// zero.
template <std::size_t N> Decmd commandAt(const Decmd (&commands)[N], int index)
{
    return index >= 0 && std::size_t(index) < N ? commands[index] : Decmd(0);
}

// A menu item's key split at "(": its handler's name and its index (0 without "(").
std::pair<QString, int> splitKey(const QString& key)
{
    // "TableSub(10)" gives {"TableSub", 10}, and "Dummy" gives {"Dummy", 0}. chopped(1) drops the
    // last character, taken to be ")".
    const qsizetype open = key.indexOf(u'(');
    if (open < 0)
        return {key, 0};
    return {key.left(open), key.mid(open + 1).chopped(1).toInt()};
}

} // namespace

HtmlEditorMenus::HtmlEditorMenus(HtmlEditor& editor) : m_editor(editor)
{
    m_menuBar = new QMenuBar(&m_editor);
    m_menuBar->setObjectName(QStringLiteral("tbrMenu"));
    // Non-native, so the bar stays inside the editor widget on platforms with a global menu bar.
    m_menuBar->setNativeMenuBar(false);
    buildEditMenu();
    buildViewAndFormatMenus();
    buildTableMenu();
    build2DMenu();
}

QMenu* HtmlEditorMenus::addTopMenu(const QString& key, const QString& caption)
{
    QMenu* menu = m_menuBar->addMenu(caption);
    menu->setObjectName(key);
    m_menus.insert(key, menu);
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { updateMenuStates(menu); });
    // Every item of the menu reaches onMenuItem through the menu's own triggered signal, with no
    // per-item connection.
    connect(menu, &QMenu::triggered, this, &HtmlEditorMenus::onMenuItem);
    return menu;
}

QAction* HtmlEditorMenus::addMenuItem(QMenu* menu, const QString& key, const QString& caption,
                                      Decmd command)
{
    QAction* item = menu->addAction(caption);
    item->setObjectName(key);
    // The command is stored as an int for updateMenuStates; items without a command store 0.
    item->setData(int(command));
    m_items.insert(key, item);
    return item;
}

void HtmlEditorMenus::buildEditMenu()
{
    QMenu* edit = addTopMenu(QStringLiteral("mnuEditTOP"), QStringLiteral("Edition"));
    const QString editCaptions[] = {QStringLiteral("Annuler\tCtrl-Z"),
                                    QStringLiteral("Refaire\tCtrl-Y"),
                                    QString(),
                                    QStringLiteral("&Couper\tCtrl-X"),
                                    QStringLiteral("Co&pier\tCtrl-C"),
                                    QStringLiteral("C&oller\tCtrl-V"),
                                    QStringLiteral("Sélectionner &tout\tCtrl-A"),
                                    QString(),
                                    QStringLiteral("Rechercher\tCtrl-F"),
                                    QString(),
                                    QStringLiteral("Aligner sur la grille")};
    // The index counts separators too, so keys EditSub(2), (7) and (9) never exist.
    for (int i = 0; i < int(std::size(editCaptions)); ++i) {
        if (editCaptions[i].isEmpty())
            edit->addSeparator();
        else
            addMenuItem(edit, QStringLiteral("EditSub(%1)").arg(i), editCaptions[i],
                        commandAt(kEditCommands, i));
    }
    // Adding the Find item to the editor widget with WidgetWithChildrenShortcut makes Ctrl-F work
    // while focus is in the view and the menu is closed. It is still the menu's item, so the
    // shortcut reaches onMenuItem like a click.
    QAction* find = m_items.value(QStringLiteral("EditSub(8)"));
    find->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    find->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    m_editor.addAction(find);
    m_items.value(QStringLiteral("EditSub(10)"))->setCheckable(true);
}

void HtmlEditorMenus::buildViewAndFormatMenus()
{
    QMenu* view = addTopMenu(QStringLiteral("mnuViewTOP"), QStringLiteral("Voir"));
    addMenuItem(view, QStringLiteral("EditView(0)"), QStringLiteral("Bordures"))
        ->setCheckable(true);
    addMenuItem(view, QStringLiteral("EditView(1)"), QStringLiteral("Détails"))->setCheckable(true);

    QMenu* format = addTopMenu(QStringLiteral("mnuFormatTOP"), QStringLiteral("Format"));
    // The "Dummy" key is what fillFormatMenu deletes once the document's block-format names
    // arrive.
    addMenuItem(format, QStringLiteral("Dummy"), QString());
}

void HtmlEditorMenus::buildTableMenu()
{
    QMenu* table = addTopMenu(QStringLiteral("mnuTableTOP"), QStringLiteral("Table"));
    const QString tableCaptions[] = {
        QStringLiteral("Insérer une table..."),   QString(),
        QStringLiteral("Insérer une ligne"),      QStringLiteral("Insérer une colonne"),
        QStringLiteral("Insérer une case"),       QString(),
        QStringLiteral("Supprimer une ligne"),    QStringLiteral("Supprimer une colonne"),
        QStringLiteral("Supprimer les cellules"), QString(),
        QStringLiteral("Fusionner les cellules"), QStringLiteral("Diviser la cellule")};
    for (int i = 0; i < int(std::size(tableCaptions)); ++i) {
        if (tableCaptions[i].isEmpty())
            table->addSeparator();
        else
            addMenuItem(table, QStringLiteral("TableSub(%1)").arg(i), tableCaptions[i],
                        commandAt(kTableCommands, i));
    }
}

void HtmlEditorMenus::build2DMenu()
{
    QMenu* twoD = addTopMenu(QStringLiteral("mnu2DTOP"), QStringLiteral("2D"));
    const QString twoDCaptions[] = {kMakeAbsolute,
                                    QStringLiteral("Premier plan"),
                                    QStringLiteral("Arrière-plan"),
                                    QStringLiteral("En avant"),
                                    QStringLiteral("En arrière"),
                                    QStringLiteral("Au dessus du texte"),
                                    QStringLiteral("En dessous du texte"),
                                    QString(),
                                    QStringLiteral("Verrouiller")};
    for (int i = 0; i < int(std::size(twoDCaptions)); ++i) {
        if (twoDCaptions[i].isEmpty())
            twoD->addSeparator();
        else
            addMenuItem(twoD, QStringLiteral("D2DSub(%1)").arg(i), twoDCaptions[i],
                        commandAt(k2DCommands, i));
    }
    m_items.value(QStringLiteral("D2DSub(8)"))->setCheckable(true);
}

// Only the first call fills the menu; later calls are ignored even with other names. The items
// have no separators, so FormatSub(i) indexes m_blockFormats directly: FormatSub(1) applies the
// second name.
void HtmlEditorMenus::fillFormatMenu(const QStringList& names)
{
    if (m_formatsFilled)
        return;
    m_formatsFilled = true;
    QMenu* format = m_menus.value(QStringLiteral("mnuFormatTOP"));
    // Deleting the QAction also removes it from the Format menu.
    delete m_items.take(QStringLiteral("Dummy"));
    for (int i = 0; i < names.size(); ++i)
        addMenuItem(format, QStringLiteral("FormatSub(%1)").arg(i), names.at(i), DECMD_SETBLOCKFMT);
    m_blockFormats = names;
}

void HtmlEditorMenus::applyViewSettings()
{
    // Sends the toggles that were kept while no document was loaded, so a new document gets the
    // current settings.
    m_editor.runScript(QStringLiteral("setView"), {QStringLiteral("borders"), m_showBorders});
    m_editor.runScript(QStringLiteral("setView"), {QStringLiteral("details"), m_showDetails});
    m_editor.runScript(QStringLiteral("setSnapToGrid"), {m_snapToGrid});
}

void HtmlEditorMenus::updateMenuStates(QMenu* menu)
{
    const bool table = menu == m_menus.value(QStringLiteral("mnuTableTOP"));
    const bool twoD = menu == m_menus.value(QStringLiteral("mnu2DTOP"));
    // The Edition, Voir and Format items are never disabled here.
    if (!table && !twoD)
        return;
    for (QAction* item : menu->actions()) {
        const auto command = Decmd(item->data().toInt());
        // Items whose data is 0 have no command to query and keep their enabled state.
        if (item->isSeparator() || command == Decmd(0))
            continue;
        item->setEnabled(commandEnabled(m_editor.QueryStatus(command)));
    }
    // The lock item is checked only when the state is LATCHED; mixed and enabled both leave it
    // unchecked.
    if (twoD)
        m_items.value(QStringLiteral("D2DSub(8)"))
            ->setChecked(m_editor.QueryStatus(DECMD_LOCK_ELEMENT) == DECMDF_LATCHED);
}

void HtmlEditorMenus::onMenuItem(QAction* item)
{
    // A key matching no handler, such as "Dummy", does nothing.
    const auto [name, index] = splitKey(item->objectName());
    if (name == QLatin1String("EditSub"))
        EditSub(index);
    else if (name == QLatin1String("EditView"))
        EditView(index);
    else if (name == QLatin1String("FormatSub"))
        FormatSub(index);
    else if (name == QLatin1String("TableSub"))
        TableSub(index);
    else if (name == QLatin1String("D2DSub"))
        D2DSub(index);
}

void HtmlEditorMenus::EditSub(int index)
{
    if (index == 10) {
        m_snapToGrid = !m_snapToGrid;
        m_items.value(QStringLiteral("EditSub(10)"))->setChecked(m_snapToGrid);
        // Before a document loads, the toggle is only stored; applyViewSettings sends it later.
        if (m_editor.documentLoaded())
            m_editor.runScript(QStringLiteral("setSnapToGrid"), {m_snapToGrid});
        return;
    }
    const Decmd command = commandAt(kEditCommands, index);
    if (command != Decmd(0))
        m_editor.ExecCommand(command);
}

void HtmlEditorMenus::EditView(int index)
{
    // Index 0 toggles borders; any other index toggles details.
    bool& shown = index == 0 ? m_showBorders : m_showDetails;
    shown = !shown;
    m_items.value(QStringLiteral("EditView(%1)").arg(index))->setChecked(shown);
    if (m_editor.documentLoaded())
        m_editor.runScript(
            QStringLiteral("setView"),
            {index == 0 ? QStringLiteral("borders") : QStringLiteral("details"), shown});
}

void HtmlEditorMenus::FormatSub(int index)
{
    // Out-of-range positions are ignored, and so is a choice made while setting the block format
    // is not enabled.
    if (index < 0 || index >= m_blockFormats.size() ||
        !commandEnabled(m_editor.QueryStatus(DECMD_SETBLOCKFMT)))
        return;
    m_editor.ExecCommand(DECMD_SETBLOCKFMT, m_blockFormats.at(index));
}

void HtmlEditorMenus::TableSub(int index)
{
    const Decmd command = commandAt(kTableCommands, index);
    if (command != Decmd(0))
        m_editor.ExecCommand(command);
}

void HtmlEditorMenus::D2DSub(int index)
{
    const Decmd command = commandAt(k2DCommands, index);
    if (command == Decmd(0) || !m_editor.hasDocument())
        return;
    // This calls the script directly rather than ExecCommand, so the callback can rename the first
    // item from the states that come back. It shows "Dans le texte" once MAKE_ABSOLUTE is latched
    // and "Flottant" otherwise. QPointer skips the rename if the menus were destroyed before the
    // answer.
    QPointer<HtmlEditorMenus> self(this);
    m_editor.runScript(QStringLiteral("run"), {scriptCommandName(command)}, [self] {
        if (self)
            self->m_items.value(QStringLiteral("D2DSub(0)"))
                ->setText(self->m_editor.QueryStatus(DECMD_MAKE_ABSOLUTE) == DECMDF_LATCHED
                              ? kMakeInline
                              : kMakeAbsolute);
    });
}

// Builds a new menu on each call, parented to the editor. The positioning item appears only when
// MAKE_ABSOLUTE is enabled, and reads "En ligne" when SEND_TO_BACK is enabled. The row and column
// items appear only when INSERTROW is enabled.
QMenu* HtmlEditorMenus::buildContextMenu()
{
    auto* menu = new QMenu(&m_editor);
    std::vector<std::pair<QString, Decmd>> entries = {
        {QStringLiteral("Couper"), DECMD_CUT},
        {QStringLiteral("Copier"), DECMD_COPY},
        {QStringLiteral("Coller"), DECMD_PASTE},
        {QString(), Decmd(0)},
        {QStringLiteral("selectionner tout"), DECMD_SELECTALL},
        {QString(), Decmd(0)},
        {QStringLiteral("Police..."), DECMD_FONT}};
    if (commandEnabled(m_editor.QueryStatus(DECMD_MAKE_ABSOLUTE))) {
        entries.push_back({QString(), Decmd(0)});
        entries.push_back({commandEnabled(m_editor.QueryStatus(DECMD_SEND_TO_BACK))
                               ? QStringLiteral("En ligne")
                               : kMakeAbsolute,
                           DECMD_MAKE_ABSOLUTE});
    }
    if (commandEnabled(m_editor.QueryStatus(DECMD_INSERTROW))) {
        entries.insert(entries.end(), {{QString(), Decmd(0)},
                                       {QStringLiteral("Inserer une ligne"), DECMD_INSERTROW},
                                       {QStringLiteral("Inserer une colonne"), DECMD_INSERTCOL},
                                       {QString(), Decmd(0)},
                                       {QStringLiteral("Supprimer la ligne"), DECMD_DELETEROWS},
                                       {QStringLiteral("Supprimer la colonne"), DECMD_DELETECOLS}});
    }
    for (const auto& [caption, command] : entries) {
        if (caption.isEmpty()) {
            menu->addSeparator();
            continue;
        }
        QAction* item = menu->addAction(caption);
        item->setEnabled(commandEnabled(m_editor.QueryStatus(command)));
        const Decmd run = command;
        // The editor is the connection's context, so the connection ends with the editor; the
        // command is captured by value.
        connect(item, &QAction::triggered, &m_editor,
                [editor = &m_editor, run] { editor->ExecCommand(run); });
    }
    return menu;
}

void HtmlEditorMenus::onContextMenu(const QPoint& at)
{
    if (!m_editor.hasDocument())
        return;
    // The click that opened the menu may have moved the caret: the states are asked again.
    QPointer<HtmlEditorMenus> self(this);
    // The point is mapped to global coordinates now, before the asynchronous state request.
    const QPoint global = m_editor.view()->mapToGlobal(at);
    m_editor.runScript(QStringLiteral("state"), {}, [self, global] {
        if (!self)
            return;
        QMenu* menu = self->buildContextMenu();
        // The menu is deleted on close, so each right-click frees the menu it built.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(global);
    });
}

} // namespace keo

// The editor's menu bar and context menu.

#include "HtmlEditor.h"
#include "InsertTableDlg.h"
#include "core/base/Dialogs.h"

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

const QString kMakeAbsolute = QStringLiteral("Flottant");
const QString kMakeInline = QStringLiteral("Dans le texte");

const Decmd kEditCommands[] = {DECMD_UNDO,  DECMD_REDO,      Decmd(0), DECMD_CUT,     DECMD_COPY,
                               DECMD_PASTE, DECMD_SELECTALL, Decmd(0), DECMD_FINDTEXT};
const Decmd kTableCommands[] = {DECMD_INSERTTABLE, Decmd(0), DECMD_INSERTROW,  DECMD_INSERTCOL,
                                DECMD_INSERTCELL,  Decmd(0), DECMD_DELETEROWS, DECMD_DELETECOLS,
                                DECMD_DELETECELLS, Decmd(0), DECMD_MERGECELLS, DECMD_SPLITCELL};
const Decmd k2DCommands[] = {
    DECMD_MAKE_ABSOLUTE, DECMD_BRING_TO_FRONT,   DECMD_SEND_TO_BACK,    DECMD_BRING_FORWARD,
    DECMD_SEND_BACKWARD, DECMD_BRING_ABOVE_TEXT, DECMD_SEND_BELOW_TEXT, Decmd(0),
    DECMD_LOCK_ELEMENT};

template <std::size_t N> Decmd commandAt(const Decmd (&commands)[N], int index)
{
    return index >= 0 && std::size_t(index) < N ? commands[index] : Decmd(0);
}

// A menu item's key split at "(": its handler's name and its index (0 without "(").
std::pair<QString, int> splitKey(const QString& key)
{
    const qsizetype open = key.indexOf(u'(');
    if (open < 0)
        return {key, 0};
    return {key.left(open), key.mid(open + 1).chopped(1).toInt()};
}

} // namespace

QAction* HtmlEditor::addMenuItem(QMenu* menu, const QString& key, const QString& caption,
                                 Decmd command)
{
    QAction* item = menu->addAction(caption);
    item->setObjectName(key);
    item->setData(int(command));
    m_actions.insert(key, item);
    return item;
}

void HtmlEditor::buildMenuBar()
{
    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("tbrMenu"));
    m_menuBar->setNativeMenuBar(false);
    buildEditMenu();
    buildViewAndFormatMenus();
    buildTableMenu();
    build2DMenu();
}

QMenu* HtmlEditor::addTopMenu(const QString& key, const QString& caption)
{
    QMenu* menu = m_menuBar->addMenu(caption);
    menu->setObjectName(key);
    m_menus.insert(key, menu);
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { updateMenuStates(menu); });
    connect(menu, &QMenu::triggered, this, &HtmlEditor::onMenuItem);
    return menu;
}

void HtmlEditor::buildEditMenu()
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
    for (int i = 0; i < int(std::size(editCaptions)); ++i) {
        if (editCaptions[i].isEmpty())
            edit->addSeparator();
        else
            addMenuItem(edit, QStringLiteral("EditSub(%1)").arg(i), editCaptions[i],
                        commandAt(kEditCommands, i));
    }
    QAction* find = m_actions.value(QStringLiteral("EditSub(8)"));
    find->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    find->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(find);
    m_actions.value(QStringLiteral("EditSub(10)"))->setCheckable(true);
}

void HtmlEditor::buildViewAndFormatMenus()
{
    QMenu* view = addTopMenu(QStringLiteral("mnuViewTOP"), QStringLiteral("Voir"));
    addMenuItem(view, QStringLiteral("EditView(0)"), QStringLiteral("Bordures"))
        ->setCheckable(true);
    addMenuItem(view, QStringLiteral("EditView(1)"), QStringLiteral("Détails"))->setCheckable(true);

    QMenu* format = addTopMenu(QStringLiteral("mnuFormatTOP"), QStringLiteral("Format"));
    addMenuItem(format, QStringLiteral("Dummy"), QString());
}

void HtmlEditor::buildTableMenu()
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

void HtmlEditor::build2DMenu()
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
    m_actions.value(QStringLiteral("D2DSub(8)"))->setCheckable(true);
}

QMenu* HtmlEditor::menu(const QString& key) const
{
    return m_menus.value(key);
}

void HtmlEditor::fillFormatMenu(const QStringList& names)
{
    QMenu* format = m_menus.value(QStringLiteral("mnuFormatTOP"));
    delete m_actions.take(QStringLiteral("Dummy"));
    for (int i = 0; i < names.size(); ++i)
        addMenuItem(format, QStringLiteral("FormatSub(%1)").arg(i), names.at(i), DECMD_SETBLOCKFMT);
    m_blockFormats = names;
}

void HtmlEditor::updateMenuStates(QMenu* menu)
{
    const bool table = menu == m_menus.value(QStringLiteral("mnuTableTOP"));
    const bool twoD = menu == m_menus.value(QStringLiteral("mnu2DTOP"));
    if (!table && !twoD)
        return;
    for (QAction* item : menu->actions()) {
        const auto command = Decmd(item->data().toInt());
        if (item->isSeparator() || command == Decmd(0))
            continue;
        item->setEnabled(commandEnabled(QueryStatus(command)));
    }
    if (twoD)
        m_actions.value(QStringLiteral("D2DSub(8)"))
            ->setChecked(QueryStatus(DECMD_LOCK_ELEMENT) == DECMDF_LATCHED);
}

void HtmlEditor::onMenuItem(QAction* item)
{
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

void HtmlEditor::EditSub(int index)
{
    if (index == 10) {
        m_snapToGrid = !m_snapToGrid;
        m_actions.value(QStringLiteral("EditSub(10)"))->setChecked(m_snapToGrid);
        if (m_documentLoaded)
            runScript(QStringLiteral("setSnapToGrid"), {m_snapToGrid});
        return;
    }
    const Decmd command = commandAt(kEditCommands, index);
    if (command != Decmd(0))
        ExecCommand(command);
}

void HtmlEditor::EditView(int index)
{
    bool& shown = index == 0 ? m_showBorders : m_showDetails;
    shown = !shown;
    m_actions.value(QStringLiteral("EditView(%1)").arg(index))->setChecked(shown);
    if (m_documentLoaded)
        runScript(QStringLiteral("setView"),
                  {index == 0 ? QStringLiteral("borders") : QStringLiteral("details"), shown});
}

void HtmlEditor::FormatSub(int index)
{
    if (index < 0 || index >= m_blockFormats.size() ||
        !commandEnabled(QueryStatus(DECMD_SETBLOCKFMT)))
        return;
    ExecCommand(DECMD_SETBLOCKFMT, m_blockFormats.at(index));
}

void HtmlEditor::TableSub(int index)
{
    const Decmd command = commandAt(kTableCommands, index);
    if (command != Decmd(0))
        ExecCommand(command);
}

void HtmlEditor::D2DSub(int index)
{
    const Decmd command = commandAt(k2DCommands, index);
    if (command == Decmd(0) || !hasDocument())
        return;
    QPointer<HtmlEditor> self(this);
    runScript(QStringLiteral("run"), {scriptCommandName(command)}, [self] {
        if (self)
            self->m_actions.value(QStringLiteral("D2DSub(0)"))
                ->setText(self->QueryStatus(DECMD_MAKE_ABSOLUTE) == DECMDF_LATCHED ? kMakeInline
                                                                                   : kMakeAbsolute);
    });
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
    int size = 1;
    while (size < 7 && font->pointSize() > points[size - 1])
        ++size;
    ExecCommand(DECMD_SETFONTSIZE, size);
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
    if (!text.isEmpty())
        m_page->findText(text);
}

QMenu* HtmlEditor::buildContextMenu()
{
    auto* menu = new QMenu(this);
    std::vector<std::pair<QString, Decmd>> entries = {
        {QStringLiteral("Couper"), DECMD_CUT},
        {QStringLiteral("Copier"), DECMD_COPY},
        {QStringLiteral("Coller"), DECMD_PASTE},
        {QString(), Decmd(0)},
        {QStringLiteral("selectionner tout"), DECMD_SELECTALL},
        {QString(), Decmd(0)},
        {QStringLiteral("Police..."), DECMD_FONT}};
    if (commandEnabled(QueryStatus(DECMD_MAKE_ABSOLUTE))) {
        entries.push_back({QString(), Decmd(0)});
        entries.push_back({commandEnabled(QueryStatus(DECMD_SEND_TO_BACK))
                               ? QStringLiteral("En ligne")
                               : kMakeAbsolute,
                           DECMD_MAKE_ABSOLUTE});
    }
    if (commandEnabled(QueryStatus(DECMD_INSERTROW))) {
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
        item->setEnabled(commandEnabled(QueryStatus(command)));
        const Decmd run = command;
        connect(item, &QAction::triggered, this, [this, run] { ExecCommand(run); });
    }
    return menu;
}

void HtmlEditor::onContextMenu(const QPoint& at)
{
    if (!hasDocument())
        return;
    // The click that opened the menu may have moved the caret: the states are asked again.
    QPointer<HtmlEditor> self(this);
    const QPoint global = m_view->mapToGlobal(at);
    runScript(QStringLiteral("state"), {}, [self, global] {
        if (!self)
            return;
        QMenu* menu = self->buildContextMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(global);
    });
}

} // namespace keo

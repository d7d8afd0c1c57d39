#pragma once

#include "HtmlEditorCommands.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

class QAction;
class QMenu;
class QMenuBar;
class QPoint;

namespace keo {

class HtmlEditor;

// The HTML editor's menu bar ("Edition", "Voir", "Format", "Table", "2D") and its context
// menu. An item's key names its handler and its index ("EditSub(3)"); the views and the grid
// the menus set are the editor's settings, not the document's.
class HtmlEditorMenus : public QObject
{
    Q_OBJECT

public:
    // Builds the menu bar as a child of the editor.
    explicit HtmlEditorMenus(HtmlEditor& editor);

    QMenuBar* menuBar() const { return m_menuBar; }
    // A top menu or an item by its key; null for none.
    QMenu* menu(const QString& key) const { return m_menus.value(key); }
    QAction* item(const QString& key) const { return m_items.value(key); }

    // Once, with the block formats of the first document loaded: they replace the
    // placeholder of "Format".
    void fillFormatMenu(const QStringList& names);
    // Gives a document loaded the views and the grid set.
    void applyViewSettings();
    // The context menu as it would open now, without showing it.
    QMenu* buildContextMenu();
    // Opens the context menu at `at` in the editor's view, with the states of the caret.
    void onContextMenu(const QPoint& at);

private:
    QMenu* addTopMenu(const QString& key, const QString& caption);
    QAction* addMenuItem(QMenu* menu, const QString& key, const QString& caption,
                         Decmd command = Decmd(0));
    void buildEditMenu();
    void buildViewAndFormatMenus();
    void buildTableMenu();
    void build2DMenu();
    void updateMenuStates(QMenu* menu);
    void onMenuItem(QAction* item);
    void EditSub(int index);
    void EditView(int index);
    void FormatSub(int index);
    void TableSub(int index);
    void D2DSub(int index);

    HtmlEditor& m_editor;
    QMenuBar* m_menuBar = nullptr;
    QHash<QString, QMenu*> m_menus;
    QHash<QString, QAction*> m_items;
    QStringList m_blockFormats;
    bool m_formatsFilled = false;
    bool m_snapToGrid = false;
    bool m_showBorders = false;
    bool m_showDetails = false;
};

} // namespace keo

#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class QAction;
class QComboBox;
class QToolBar;

namespace keo {

class HtmlEditor;

// The HTML editor's two toolbars and its font and size lists: the small toolbar with
// "Editeur seul", the formatting buttons, and the lists, each showing the state of its command
// where the caret is and running it when clicked.
class HtmlEditorToolbars : public QObject
{
    Q_OBJECT

public:
    // Builds them as children of the editor, disabled until a document is loaded.
    explicit HtmlEditorToolbars(HtmlEditor& editor);

    QToolBar* utility() const { return m_utility; }
    QToolBar* buttons() const { return m_buttons; }
    QComboBox* fontCombo() const { return m_fontCombo; }
    QComboBox* fontSizeCombo() const { return m_fontSizeCombo; }
    // A button by its key; null for none.
    QAction* button(const QString& key) const { return m_actions.value(key); }

    // Shows the states of the commands as the editor last had them.
    void showStates();

Q_SIGNALS:
    // "Editeur seul": the document tree is shown exactly when `PaneVisible`.
    void DisplayDocsStructure(bool PaneVisible);

private:
    void buildToolbars();
    void buildFontLists();
    void showFontLists();
    void onButton(const QString& key);
    void chooseColor();
    void onFontChosen(int index);
    void onSizeChosen(int index);

    HtmlEditor& m_editor;
    QToolBar* m_utility = nullptr;
    QToolBar* m_buttons = nullptr;
    QComboBox* m_fontCombo = nullptr;
    QComboBox* m_fontSizeCombo = nullptr;
    QHash<QString, QAction*> m_actions;
};

} // namespace keo

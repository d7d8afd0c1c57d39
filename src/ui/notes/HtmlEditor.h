#pragma once

#include "HtmlEditorCommands.h"
#include "platform/web/EditorDom.h"
#include "platform/web/EditorPage.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QMenuBar;
class QStatusBar;
class QToolBar;
class QWebEngineView;

namespace keo {

class Dialogs;
struct InsertTableParam;

// The choosers the editor opens; tests put their own.
struct HtmlEditorPickers
{
    std::function<std::optional<QColor>(QWidget* parent, const QColor& initial)> color;
    std::function<std::optional<QFont>(QWidget* parent)> font;
    // The file a document is saved as; empty when the person cancels.
    std::function<QString(QWidget* parent)> savePath;
    std::function<std::optional<InsertTableParam>(QWidget* parent)> table;
};

// The editor of one fragment: a web view of the fragment file in editing mode, with its menu
// bar, formatting toolbar, font and size lists and status bar.
//
// The edited document answers through KEO's editing script, so saving is not immediate:
// SaveDoc starts a save that DocSaved ends. A load asked while a save is under way waits for
// it, so a host may save a fragment and load the next one at once; a host that goes away
// waits for DocSaved (hasPendingSave) first.
class HtmlEditor : public QWidget
{
    Q_OBJECT

public:
    explicit HtmlEditor(Dialogs& dialogs, QWidget* parent = nullptr);
    ~HtmlEditor() override;

    // The path of the document loaded (set by DocLoadURL, even when the load fails).
    QString DocURL() const { return m_docUrl; }
    void setDocURL(const QString& path) { m_docUrl = path; }
    // Whether the document changed since it was loaded or saved.
    bool DocIsDirty() const { return m_dirty; }
    // The edited document, for scripts run in KEO's world.
    EditorDom DocDOM() const;

    // Sets DocURL and loads the file; a file that cannot be loaded gives
    // "Fragment impossible à charger !". DocumentComplete tells when the document is editable.
    void DocLoadURL(const QString& path);
    // Starts writing the document's HTML element to `pathIn`, which must be the file loaded:
    // the editor never writes over a file it did not load (false, nothing written). DocSaved
    // tells the end; a failure shows its message and leaves the former file as it was.
    bool SaveDoc(const QString& pathIn);
    // Saves as the person chooses (`promptUser`), or to the file loaded; false when there is
    // no file to save to. DocSaved tells the end; the selection is collapsed afterwards.
    bool SaveDocument(bool promptUser);
    // 0 when the document did not change; otherwise asks whether to save it: 2 cancelled,
    // 7 not saved, 1 the save started (DocSaved tells its end), 2 when there is nowhere to
    // save it.
    int SaveChanges();
    bool hasPendingSave() const { return m_pendingSaves > 0; }

    // The state of a command as the last report of the document gave it.
    DecmdState QueryStatus(Decmd command) const;
    // Runs a command on the document (only once a document has loaded).
    void ExecCommand(Decmd command, const QVariant& value = QVariant());
    // Asks the document for the commands' states now; `done` runs once they are shown.
    void RefreshDisplay(std::function<void()> done = {});

    // Whether a document has completed loading since the editor was created.
    bool documentLoaded() const { return m_documentLoaded; }
    void setPickers(const HtmlEditorPickers& pickers) { m_pickers = pickers; }

    // The parts of the editor, by the names of their keys.
    QAction* button(const QString& key) const;
    QComboBox* fontCombo() const { return m_fontCombo; }
    QComboBox* fontSizeCombo() const { return m_fontSizeCombo; }
    QMenuBar* menuBar() const { return m_menuBar; }
    QMenu* menu(const QString& key) const;
    QLabel* statusPanel() const { return m_statusPanel; }
    QWebEngineView* view() const { return m_view; }
    // The context menu as it would open now, without showing it.
    QMenu* buildContextMenu();

Q_SIGNALS:
    // A document finished loading and is editable.
    void DocumentComplete();
    // "Editeur seul": the host shows the document tree exactly when `PaneVisible`.
    void DisplayDocsStructure(bool PaneVisible);
    // The end of a save.
    void DocSaved(const QString& path, bool ok);
    // The commands' states were updated from the document.
    void DisplayChanged();
    // The document's body asks whether a paste, a drag or a drop goes ahead; a receiver sets
    // `*cancel` to true to refuse it. Before a paste comes before the paste itself.
    void BodyBeforePaste(bool* cancel);
    void BodyPaste(bool* cancel);
    void BodyDragStart(bool* cancel);
    void BodyDrop(bool* cancel);

private:
    // Construction of the bars and menus (HtmlEditorBars.cpp, HtmlEditorMenus.cpp).
    void buildToolbars();
    void buildFontLists();
    void buildMenuBar();
    QMenu* addTopMenu(const QString& key, const QString& caption);
    void buildEditMenu();
    void buildViewAndFormatMenus();
    void buildTableMenu();
    void build2DMenu();
    QAction* addMenuItem(QMenu* menu, const QString& key, const QString& caption,
                         Decmd command = Decmd(0));
    void fillFormatMenu(const QStringList& names);
    void updateDisplay();
    void updateMenuStates(QMenu* menu);
    void onButton(const QString& key);
    void onFontChosen(int index);
    void onSizeChosen(int index);
    void onMenuItem(QAction* item);
    void EditSub(int index);
    void EditView(int index);
    void FormatSub(int index);
    void TableSub(int index);
    void D2DSub(int index);
    void onContextMenu(const QPoint& at);
    void insertTable();
    void chooseColor();
    void chooseFont();
    void findText();

    // Loading and saving (HtmlEditor.cpp).
    // By value: the path may be the pending load that starting clears.
    void startLoad(QString path);
    void loadFailed();
    void onEditorReady(const QStringList& blockFormats, const QJsonObject& state);
    void onLoadFinished(bool ok);
    void completeLoad();
    bool startSave(const QString& path, bool collapse);
    void finishSave();
    void applyState(const QJsonObject& state);
    // A document is shown that the editor loaded whole: the commands act on it.
    bool hasDocument() const { return !m_loadedPath.isEmpty(); }
    void runScript(const QString& function, const QJsonArray& arguments,
                   std::function<void()> after = {});
    void onBodyEvent(EditorPage::BodyEvent event, bool* allow);

    Dialogs& m_dialogs;
    HtmlEditorPickers m_pickers;
    EditorPage* m_page;
    // False once the editor is being destroyed.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    QWebEngineView* m_view;
    QToolBar* m_utility;
    QToolBar* m_buttons;
    QMenuBar* m_menuBar;
    QComboBox* m_fontCombo;
    QComboBox* m_fontSizeCombo;
    QStatusBar* m_statusBar;
    QLabel* m_statusPanel;
    QHash<QString, QAction*> m_actions;
    QHash<QString, QMenu*> m_menus;

    QString m_docUrl;
    // The file whose document the editor shows, once it has completed loading.
    QString m_loadedPath;
    QString m_loadingPath;
    QString m_pendingLoad;
    bool m_loadFinished = false;
    bool m_editorReady = false;
    QStringList m_readyFormats;
    QJsonObject m_readyState;
    bool m_documentLoaded = false;
    bool m_formatsFilled = false;
    int m_pendingSaves = 0;
    bool m_dirty = false;

    QJsonObject m_commands;
    QString m_fontName;
    int m_fontSize = 0;
    QString m_block;
    QStringList m_blockFormats;
    bool m_snapToGrid = false;
    bool m_showBorders = false;
    bool m_showDetails = false;
};

} // namespace keo

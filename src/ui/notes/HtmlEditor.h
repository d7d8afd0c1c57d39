#pragma once

#include "CommandStates.h"
#include "HtmlEditorCommands.h"
#include "platform/web/EditorDom.h"
#include "platform/web/EditorPage.h"

#include <QColor>
#include <QFont>
#include <QJsonArray>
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
class QWebEngineView;

namespace keo {

class Dialogs;
class EditedDocument;
class HtmlEditorMenus;
class HtmlEditorToolbars;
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
// bar (HtmlEditorMenus), formatting toolbar and font and size lists (HtmlEditorToolbars) and
// status bar.
//
// The edited document (EditedDocument) answers through KEO's editing script, so saving is not
// immediate: SaveDoc starts a save that DocSaved ends. A load asked while a save is under way
// waits for it, so a host may save a fragment and load the next one at once; a host that goes
// away waits for DocSaved (hasPendingSave) first.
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
    bool DocIsDirty() const;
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
    bool hasPendingSave() const;

    // The state of a command as the last report of the document gave it.
    DecmdState QueryStatus(Decmd command) const;
    // Runs a command on the document (only once a document has loaded).
    void ExecCommand(Decmd command, const QVariant& value = QVariant());
    // Asks the document for the commands' states now; `done` runs once they are shown.
    void RefreshDisplay(std::function<void()> done = {});
    // Calls a function of the editing script; the states it answers are shown, then `after`
    // runs.
    void runScript(const QString& function, const QJsonArray& arguments,
                   std::function<void()> after = {});
    // The states of the commands as the document last reported them.
    const CommandStates& states() const { return m_states; }

    // Whether a document has completed loading since the editor was created.
    bool documentLoaded() const;
    // A document is shown that the editor loaded whole: the commands act on it.
    bool hasDocument() const;
    const HtmlEditorPickers& pickers() const { return m_pickers; }
    void setPickers(const HtmlEditorPickers& pickers) { m_pickers = pickers; }

    // The parts of the editor, by the names of their keys.
    QAction* button(const QString& key) const;
    QComboBox* fontCombo() const;
    QComboBox* fontSizeCombo() const;
    QMenuBar* menuBar() const;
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
    void layOut();
    void onDocumentComplete(const QStringList& blockFormats, const QJsonObject& state);
    void applyState(const QJsonObject& state);
    void updateDisplay();
    void insertTable();
    void chooseFont();
    void findText();
    void onBodyEvent(EditorPage::BodyEvent event, bool* allow);

    Dialogs& m_dialogs;
    HtmlEditorPickers m_pickers;
    EditorPage* m_page;
    // False once the editor is being destroyed.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    QWebEngineView* m_view;
    std::unique_ptr<EditedDocument> m_document;
    std::unique_ptr<HtmlEditorToolbars> m_toolbars;
    std::unique_ptr<HtmlEditorMenus> m_menus;
    QStatusBar* m_statusBar = nullptr;
    QLabel* m_statusPanel = nullptr;
    QString m_docUrl;
    CommandStates m_states;
};

} // namespace keo

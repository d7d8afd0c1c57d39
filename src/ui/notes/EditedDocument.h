#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class QVariant;
class QWebEngineLoadingInfo;

namespace keo {

class Dialogs;
class EditorPage;

// The fragment file the HTML editor edits, from its load to its saves. The document answers
// through KEO's editing script, so a load ends when both the engine and the script are done
// with it, and a save when the script has given the HTML. A load asked while saves are under
// way waits for them.
class EditedDocument : public QObject
{
    Q_OBJECT

public:
    EditedDocument(EditorPage& page, Dialogs& dialogs);
    ~EditedDocument() override;

    // The document shown is no longer edited: it is only shown until another replaces it.
    void forget();
    // Loads the file, once the saves under way are done; a file that cannot be loaded gives
    // "Fragment impossible à charger !".
    void load(const QString& path);
    // Starts writing the document's HTML element to `path`; DocSaved tells the end, and a
    // failure shows its message. With `collapse`, the selection is collapsed afterwards.
    bool save(const QString& path, bool collapse);
    // Saves to `path` only when it names the file loaded: false, and nothing written,
    // otherwise.
    bool saveOver(const QString& path);

    // A document is shown that was loaded whole: the commands act on it.
    bool hasDocument() const { return !m_loadedPath.isEmpty(); }
    // The file of the document shown, absolute; empty without one.
    QString loadedPath() const { return m_loadedPath; }
    // Whether a document has completed loading since the editor was created.
    bool loadedOnce() const { return m_loadedOnce; }
    // Whether the document changed since it was loaded or saved.
    bool isDirty() const { return m_dirty; }
    void markDirty() { m_dirty = true; }
    bool hasPendingSave() const { return m_pendingSaves > 0; }

Q_SIGNALS:
    // A load ended: the document is editable. The block formats the script offers, and the
    // first state it reported.
    void DocumentComplete(const QStringList& blockFormats, const QJsonObject& state);
    void DocSaved(const QString& path, bool ok);

private:
    // By value: the path may be the pending load that starting clears.
    void startLoad(QString path);
    void loadFailed();
    void onLoadingChanged(const QWebEngineLoadingInfo& info);
    void onEditorReady(const QStringList& blockFormats, const QJsonObject& state);
    void onLoadFinished(bool ok);
    void completeLoad();
    void onHtml(const QString& path, bool collapse, const QVariant& html);
    void finishSave();

    EditorPage& m_page;
    Dialogs& m_dialogs;
    // False once the document is being destroyed: the engine may answer after.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

    QString m_loadedPath;
    QString m_loadingPath;
    QString m_pendingLoad;
    bool m_loadFinished = false;
    bool m_editorReady = false;
    QStringList m_readyFormats;
    QJsonObject m_readyState;
    bool m_loadedOnce = false;
    int m_pendingSaves = 0;
    bool m_dirty = false;
};

} // namespace keo

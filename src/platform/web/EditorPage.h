#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <functional>

class QWebChannel;
class QWebEngineProfile;

namespace keo {

class DocumentBridge;

// The page of KEO's HTML editor: one fragment file, editable, its own scripts never run.
// KEO's editing script (html-editor.js after its parts in html-editor/, in KEO's script world)
// reports the commands' states through the web channel and runs the commands; the paste, drag
// and drop of the document wait for KEO's answer (bodyEvent).
class EditorPage : public QWebEnginePage
{
    Q_OBJECT

public:
    static constexpr quint32 kScriptWorld = QWebEngineScript::ApplicationWorld;

    enum class BodyEvent { Paste, DragStart, Drop };

    explicit EditorPage(QObject* parent = nullptr);

    // Loads a file for editing, as HTML whatever its name: the editing script reads again as
    // HTML a file the engine took for text (a fragment beginning with its META line, or one
    // in UTF-16). False when the file cannot be read or is no text; otherwise the load ends
    // with editorReady or a failed load.
    bool loadFile(const QString& path);

    // Runs an expression in KEO's script world of the document; `done` gets its value,
    // unless the page is gone by then.
    void run(const QString& expression, std::function<void(const QVariant&)> done = {});
    // Calls a function of the editing script (keoEditor) with these arguments; `done` gets
    // its value, as run gives it.
    void call(const QString& function, const QJsonArray& arguments,
              std::function<void(const QVariant&)> done = {});

Q_SIGNALS:
    // The document is editable; the block formats the editing script offers, its first state.
    void editorReady(const QStringList& blockFormats, const QJsonObject& state);
    void stateReported(const QJsonObject& state);
    // The first change since the load or the last save.
    void dirtied();
    // The document asks whether its paste, drag or drop goes ahead; a receiver sets `*allow`
    // to false to refuse it. Delivered at once: the document waits for the answer.
    void bodyEvent(keo::EditorPage::BodyEvent event, bool* allow);

protected:
    bool javaScriptPrompt(const QUrl& securityOrigin, const QString& msg,
                          const QString& defaultValue, QString* result) override;
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                  int lineNumber, const QString& sourceID) override;

private:
    void onReport(const QJsonObject& report);

    QWebChannel* m_channel;
    DocumentBridge* m_bridge;
    // Only KEO's own script knows it: nothing else in the page may answer for it.
    QString m_token;
};

// The profile of the editor's pages: in memory, no script of the documents, the offline rule
// of KEO's web views.
QWebEngineProfile* EditorProfile();

} // namespace keo

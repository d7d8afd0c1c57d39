/*
 * Builds the editor's own profile, with page scripts off, and pages that load a file and drive it
 * through KEO's editing script. Each EditorPage makes a random token and a web channel that
 * exposes a DocumentBridge in the page's script world. The editing script is joined from resource
 * files with the token put in, and it reports through that bridge; onReport turns each report into
 * a signal. run and call send expressions into the same world. The script asks about paste, drag
 * start and drop through a JavaScript prompt that carries the token, and javaScriptPrompt answers
 * with the verdict of the bodyEvent signal.
 */
#include "EditorPage.h"

#include "DocumentBridge.h"
#include "KeoScript.h"
#include "RequestRules.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUuid>
#include <QWebChannel>
#include <QWebEngineProfile>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

// Q_INIT_RESOURCE must be called outside any namespace, hence this function before keo.
static void initEditorResources()
{
    Q_INIT_RESOURCE(web_editor);
}

namespace keo {
namespace {

// The editing script's files, in the order they run: the parts declare, the last starts them.
const char* const kEditingScriptFiles[] = {
    "html-editor/bridge.js", "html-editor/states.js",       "html-editor/positioning.js",
    "html-editor/tables.js", "html-editor/views.js",        "html-editor/commands.js",
    "html-editor/events.js", "html-editor/read-as-html.js", "html-editor.js"};

// The parts joined in one scope of their own: they share it, and leave in KEO's world only
// what they set on the window.
QString editingScriptText(const QString& token)
{
    QString text = QStringLiteral("(function () {\n\"use strict\";\n");
    for (const char* file : kEditingScriptFiles)
        text += resourceText(QStringLiteral(":/keo/web/") + QLatin1String(file)) + u'\n';
    text += QStringLiteral("})();\n");
    // Every occurrence of the placeholder, in any of the files, becomes the page's token.
    return text.replace(QStringLiteral("%KEO_EDITOR_TOKEN%"), token);
}

QWebEngineScript editingScript(const QString& token)
{
    return keoScript(QStringLiteral("keo-html-editor"), withWebChannel(editingScriptText(token)),
                     EditorPage::kScriptWorld, QWebEngineScript::DocumentCreation, false);
}

QStringList stringsOf(const QJsonValue& value)
{
    QStringList strings;
    // A value that is not an array gives an empty list; an item that is not a string gives an
    // empty string.
    for (const QJsonValue& item : value.toArray())
        strings.append(item.toString());
    return strings;
}

} // namespace

QWebEngineProfile* EditorProfile()
{
    static QWebEngineProfile* profile = nullptr;
    if (profile)
        return profile;
    initEditorResources();
    profile = new QWebEngineProfile(QCoreApplication::instance());
    profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile->setUrlRequestInterceptor(new RequestRules(profile));
    QWebEngineSettings* settings = profile->settings();
    // The setting covers the page's own scripts in the main world; the editing script runs in
    // kScriptWorld.
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    return profile;
}

EditorPage::EditorPage(QObject* parent)
    : QWebEnginePage(EditorProfile(), parent), m_channel(new QWebChannel(this)),
      m_bridge(new DocumentBridge(this)),
      m_token(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    m_channel->registerObject(QStringLiteral("bridge"), m_bridge);
    // The channel lives only in kScriptWorld, so the page's own scripts cannot reach the bridge.
    setWebChannel(m_channel, kScriptWorld);
    scripts().insert(editingScript(m_token));
    connect(m_bridge, &DocumentBridge::reported, this, &EditorPage::onReport);
}

bool EditorPage::loadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // A file with NUL bytes in its first kilobyte is no text, unless it is in UTF-16.
    const QByteArray head = file.peek(1024);
    // An unreadable or binary file returns false, and nothing is loaded.
    if (head.contains('\0') && !head.startsWith("\xFF\xFE") && !head.startsWith("\xFE\xFF"))
        return false;
    // The absolute path makes the file URL independent of the working directory.
    load(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    // True means the load has begun, not that it has finished.
    return true;
}

void EditorPage::run(const QString& expression, std::function<void(const QVariant&)> done)
{
    if (!done) {
        runJavaScript(expression, kScriptWorld);
        return;
    }
    runJavaScript(expression, kScriptWorld, std::move(done));
}

void EditorPage::call(const QString& function, const QJsonArray& arguments,
                      std::function<void(const QVariant&)> done)
{
    // The arguments are written as a JSON array and its brackets removed: ["a",2] passed as
    // function f gives keoEditor.f("a",2).
    const QByteArray list = QJsonDocument(arguments).toJson(QJsonDocument::Compact);
    run(QStringLiteral("keoEditor.") + function + u'(' +
            QString::fromUtf8(list.mid(1, list.size() - 2)) + u')',
        std::move(done));
}

bool EditorPage::javaScriptPrompt(const QUrl& securityOrigin, const QString& msg,
                                  const QString& defaultValue, QString* result)
{
    Q_UNUSED(securityOrigin);
    *result = QStringLiteral("0");
    // A prompt without the page's token is refused, as a cancelled prompt would be.
    if (msg != m_token)
        return false;
    BodyEvent event;
    if (defaultValue == QLatin1String("paste"))
        event = BodyEvent::Paste;
    else if (defaultValue == QLatin1String("dragstart"))
        event = BodyEvent::DragStart;
    else if (defaultValue == QLatin1String("drop"))
        event = BodyEvent::Drop;
    else
        return true;
    bool allow = true;
    // The event is allowed unless a receiver sets allow to false during the emit.
    Q_EMIT bodyEvent(event, &allow);
    *result = allow ? QStringLiteral("1") : QStringLiteral("0");
    return true;
}

bool EditorPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    Q_UNUSED(url);
    // The edited document stays: a link or a form of it leads nowhere.
    if (isMainFrame && (type == NavigationTypeLinkClicked || type == NavigationTypeFormSubmitted ||
                        type == NavigationTypeBackForward))
        return false;
    // Every other navigation goes ahead, for example a load asked by KEO or a subframe's.
    return true;
}

// The page's console messages are dropped.
void EditorPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                          const QString&)
{
}

void EditorPage::onReport(const QJsonObject& report)
{
    // A report of any other kind is ignored.
    const QString kind = report.value(QLatin1String("kind")).toString();
    if (kind == QLatin1String("ready"))
        Q_EMIT editorReady(stringsOf(report.value(QLatin1String("blockFormats"))),
                           report.value(QLatin1String("state")).toObject());
    else if (kind == QLatin1String("state"))
        Q_EMIT stateReported(report);
    else if (kind == QLatin1String("dirty"))
        Q_EMIT dirtied();
}

} // namespace keo

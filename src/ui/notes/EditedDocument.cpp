/*
 * Keeps one editor page in step with the fragment file it shows: loads a file, tracks unsaved
 * edits and writes the editor's HTML back to disk. A load completes only once both the engine's
 * load of that path has succeeded and the editor script has reported ready on it, in either order;
 * DocumentComplete then carries the formats and state the editor gave. Saves are asynchronous
 * script calls counted in m_pendingSaves, and a load asked for while any runs waits in
 * m_pendingLoad until the last one ends. m_alive is shared with the script callbacks so they do
 * nothing once the document is destroyed.
 */
#include "EditedDocument.h"

#include "core/base/Dialogs.h"
#include "core/base/KeoError.h"
#include "core/notes/FragmentText.h"
#include "core/notes/NotesFiles.h"
#include "platform/web/EditorPage.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QVariant>
#include <QWebEngineLoadingInfo>
#include <sys/stat.h>

namespace keo {
namespace {

const QString kLoadFailed = QStringLiteral("Fragment impossible à charger !");
const QString kUnexpected = QStringLiteral("Unexpected error");

// The reason a failed save gives, by the error number of the failure.
QString saveFailureReason(int number)
{
    switch (number) {
    case ErrorNumber::InvalidArgument:
        return QStringLiteral("Invalid argument");
    case ErrorNumber::PathNotFound:
    case ErrorNumber::FileNotFound:
        return QStringLiteral("Path not found");
    case ErrorNumber::DiskFull:
        return QStringLiteral("Disk is full");
    case ErrorNumber::PermissionDenied:
        return QStringLiteral("Access denied");
    default:
        return QStringLiteral("Unknown error");
    }
}

// Writes the HTML the script gave; the reason of a failure, empty when written.
QString writeFragment(const QString& path, const QVariant& html)
{
    // A result that is not a string, or is empty, is refused before the file is opened, so the
    // fragment on disk keeps its old content.
    if (html.typeId() != QMetaType::QString || html.toString().isEmpty())
        return kUnexpected;
    try {
        notesfiles::writeBytes(path, FragmentFileBytes(html.toString()));
    } catch (const KeoError& error) {
        return saveFailureReason(error.number());
    }
    return QString();
}

QString absolutePath(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// Only a regular file of a size the notes read is given to the engine.
bool loadableFile(const QString& path)
{
    struct stat info = {};
    // lstat does not follow links, so a symbolic link fails S_ISREG even when it points at a
    // regular file; a missing file fails here too.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    return S_ISREG(info.st_mode) && info.st_size <= notesfiles::kMaxNoteFileSize;
}

} // namespace

EditedDocument::EditedDocument(EditorPage& page, Dialogs& dialogs)
    : m_page(page), m_dialogs(dialogs)
{
    connect(&m_page, &EditorPage::editorReady, this, &EditedDocument::onEditorReady);
    connect(&m_page, &EditorPage::dirtied, this, &EditedDocument::markDirty);
    connect(&m_page, &QWebEnginePage::loadingChanged, this, &EditedDocument::onLoadingChanged);
}

EditedDocument::~EditedDocument()
{
    // The engine answers the scripts still running when its page goes, after this document
    // is gone: their callbacks must not even look at it.
    *m_alive = false;
}

void EditedDocument::forget()
{
    m_loadedPath.clear();
    m_dirty = false;
}

void EditedDocument::load(const QString& path)
{
    // While a save runs, the path is only remembered, replacing any earlier waiting one;
    // finishSave starts it.
    if (m_pendingSaves > 0) {
        m_pendingLoad = path;
        return;
    }
    startLoad(path);
}

void EditedDocument::startLoad(QString path)
{
    m_pendingLoad.clear();
    // Paths are compared in clean absolute form throughout: "notes/../a.html" and "a.html" in the
    // working directory match the same engine URL.
    m_loadingPath = absolutePath(path);
    m_loadFinished = false;
    // Both flags go back to false, so a load-finished or editor-ready signal from an earlier load
    // cannot complete this one.
    m_editorReady = false;
    if (path.isEmpty() || !loadableFile(m_loadingPath) || !m_page.loadFile(m_loadingPath))
        loadFailed();
}

void EditedDocument::loadFailed()
{
    // With m_loadingPath empty, onLoadingChanged and onEditorReady ignore anything still arriving
    // for the failed path; m_loadedPath, and so saveOver's target, stays as it was.
    m_loadingPath.clear();
    m_dialogs.message({QString(), kLoadFailed, DialogIcon::Critical});
}

void EditedDocument::onLoadingChanged(const QWebEngineLoadingInfo& info)
{
    if (m_loadingPath.isEmpty() || !info.url().isLocalFile() ||
        absolutePath(info.url().toLocalFile()) != m_loadingPath)
        return;
    if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus)
        onLoadFinished(true);
    else if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus ||
             info.status() == QWebEngineLoadingInfo::LoadStoppedStatus)
        // A file the engine would rather download stops its load.
        onLoadFinished(false);
}

void EditedDocument::onLoadFinished(bool ok)
{
    if (!ok) {
        loadFailed();
        return;
    }
    m_loadFinished = true;
    if (m_editorReady)
        completeLoad();
}

void EditedDocument::onEditorReady(const QStringList& blockFormats, const QJsonObject& state)
{
    // The ready report carries no path, so the page's current URL stands for the file it concerns.
    if (m_loadingPath.isEmpty() || absolutePath(m_page.url().toLocalFile()) != m_loadingPath)
        return;
    m_editorReady = true;
    m_readyFormats = blockFormats;
    m_readyState = state;
    if (m_loadFinished)
        completeLoad();
}

void EditedDocument::completeLoad()
{
    m_loadedPath = m_loadingPath;
    m_loadingPath.clear();
    m_dirty = false;
    m_loadedOnce = true;
    Q_EMIT DocumentComplete(m_readyFormats, m_readyState);
}

bool EditedDocument::saveOver(const QString& path)
{
    // Only the file of the last completed load is saved over; any other path returns false and
    // nothing is written.
    if (m_loadedPath.isEmpty() || path.isEmpty() || absolutePath(path) != m_loadedPath)
        return false;
    return save(m_loadedPath, false);
}

bool EditedDocument::save(const QString& path, bool collapse)
{
    ++m_pendingSaves;
    // Two guards: the shared alive flag, cleared in the destructor, is tested first without
    // touching this, then the QPointer, which is null once the object is deleted.
    QPointer<EditedDocument> self(this);
    m_page.run(QStringLiteral("keoEditor.html()"),
               [self, alive = m_alive, path = absolutePath(path), collapse](const QVariant& html) {
                   if (*alive && self)
                       self->onHtml(path, collapse, html);
               });
    // True only means the save has started; its outcome comes later through DocSaved.
    return true;
}

void EditedDocument::onHtml(const QString& path, bool collapse, const QVariant& html)
{
    const QString failure = writeFragment(path, html);
    if (failure.isEmpty()) {
        m_dirty = false;
        m_page.call(QStringLiteral("saved"), {});
    } else {
        m_dialogs.message(
            {QString(), QStringLiteral("Error occurred while saving document: ") + failure + u'.',
             DialogIcon::Critical, DialogButtons::Ok, DialogAnswer::Ok, true});
    }
    if (collapse)
        m_page.call(QStringLiteral("collapse"), {});
    // DocSaved reports the absolute path, whether or not the write succeeded.
    Q_EMIT DocSaved(path, failure.isEmpty());
    finishSave();
}

void EditedDocument::finishSave()
{
    // Only the last running save goes on to start a waiting load.
    if (--m_pendingSaves > 0 || m_pendingLoad.isEmpty())
        return;
    // Out of the engine's answer, which a load started from inside would never follow.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Tested again when the queued call runs, since another save may have started in
            // between; that save's own finishSave then starts the load.
            if (m_pendingSaves == 0 && !m_pendingLoad.isEmpty())
                startLoad(m_pendingLoad);
        },
        Qt::QueuedConnection);
}

} // namespace keo

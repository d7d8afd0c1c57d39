/*
 * Builds and reads the temporary folder of one page save. PageSnapshotBuilder makes a folder named
 * with the program's process id, hands out the paths the engine and a partial copy write to, and
 * finish packs them into a PageSnapshot that shares the folder, so the folder stays as long as any
 * holder does. fileFor walks a frame path down through the saved documents, each of which names
 * its frames' files. removeLeftovers deletes the folders whose program no longer runs, reading the
 * pid back from the name.
 */
#include "PageSnapshot.h"

#include "core/capture/SavedPageText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <csignal>

namespace keo {

namespace {

const QString kPageName = QStringLiteral("page.htm");
const QString kResourcesName = QStringLiteral("page_files");
const QString kPartialPageName = QStringLiteral("page-partielle.htm");
// A save's folder names its program, so that the next start knows whose it was.
const QString kFolderPrefix = QStringLiteral("keo-copie-");

// QTemporaryDir fills the Xs with random characters, so a name reads like "keo-copie-4312-a8Fq2Z";
// split on dashes, the pid is the third part, which is what removeLeftovers reads back.
QString folderTemplate()
{
    return QDir::temp().filePath(kFolderPrefix +
                                 QString::number(QCoreApplication::applicationPid()) +
                                 QStringLiteral("-XXXXXX"));
}

// Signal 0 only checks that the process exists: success, or EPERM (it exists but may not be
// signalled), both count as running; any other error counts as gone.
bool isRunning(qint64 pid)
{
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

} // namespace

QString PageSnapshot::fileFor(const QString& framePath) const
{
    if (!ok)
        return QString();
    QString file = mainFile;
    if (framePath.isEmpty())
        return file;
    // Each step is an index into the frame sources of the current file: "1/0" takes the second
    // source of the main file, then the first source of that frame's file. A non-number, a missing
    // index or an absolute address ends the walk with an empty result.
    for (const QString& step : framePath.split(u'/')) {
        bool number = false;
        const int index = step.toInt(&number);
        const QString src = FrameAndIframeSources(readSaved(file)).value(index);
        if (!number || src.isEmpty() || src.contains(QLatin1String("://")))
            return QString();
        // A source is relative to the file that names it; cleanPath resolves "..", so the folder
        // check below sees the real path.
        file = QDir::cleanPath(QFileInfo(file).dir().filePath(src));
        // Only what the save wrote.
        if (!file.startsWith(folder->path() + u'/') || !QFileInfo::exists(file))
            return QString();
    }
    return file;
}

QString PageSnapshot::readSaved(const QString& file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return QString();
    return DecodeSavedPage(in.readAll());
}

QString PageSnapshot::savedFrom(const QString& text)
{
    // The mark stands at the head of the file.
    const QString address = SavedFromAddress(text.left(4096).toUtf8());
    // Frames are marked with this instead of their address.
    return address == QLatin1String("about:internet") ? QString() : address;
}

int PageSnapshot::removeLeftovers(const QString& tempFolder)
{
    int removed = 0;
    const QFileInfoList folders =
        QDir(tempFolder)
            .entryInfoList({kFolderPrefix + u'*'},
                           QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo& folder : folders) {
        bool number = false;
        // Folders of this run are skipped, as are those whose owner still runs; a name with no
        // number in that place is left alone.
        const qint64 pid = folder.fileName().section(u'-', 2, 2).toLongLong(&number);
        if (!number || pid <= 0 || pid == QCoreApplication::applicationPid() || isRunning(pid))
            continue;
        if (QDir(folder.filePath()).removeRecursively())
            ++removed;
    }
    return removed;
}

PageSnapshotBuilder::PageSnapshotBuilder(QString pageUrl)
    : m_folder(std::make_shared<QTemporaryDir>(folderTemplate())), m_pageUrl(std::move(pageUrl))
{
}

bool PageSnapshotBuilder::valid() const
{
    return m_folder->isValid();
}

QString PageSnapshotBuilder::target() const
{
    return m_folder->filePath(kPageName);
}

QString PageSnapshotBuilder::partialTarget() const
{
    return m_folder->filePath(kPartialPageName);
}

QString PageSnapshotBuilder::resourcesFolder() const
{
    return m_folder->filePath(kResourcesName);
}

std::shared_ptr<const PageSnapshot> PageSnapshotBuilder::finish(bool completed)
{
    auto snapshot = std::make_shared<PageSnapshot>();
    snapshot->folder = m_folder;
    snapshot->pageUrl = m_pageUrl;
    // Once the engine's saving was given up, the snapshot points at the partial copy, not at the
    // engine's own file.
    snapshot->mainFile = m_givenUpAfterMs > 0 ? partialTarget() : target();
    snapshot->resourcesFolder = resourcesFolder();
    snapshot->style = m_style;
    snapshot->givenUpAfterMs = m_givenUpAfterMs;
    // Both the caller's word and the file on disk are needed: a given-up save whose partial copy
    // could not be written is not ok.
    snapshot->ok = completed && QFile::exists(snapshot->mainFile);
    return snapshot;
}

} // namespace keo

#include "PageSnapshot.h"

#include "core/capture/SavedPageText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace keo {

namespace {
const QString kPageName = QStringLiteral("page.htm");
const QString kResourcesName = QStringLiteral("page_files");
} // namespace

QString PageSnapshot::fileFor(const QString& framePath) const
{
    if (!ok)
        return QString();
    QString file = mainFile;
    if (framePath.isEmpty())
        return file;
    for (const QString& step : framePath.split(u'/')) {
        bool number = false;
        const int index = step.toInt(&number);
        const QString src = FrameAndIframeSources(readSaved(file)).value(index);
        if (!number || src.isEmpty() || src.contains(QLatin1String("://")))
            return QString();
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

PageSnapshotBuilder::PageSnapshotBuilder(QString pageUrl)
    : m_folder(std::make_shared<QTemporaryDir>()), m_pageUrl(std::move(pageUrl))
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

std::shared_ptr<const PageSnapshot> PageSnapshotBuilder::finish(bool completed)
{
    auto snapshot = std::make_shared<PageSnapshot>();
    snapshot->folder = m_folder;
    snapshot->pageUrl = m_pageUrl;
    snapshot->mainFile = target();
    snapshot->resourcesFolder = m_folder->filePath(kResourcesName);
    snapshot->style = m_style;
    snapshot->ok = completed && QFile::exists(snapshot->mainFile);
    return snapshot;
}

} // namespace keo

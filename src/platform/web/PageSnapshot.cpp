#include "PageSnapshot.h"

#include "core/capture/SavedPageText.h"

#include <QDir>
#include <QFile>

namespace keo {

namespace {
const QString kPageName = QStringLiteral("page.htm");
const QString kResourcesName = QStringLiteral("page_files");
} // namespace

QString PageSnapshot::fileFor(const QString& address, bool top) const
{
    if (!ok)
        return QString();
    if (top)
        return mainFile;
    return frameFiles.value(address);
}

QString PageSnapshot::readSaved(const QString& file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return QString();
    return DecodePageEnregistree(in.readAll());
}

PageSnapshotBuilder::PageSnapshotBuilder() : m_folder(std::make_shared<QTemporaryDir>()) {}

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
    snapshot->mainFile = target();
    snapshot->resourcesFolder = m_folder->filePath(kResourcesName);
    snapshot->ok = completed && QFile::exists(snapshot->mainFile);
    if (!snapshot->ok)
        return snapshot;
    const QDir resources(snapshot->resourcesFolder);
    const QStringList pages = resources.entryList(
        {QStringLiteral("*.htm"), QStringLiteral("*.html")}, QDir::Files, QDir::Name);
    for (const QString& name : pages) {
        QFile file(resources.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString address = AdresseEnregistree(file.read(4096));
        if (!address.isEmpty() && !snapshot->frameFiles.contains(address))
            snapshot->frameFiles.insert(address, resources.filePath(name));
    }
    return snapshot;
}

} // namespace keo

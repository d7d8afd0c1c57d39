#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>

namespace keo::test {

// Every entry under a folder, hidden ones included, with the bytes of each file (folders map
// to "<dossier>"): two snapshots are equal when nothing was written, renamed or left behind.
inline QMap<QString, QByteArray> snapshotFolder(const QString& root)
{
    QMap<QString, QByteArray> entries;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    const QDir base(root);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        entries.insert(base.relativeFilePath(path), it.fileInfo().isDir() ? QByteArray("<dossier>")
                                                    : file.open(QIODevice::ReadOnly)
                                                        ? file.readAll()
                                                        : QByteArray("<illisible>"));
    }
    return entries;
}

} // namespace keo::test

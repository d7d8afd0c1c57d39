/*
 * Backs a throw-away program folder with a QTemporaryDir, which is removed along with the object.
 * Every path a test gives is resolved against that folder through file(), so the folder's writes,
 * reads and existence checks stay inside it. The free helpers copy a tree into it and turn LF text
 * into the CR LF bytes the program writes.
 */
#include "TempProgramFolder.h"

#include "core/base/Windows1252.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace keo::test {

TempProgramFolder::TempProgramFolder(Content content)
{
    // With WithDeliveredFiles, the data folder named at build time by KEO_SOURCE_DATA_DIR is
    // copied in; Empty leaves the temporary folder as it was created.
    if (content == WithDeliveredFiles)
        copyTree(QStringLiteral(KEO_SOURCE_DATA_DIR), m_dir.path());
}

void TempProgramFolder::write(const QString& relative, const QByteArray& bytes) const
{
    const QString target = file(relative);
    // The missing parent folders are made first, so a nested relative path can be written into an
    // empty folder; a file that cannot be opened is skipped without a report.
    QDir().mkpath(QFileInfo(target).path());
    QFile f(target);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

QByteArray TempProgramFolder::read(const QString& relative) const
{
    QFile f(file(relative));
    // A missing or unreadable file reads as an empty array, the same as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool TempProgramFolder::exists(const QString& relative) const
{
    return QFileInfo::exists(file(relative));
}

void copyTree(const QString& from, const QString& to)
{
    QDir source(from);
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    QDir().mkpath(to);
    while (it.hasNext()) {
        const QString path = it.next();
        // Each entry keeps its path relative to the source root, so the same tree shape is rebuilt
        // under the target.
        const QString target = to + u'/' + source.relativeFilePath(path);
        if (it.fileInfo().isDir())
            QDir().mkpath(target);
        else
            QFile::copy(path, target);
    }
}

QByteArray crlf(const QByteArray& lfText)
{
    QByteArray out = lfText;
    // Turning CR LF back into LF first keeps text that already has CR LF from getting a doubled
    // CR: "a\r\nb" stays "a\r\nb" and does not become "a\r\r\nb".
    out.replace("\r\n", "\n");
    out.replace("\n", "\r\n");
    return out;
}

QByteArray ansi(const QString& text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\n', QStringLiteral("\r\n"));
    return encodeWindows1252(t);
}

} // namespace keo::test

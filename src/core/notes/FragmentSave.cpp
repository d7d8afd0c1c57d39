/*
 * Saves the fragment open in the editor. FragmentPath turns the editor's address into an existing
 * file path. SaveFragIfDirty keeps a .org copy of that file on the first dirty save, before the
 * editor's save callback writes over it. It then writes the comment, with CRLF line ends, to the
 * .cmt file.
 */
#include "FragmentSave.h"

#include "NotesFiles.h"
#include "core/base/ErrorHandler.h"
#include "core/base/TextFile.h"
#include "core/base/Windows1252.h"

#include <QFileInfo>
#include <QUrl>

namespace keo {
namespace fragmentsave {

QString FragmentPath(const QString& editorAddress)
{
    if (editorAddress.isEmpty())
        return QString();
    const QString path = editorAddress.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive)
                             ? QUrl(editorAddress).toLocalFile()
                             : editorAddress;
    // An address that does not name an existing file gives empty, and nothing is saved.
    return QFileInfo(path).isFile() ? path : QString();
}

QString ReadComment(const QString& fragmentPath)
{
    const QString commentPath = fragmentPath + QStringLiteral(".cmt");
    if (!QFileInfo(commentPath).isFile())
        return QString();
    return decodeWindows1252(notesfiles::readNoteFile(commentPath));
}

} // namespace fragmentsave

bool SaveFragIfDirty(ErrorHandler& errors, const QString& editorAddress, bool dirty,
                     const std::function<void(const QString& path)>& saveEditor,
                     const QString& comment)
{
    Procedure proc(errors, "Digest", "SaveFragIfDirty", {editorAddress});
    const QString path = fragmentsave::FragmentPath(editorAddress);
    if (path.isEmpty())
        return false;
    const QString original = path + QStringLiteral(".org");
    // Written whole or not at all: a half copy would stand for the original for good.
    if (dirty && !QFileInfo::exists(original) && !QFileInfo(original).isSymLink())
        proc.step(2, [&] { notesfiles::writeBytes(original, notesfiles::readNoteFile(path)); });
    // The save and the comment steps run even when the fragment is not dirty.
    proc.step(3, [&] { saveEditor(path); });
    QString lines = comment;
    // Worked example: "a\r\nb\nc" first becomes "a\nb\nc" and then "a\r\nb\r\nc", so existing
    // CRLFs are not doubled.
    lines.replace(kCrLf, QStringLiteral("\n"));
    lines.replace(u'\n', kCrLf);
    proc.step(4, [&] { textfile::writeWhole(path + QStringLiteral(".cmt"), lines); });
    // True once the file exists, whatever the steps reported.
    return true;
}

} // namespace keo

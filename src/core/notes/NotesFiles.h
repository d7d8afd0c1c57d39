#pragma once

#include <QByteArray>
#include <QString>

// File operations of the notes. Each throws KeoError when it fails, for the step helper of
// the procedure that runs it.
namespace keo::notesfiles {

QByteArray readBytes(const QString& path);

// The largest note file KEO reads: a fragment or its comment.
constexpr qint64 kMaxNoteFileSize = 50LL * 1024 * 1024;
// The bytes of a note file named by the notes: only a regular file (not a link, a folder, a
// device or a pipe) of at most kMaxNoteFileSize is opened; anything else throws KeoError
// with the reason.
QByteArray readNoteFile(const QString& path);
void writeBytes(const QString& path, const QByteArray& bytes);

// Copies a file over whatever file has the target name.
void copyFileReplacing(const QString& from, const QString& to);
// Writes or copies bytes into a file that does not exist yet, in a folder being filled (a new
// group's), without the system copy's wait for the disk after each file.
void writeNewFile(const QString& path, const QByteArray& bytes);
void copyIntoNewFile(const QString& from, const QString& to);

// Copies a folder with everything in it, replacing files of the same names.
void copyFolderReplacing(const QString& from, const QString& to);

void makeFolder(const QString& path);
// Removes a folder with everything in it; symbolic links are removed, never followed.
void removeFolder(const QString& path);
// Removes a file when it exists.
void removeFileIfAny(const QString& path);

// Whether `path` names an entry directly inside `folder` (symbolic links of the folder
// resolved), whatever "..", "." or doubled separators it holds.
bool liesDirectlyIn(const QString& path, const QString& folder);

} // namespace keo::notesfiles

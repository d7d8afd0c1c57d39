#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace keo {

inline const QString kCrLf = QStringLiteral("\r\n");

// KEO's text files: Windows-1252, CR LF line ends, opened and closed around each operation.
// Failures throw KeoError with the number the messages show.
namespace textfile {

// The whole file, decoded. Throws KeoError (53 when it does not exist).
QString read(const QString& path);

// The whole file, or nothing when it cannot be opened; for readers that expect a missing file.
std::optional<QString> tryRead(const QString& path);

// The lines of a text; CR LF, LF and a lone CR all end a line. A line end at the very end
// does not add an empty line.
QStringList splitLines(const QString& text);

// The position just after the first `count` lines of a text (its header, say).
qsizetype afterLines(const QString& text, int count);

// Each line followed by CR LF.
QString joinLines(const QStringList& lines);

// Whether a character has no place inside a line: a control character (C0, DEL and C1, line
// ends and tabs among them), or a Unicode line or paragraph separator.
inline bool breaksLine(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0x2028 || u == 0x2029;
}

// A text fit to be one line, or one field of a line, whoever wrote it (a page's frame name,
// title or address): each run of the characters above becomes one space.
QString oneLine(const QString& text);

// Appends one line and its CR LF: open, append, close. Creates the file when missing.
void appendLine(const QString& path, const QString& line);
void appendLines(const QString& path, const QStringList& lines);

// Replaces the file whole through a temporary file in the same folder and a rename, so
// that a crash never leaves a half-written file.
void writeWhole(const QString& path, const QString& text);

} // namespace textfile
} // namespace keo

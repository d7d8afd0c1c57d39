#include "TextFile.h"

#include "AtomicFile.h"
#include "KeoError.h"
#include "Windows1252.h"

#include <QFile>
#include <algorithm>
#include <cerrno>

namespace keo::textfile {

QString read(const QString& path)
{
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly))
        throw KeoError::fromFile(file, errno);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw KeoError::fromFile(file, errno);
    return decodeWindows1252(bytes);
}

std::optional<QString> tryRead(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return decodeWindows1252(file.readAll());
}

QStringList splitLines(const QString& text)
{
    QStringList lines;
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

QString oneLine(const QString& text)
{
    // Most texts hold none: they are given back as they are, without a copy.
    if (std::none_of(text.begin(), text.end(), breaksLine))
        return text;
    QString line;
    line.reserve(text.size());
    bool inRun = false;
    for (const QChar c : text) {
        if (!breaksLine(c)) {
            line += c;
            inRun = false;
        } else if (!inRun) {
            line += u' ';
            inRun = true;
        }
    }
    return line;
}

qsizetype afterLines(const QString& text, int count)
{
    const qsizetype n = text.size();
    qsizetype pos = 0;
    for (int line = 0; line < count && pos < n; ++line) {
        while (pos < n && text.at(pos) != u'\r' && text.at(pos) != u'\n')
            ++pos;
        if (pos < n && text.at(pos) == u'\r' && pos + 1 < n && text.at(pos + 1) == u'\n')
            ++pos;
        if (pos < n)
            ++pos;
    }
    return pos;
}

QString joinLines(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines) {
        text += line;
        text += kCrLf;
    }
    return text;
}

void appendLine(const QString& path, const QString& line)
{
    appendLines(path, QStringList{line});
}

void appendLines(const QString& path, const QStringList& lines)
{
    QFile file(path);
    errno = 0;
    // Unbuffered, so that a failed write is known at once with its system error.
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append | QIODevice::Unbuffered))
        throw KeoError::fromFile(file, errno);
    QByteArray bytes = encodeWindows1252(joinLines(lines));
    // A file cut short in the middle of a line (a crash, a full disk) keeps that line apart:
    // the new one starts on a line of its own instead of being glued to it.
    const qint64 size = file.size();
    if (size > 0 && file.seek(size - 1)) {
        const QByteArray last = file.read(1);
        if (last != "\n" && last != "\r")
            bytes.prepend("\r\n");
    }
    errno = 0;
    if (file.write(bytes) != bytes.size()) {
        const int error = errno ? errno : EIO;
        // No half line is left behind for the next record to follow.
        file.resize(size);
        throw KeoError::fromErrno(error, path);
    }
    file.close();
    if (file.error() != QFileDevice::NoError)
        throw KeoError::fromFile(file, errno);
}

void writeWhole(const QString& path, const QString& text)
{
    atomicfile::replace(path, encodeWindows1252(text));
}

} // namespace keo::textfile

#include "DownloadName.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace keo {

namespace {

// Past this, what follows the last dot is no extension but part of the name.
constexpr int kMaxExtension = 16;
// The longest name most file systems take is 255 bytes; a number may still be added.
constexpr int kMaxBytes = 240;

const QString kRefused = QStringLiteral("/\\:*?\"<>|");

bool isLineOrControl(QChar c)
{
    const auto category = c.category();
    return category == QChar::Other_Control || category == QChar::Separator_Line ||
           category == QChar::Separator_Paragraph;
}

// Direction marks and overrides, zero-width characters: they change how a name reads, never
// what it says.
bool isInvisible(QChar c)
{
    return c.category() == QChar::Other_Format;
}

// Each run of controls and refused characters becomes one "_", each run of spaces one space.
QString cleaned(const QString& suggested)
{
    QString name;
    name.reserve(suggested.size());
    for (qsizetype i = 0; i < suggested.size(); ++i) {
        const QChar c = suggested.at(i);
        if (c.isHighSurrogate() && i + 1 < suggested.size() &&
            suggested.at(i + 1).isLowSurrogate()) {
            name += c;
            name += suggested.at(++i);
            continue;
        }
        // A half character would not survive the file system's encoding.
        if (isInvisible(c) || c.isSurrogate())
            continue;
        if (isLineOrControl(c) || kRefused.contains(c)) {
            if (!name.endsWith(u'_'))
                name += u'_';
        } else if (c.isSpace()) {
            if (!name.endsWith(u' '))
                name += u' ';
        } else {
            name += c;
        }
    }
    return name;
}

// Windows refuses these before any extension, whatever their case.
bool isDeviceName(const QString& name)
{
    static const QRegularExpression device(
        QStringLiteral("^(con|prn|aux|nul|com[0-9]|lpt[0-9])( *\\..*| *)$"),
        QRegularExpression::CaseInsensitiveOption);
    return device.match(name).hasMatch();
}

struct Parts
{
    QString stem;
    QString extension; // with its dot, or empty
};

Parts split(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot <= 0 || dot == name.size() - 1 || name.size() - dot - 1 > kMaxExtension)
        return {name, QString()};
    for (qsizetype i = dot + 1; i < name.size(); ++i)
        if (!name.at(i).isLetterOrNumber())
            return {name, QString()};
    return {name.left(dot), name.mid(dot)};
}

// Nothing a system drops or that hides the name: dots and spaces at either end.
QString trimmedStem(QString stem)
{
    while (!stem.isEmpty() && (stem.front() == u'.' || stem.front() == u' '))
        stem.remove(0, 1);
    while (!stem.isEmpty() && (stem.back() == u'.' || stem.back() == u' '))
        stem.chop(1);
    return stem;
}

// The stem shortened so that the whole name keeps within the limits, never in the middle of
// a character.
QString fitted(QString stem, const QString& extension)
{
    const auto tooLong = [&] {
        return stem.size() + extension.size() > DownloadName::kMaxLength ||
               (stem + extension).toUtf8().size() > kMaxBytes;
    };
    while (!stem.isEmpty() && tooLong())
        stem.chop(stem.size() >= 2 && stem.back().isLowSurrogate() ? 2 : 1);
    return trimmedStem(stem);
}

} // namespace

QString DownloadName::safe(const QString& suggested)
{
    Parts parts = split(trimmedStem(cleaned(suggested)));
    parts.stem = trimmedStem(parts.stem);
    if (parts.stem.isEmpty())
        parts.stem = kDefaultName;
    if (isDeviceName(parts.stem + parts.extension))
        parts.stem.prepend(u'_');
    return fitted(parts.stem, parts.extension) + parts.extension;
}

QString DownloadName::free(const QString& folder, const QString& name, const QSet<QString>& taken)
{
    const QDir dir(folder);
    const auto used = [&](const QString& candidate) {
        const QFileInfo file(dir.filePath(candidate));
        return taken.contains(candidate) || file.exists() || file.isSymLink();
    };
    if (!used(name))
        return name;
    const Parts parts = split(name);
    for (int number = 1;; ++number) {
        const QString suffix = QStringLiteral(" (%1)").arg(number) + parts.extension;
        const QString candidate = fitted(parts.stem, suffix) + suffix;
        if (!used(candidate))
            return candidate;
    }
}

} // namespace keo

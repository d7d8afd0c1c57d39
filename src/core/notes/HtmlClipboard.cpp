/*
 * Reads and writes the clipboard's "HTML Format" text. Parsing finds the StartHTML and EndHTML
 * byte offsets and cuts out that span and the SourceURL line. It converts both from UTF-8 to one
 * character per byte; before that, the HTML span has every code point from U+0100 on rewritten as
 * a numeric reference. Building wraps the fragment in fixed BODY markers and computes the header
 * twice. The first pass uses zero offsets and only measures the header's length; because every
 * offset takes ten digits, the final header keeps that length.
 */
#include "HtmlClipboard.h"

#include "core/base/Windows1252.h"
#include "core/history/QueryText.h"

#include <QList>

namespace keo {
namespace {

const QByteArray kSourceUrl = QByteArrayLiteral("SourceURL:");
const QByteArray kBodyStart = QByteArrayLiteral("<HTML><BODY>\r\n<!--StartFragment-->");
const QByteArray kBodyEnd = QByteArrayLiteral("<!--EndFragment-->\r\n</BODY>\r\n</HTML>");

// The decimal value after "name", its colon and any spaces.
std::optional<qint64> offsetAfter(const QByteArray& data, const char* name)
{
    const QByteArray key(name);
    // The first occurrence anywhere in the data counts. Spaces are allowed on both sides of the
    // colon: "StartHTML : 0000000105" gives 105.
    const qsizetype at = data.indexOf(key);
    if (at < 0)
        return std::nullopt;
    qsizetype pos = at + key.size();
    while (pos < data.size() && data.at(pos) == ' ')
        ++pos;
    if (pos >= data.size() || data.at(pos) != ':')
        return std::nullopt;
    ++pos;
    while (pos < data.size() && data.at(pos) == ' ')
        ++pos;
    qint64 value = 0;
    int digits = 0;
    while (pos < data.size() && data.at(pos) >= '0' && data.at(pos) <= '9') {
        // Beyond any data KEO handles, and short of overflowing.
        if (++digits > 15)
            return std::nullopt;
        value = value * 10 + (data.at(pos) - '0');
        ++pos;
    }
    if (digits == 0)
        return std::nullopt;
    return value;
}

QString toLatin1Text(const QByteArray& utf8)
{
    return Utf8ToIsoLatin1(decodeWindows1252(utf8));
}

// HTML whose characters ISO-8859-1 cannot hold ("œ", "€", "’") is kept whole: each is written
// as a character reference before the conversion, which would make it an apostrophe.
QString htmlToLatin1Text(const QByteArray& utf8)
{
    QByteArray kept;
    kept.reserve(utf8.size());
    qsizetype i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8.at(i));
        // Lead bytes of the code points from U+0100 on.
        const int length = lead >= 0xC4 && lead <= 0xDF   ? 2
                           : lead >= 0xE0 && lead <= 0xEF ? 3
                           : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                          : 1;
        if (length > 1 && i + length <= utf8.size()) {
            const QString character = QString::fromUtf8(utf8.mid(i, length));
            const QList<uint> codes = character.toUcs4();
            // A single code point is required, and an invalid or truncated sequence decodes to
            // U+FFFD; in those cases the bytes are kept one at a time.
            if (codes.size() == 1 && codes.front() >= 0x100 && codes.front() != 0xFFFD) {
                kept += "&#" + QByteArray::number(codes.front()) + ';';
                i += length;
                continue;
            }
        }
        kept += utf8.at(i++);
    }
    return toLatin1Text(kept);
}

QByteArray tenDigits(qsizetype value)
{
    // Example: 105 becomes "0000000105".
    return QByteArray::number(static_cast<qint64>(value)).rightJustified(10, '0');
}

} // namespace

std::optional<HtmlFormatContent> ParseHtmlFormat(const QByteArray& data)
{
    const std::optional<qint64> start = offsetAfter(data, "StartHTML");
    const std::optional<qint64> end = offsetAfter(data, "EndHTML");
    // Offsets are read from digits only, so none is negative; an empty span where start equals end
    // is accepted.
    if (!start || !end || *start > *end || *end > data.size())
        return std::nullopt;

    HtmlFormatContent content;
    const qsizetype source = data.indexOf(kSourceUrl);
    if (source >= 0) {
        const qsizetype from = source + kSourceUrl.size();
        qsizetype to = from;
        // The address runs to the first CR or LF, or to the end of the data.
        while (to < data.size() && data.at(to) != '\r' && data.at(to) != '\n')
            ++to;
        // The conversion pads with spaces for every multi-byte character; an address never
        // ends with spaces, and a padded one names no file.
        QString url = toLatin1Text(data.mid(from, to - from));
        while (url.endsWith(u' '))
            url.chop(1);
        content.SourceURL = url;
    }
    content.Html = htmlToLatin1Text(data.mid(*start, *end - *start));
    return content;
}

QByteArray BuildHtmlFormat(const QString& fragmentHtml, const QString& sourceUrl)
{
    const QByteArray fragment = fragmentHtml.toUtf8();
    const QByteArray html = kBodyStart + fragment + kBodyEnd;
    const auto header = [&](qsizetype startHtml, qsizetype endHtml, qsizetype startFragment,
                            qsizetype endFragment) {
        return QByteArrayLiteral("Version:0.9\r\nStartHTML:") + tenDigits(startHtml) +
               QByteArrayLiteral("\r\nEndHTML:") + tenDigits(endHtml) +
               QByteArrayLiteral("\r\nStartFragment:") + tenDigits(startFragment) +
               QByteArrayLiteral("\r\nEndFragment:") + tenDigits(endFragment) +
               QByteArrayLiteral("\r\n") + kSourceUrl + sourceUrl.toUtf8() +
               QByteArrayLiteral("\r\n");
    };
    // With an empty source address the header is 117 bytes, so StartHTML is 117 and StartFragment
    // is 117 + 34 = 151.
    const qsizetype startHtml = header(0, 0, 0, 0).size();
    const qsizetype startFragment = startHtml + kBodyStart.size();
    // The fragment's size in UTF-8 bytes, as the offsets require, not its character count.
    const qsizetype endFragment = startFragment + fragment.size();
    const qsizetype endHtml = startHtml + html.size();
    return header(startHtml, endHtml, startFragment, endFragment) + html;
}

bool IsDropFromShownPage(const QString& droppedText, const QString& shownAddress)
{
    if (shownAddress.isEmpty())
        return false;
    // The address is turned into UTF-8 bytes read one character per byte, matching the dropped
    // text; "é" becomes "Ã©".
    const QString address = decodeWindows1252(shownAddress.toUtf8());
    return droppedText.contains(QStringLiteral("SourceURL:") + address);
}

} // namespace keo

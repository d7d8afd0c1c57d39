#include "QueryText.h"

#include "core/base/Windows1252.h"

#include <algorithm>
#include <array>

namespace keo {
namespace {

constexpr char16_t kNotDecoded = 0;

// The characters of the single-byte codes KEO decodes: ISO-8859-1, except "%02" which
// stands for ">". Any other code becomes "...".
std::array<char16_t, 256> buildTable()
{
    std::array<char16_t, 256> table{};
    auto same = [&table](int from, int to) {
        for (int code = from; code <= to; ++code)
            table[static_cast<std::size_t>(code)] = static_cast<char16_t>(code);
    };
    table[0x02] = u'>';
    for (int code : {0x20, 0x24, 0x25, 0x27, 0x2C, 0x2F, 0x40, 0x5B, 0x5C, 0x5D, 0x5E,
                     0x60, 0x7B, 0x7C, 0x7D, 0x7E, 0xAE, 0xAF, 0x2B, 0x26, 0x3C, 0x3E})
        same(code, code);
    same(0xA1, 0xAA);
    same(0xB0, 0xB5);
    same(0xB7, 0xBA);
    same(0xBC, 0xBF);
    same(0xC0, 0xFF);
    return table;
}

const std::array<char16_t, 256>& codeTable()
{
    static const std::array<char16_t, 256> table = buildTable();
    return table;
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

// The byte of the two characters after a "%", or -1 when they are not hexadecimal.
int hexByte(const QString& text, qsizetype at)
{
    const int high = hexDigit(text.at(at));
    const int low = hexDigit(text.at(at + 1));
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

// The byte of the code "%XY" at `at`, or -1.
int codeAt(const QString& text, qsizetype at)
{
    if (at + 3 > text.size() || text.at(at) != u'%')
        return -1;
    return hexByte(text, at + 1);
}

// A UTF-8 sequence whose lead byte has been read and whose continuation codes follow at
// `at`. Returns the characters consumed after `at` (0 when the sequence is not valid UTF-8)
// and sets `codePoint`.
qsizetype utf8Continuation(const QString& text, qsizetype at, int lead, char32_t& codePoint)
{
    int count = 0;
    int low = 0x80;
    int high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        count = 1;
        codePoint = static_cast<char32_t>(lead & 0x1F);
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        count = 2;
        codePoint = static_cast<char32_t>(lead & 0x0F);
        if (lead == 0xE0)
            low = 0xA0; // overlong
        else if (lead == 0xED)
            high = 0x9F; // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        count = 3;
        codePoint = static_cast<char32_t>(lead & 0x07);
        if (lead == 0xF0)
            low = 0x90; // overlong
        else if (lead == 0xF4)
            high = 0x8F; // beyond U+10FFFF
    } else {
        return 0;
    }
    for (int k = 0; k < count; ++k) {
        const int byte = codeAt(text, at + 3 * k);
        if (byte < low || byte > high)
            return 0;
        codePoint = (codePoint << 6) | static_cast<char32_t>(byte & 0x3F);
        low = 0x80;
        high = 0xBF;
    }
    return 3 * count;
}

void appendCodePoint(QString& out, char32_t codePoint)
{
    if (QChar::requiresSurrogates(codePoint)) {
        out += QChar(QChar::highSurrogate(codePoint));
        out += QChar(QChar::lowSurrogate(codePoint));
    } else {
        out += QChar(static_cast<char16_t>(codePoint));
    }
}

} // namespace

QChar CharacterOfCode(const QString& code)
{
    if (code.size() != 3 || code.at(0) != u'%')
        return QChar();
    const int byte = hexByte(code, 1);
    if (byte < 0)
        return QChar();
    const char16_t c = codeTable()[static_cast<std::size_t>(byte)];
    return c == kNotDecoded ? QChar() : QChar(c);
}

QString ConvChaine(const QString& text)
{
    QString s = text;
    s.replace(u'+', u' ');
    s.replace(QStringLiteral("%22"), QStringLiteral("'"));

    // Codes are decoded from the left; a "%" that decoding produces ("%25") starts the next
    // code itself. A "%" without two characters after it cannot form a code and is kept,
    // with what follows it.
    QString out;
    out.reserve(s.size());
    const qsizetype n = s.size();
    qsizetype i = 0;
    bool decodedPercent = false;
    for (;;) {
        if (!decodedPercent) {
            const qsizetype percent = s.indexOf(u'%', i);
            if (percent < 0) {
                out += QStringView(s).mid(i);
                break;
            }
            out += QStringView(s).mid(i, percent - i);
            i = percent + 1;
        }
        decodedPercent = false;
        if (n - i < 2) {
            out += u'%';
            out += QStringView(s).mid(i);
            break;
        }
        const int byte = hexByte(s, i);
        i += 2;
        char32_t codePoint = 0;
        if (byte >= 0x80) {
            const qsizetype used = utf8Continuation(s, i, byte, codePoint);
            if (used > 0) {
                appendCodePoint(out, codePoint);
                i += used;
                continue;
            }
        }
        const char16_t c = byte < 0 ? kNotDecoded : codeTable()[static_cast<std::size_t>(byte)];
        if (c == kNotDecoded)
            out += QStringLiteral("...");
        else if (c == u'%')
            decodedPercent = true;
        else
            out += QChar(c);
    }
    return out;
}

QString ReverseString(const QString& text)
{
    QString reversed = text;
    std::reverse(reversed.begin(), reversed.end());
    // Keep each character written with two UTF-16 units in its own order.
    for (qsizetype i = 0; i + 1 < reversed.size(); ++i) {
        if (reversed.at(i).isLowSurrogate() && reversed.at(i + 1).isHighSurrogate()) {
            std::swap(reversed[i], reversed[i + 1]);
            ++i;
        }
    }
    return reversed;
}

QString isoLatin1ToUTF8(const QString& text)
{
    const QByteArray latin = encodeWindows1252(text);
    QByteArray utf8;
    utf8.reserve(latin.size() * 2);
    for (const char ch : latin) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 128) {
            utf8.append(static_cast<char>(c));
        } else {
            utf8.append(static_cast<char>(192 + c / 64));
            utf8.append(static_cast<char>(128 + c % 64));
        }
    }
    return decodeWindows1252(utf8);
}

QString Utf8ToIsoLatin1(const QString& text)
{
    const QByteArray utf8 = encodeWindows1252(text);
    const qsizetype n = utf8.size();
    // As long as the input: longer sequences leave trailing spaces.
    QByteArray latin(n, ' ');
    qsizetype written = 0;
    qsizetype i = 0;
    while (i < n) {
        const auto lead = static_cast<unsigned char>(utf8.at(i++));
        const int kind = lead / 4;
        int length = 1;
        quint64 value = lead & 0x7F;
        if (kind >= 32 && kind <= 47) { // a stray continuation byte
            length = 5;
            value = lead & 0x3F;
        } else if (kind >= 48 && kind <= 55) {
            length = 2;
            value = lead & 0x1F;
        } else if (kind >= 56 && kind <= 59) {
            length = 3;
            value = lead & 0x0F;
        } else if (kind >= 60 && kind <= 61) {
            length = 4;
            value = lead & 0x07;
        } else if (kind == 62) {
            length = 5;
            value = lead & 0x03;
        } else if (kind == 63) {
            length = 6;
            value = lead & 0x01;
        }
        for (int k = 1; k < length && i < n; ++k) {
            const auto next = static_cast<unsigned char>(utf8.at(i));
            if ((next & 0xC0) != 0x80)
                break;
            value = value * 64 + (next & 0x3F);
            ++i;
        }
        latin[written++] = value >= 256 ? '\'' : static_cast<char>(value);
    }
    return decodeWindows1252(latin);
}

} // namespace keo

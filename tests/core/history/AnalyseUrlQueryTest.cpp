/*
 * Tests the text helpers applied to addresses: ConvChaine, which turns a percent-coded query into
 * text; CharacterOfCode, the table of single-byte codes that ConvChaine falls back on; the Latin-1
 * and UTF-8 conversions; and ReverseString. A valid UTF-8 run of codes decodes as one character.
 * Otherwise each code goes through the table, and a code the table does not hold becomes "...".
 */
#include "HangGuard.h"
#include "core/history/QueryText.h"

#include <QElapsedTimer>
#include <QStringList>
#include <gtest/gtest.h>

using namespace keo;

namespace {

// The cast through unsigned char keeps bytes above 0x7F from turning negative, so the string holds
// raw bytes that fromUtf8 would reject or merge.
QString bytes(const QByteArray& raw)
{
    // One character per byte, as KEO reads its ANSI files.
    QString text;
    for (const char c : raw)
        text += QChar(static_cast<unsigned char>(c));
    return text;
}

} // namespace

TEST(AnalyseUrlQuery, DecodesQueryText)
{
    // Any "%" with two characters after it takes all three as a code, hex or not, so "%zz" and
    // "%%4" each end as "...", and "%AB%B6%BB" gives three of them.
    const struct
    {
        const char* in;
        const char* out;
    } cases[] = {
        {"caf%E9+cr%E8me", "café crème"},
        {"%22abc%22", "'abc'"},
        {"100%3D", "100..."},
        {"a+b", "a b"},
        {"%02", ">"},
        {"%e9t%E9", "été"},
        {"%41", "..."},
        {"%zz", "..."},
        {"%2F%2f", "//"},
        {"%2B%26%3C%3E", "+&<>"},
        {"%A4", "¤"},
        {"%AB%B6%BB", "........."},
        // A "%" that decoding produces begins the next code.
        {"%252F", "/"},
        {"%2541", "..."},
        {"%2525", "%"},
        // A "%" without two characters after it is kept as it is.
        {"%", "%"},
        {"%2", "%2"},
        {"abc%25", "abc%"},
        {"a%", "a%"},
        {"%%", "%%"},
        {"%%4", "..."},
        {"", ""},
        {"sans code", "sans code"},
        // UTF-8, as today's engines send their queries.
        {"r%C3%A9volution+fran%C3%A7aise", "révolution française"},
        {"%C3%89t%C3%A9+%C3%A0+No%C3%ABl", "Été à Noël"},
        {"%e2%82%ac", "€"},
        {"%C5%93uvre", "œuvre"},
        {"%C2%AB+oui+%C2%BB", "« oui »"},
        {"%F0%9F%98%80", "😀"},
        {"%E4%B8%AD%E6%96%87", "中文"},
        // Not UTF-8: each code on its own.
        {"%C3", "Ã"},
        {"%C3t", "Ãt"},
        {"%C3%28", "Ã..."},
        {"%C0%AF", "À¯"},
        {"%ED%A0%80", "í......"},
        {"%F4%90%80%80", "ô........."},
        {"%E9%", "é%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConvChaine(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(AnalyseUrlQuery, TheCodeTable)
{
    QStringList codes = {"%02", "%20", "%24", "%25", "%27", "%2C", "%2F", "%40", "%5B",
                         "%5C", "%5D", "%5E", "%60", "%7B", "%7C", "%7D", "%7E"};
    for (int c = 0xA1; c <= 0xAA; ++c)
        codes << QString::asprintf("%%%02X", c);
    codes << "%AE"
          << "%AF";
    for (int c = 0xB0; c <= 0xB5; ++c)
        codes << QString::asprintf("%%%02X", c);
    for (int c = 0xB7; c <= 0xBA; ++c)
        codes << QString::asprintf("%%%02X", c);
    for (int c = 0xBC; c <= 0xFF; ++c)
        codes << QString::asprintf("%%%02X", c);
    codes << "%2B"
          << "%2F"
          << "%26"
          << "%3C"
          << "%3E";
    ASSERT_EQ(codes.size(), 112);

    // Expected value for each byte: a null character when its code is not listed, ">" for the
    // listed code 0x02, otherwise the character of the same value.
    for (int value = 0; value < 256; ++value) {
        const QString code = QString::asprintf("%%%02X", value);
        const QChar expected = !codes.contains(code) ? QChar()
                               : value == 0x02       ? QChar(u'>')
                                                     : QChar(value);
        EXPECT_EQ(CharacterOfCode(code), expected) << code.toStdString();
        EXPECT_EQ(CharacterOfCode(code.toLower()), expected) << code.toStdString();
        // Alone, a code decodes by the table (a lead byte without its sequence too).
        const QString decoded = ConvChaine(code);
        // ConvChaine handles these two itself. "%22" gives an apostrophe although the table has no
        // entry for it, and "%25" gives a "%" that stays as it is because nothing follows it.
        if (value == 0x25)
            EXPECT_EQ(decoded, "%");
        else if (value == 0x22)
            EXPECT_EQ(decoded, "'");
        else
            EXPECT_EQ(decoded, expected.isNull() ? QStringLiteral("...") : QString(expected))
                << code.toStdString();
    }
    // A code of the wrong length, or one without a leading "%", also gives the null character.
    EXPECT_EQ(CharacterOfCode("%4"), QChar());
    EXPECT_EQ(CharacterOfCode("A41"), QChar());
}

TEST(AnalyseUrlQuery, LongRunsOfCodesEnd)
{
    QElapsedTimer timer;
    timer.start();
    // Each pair "%25%25" leaves "...5": the decoded "%" takes "%2" as its code.
    EXPECT_EQ(ConvChaine(QString("%25").repeated(10000)), QString("...5").repeated(5000));
    EXPECT_EQ(ConvChaine(QString("%25").repeated(10001)), QString("...5").repeated(5000) + "%");
    // Ten thousand "%" are taken three at a time as codes that decode to "...": 3333 codes use
    // 9999 characters, and the last "%" is kept.
    EXPECT_EQ(ConvChaine(QString("%").repeated(10000)), QString("...").repeated(3333) + "%");
    EXPECT_EQ(ConvChaine(QString("%C3%A9").repeated(10000)), QString("é").repeated(10000));
    EXPECT_LT(timer.elapsed(), keo::test::kHangGuardMs);
}

TEST(AnalyseUrlQuery, LatinOneAndUtf8)
{
    EXPECT_EQ(isoLatin1ToUTF8("abc"), "abc");
    EXPECT_EQ(isoLatin1ToUTF8("é"), bytes("\xC3\xA9"));
    EXPECT_EQ(isoLatin1ToUTF8("€"), QString::fromUtf8("Â€"));
    EXPECT_EQ(isoLatin1ToUTF8(""), "");

    // The output keeps the input's length: each multi-byte sequence shrinks to one character plus
    // one space per extra byte.
    EXPECT_EQ(Utf8ToIsoLatin1(bytes("\xC3\xA9")), "é ");
    // The euro sign needs more than Latin-1: an apostrophe.
    EXPECT_EQ(Utf8ToIsoLatin1(QString::fromUtf8("â‚¬")), "'  ");
    EXPECT_EQ(Utf8ToIsoLatin1("abc"), "abc");
    // A stray continuation byte keeps its six bits; a lead cut short keeps what it has.
    EXPECT_EQ(Utf8ToIsoLatin1(bytes("\xA9")), ")");
    EXPECT_EQ(Utf8ToIsoLatin1(bytes("\xC3"
                                    "a")),
              QString(QChar(3)) + "a");
    EXPECT_EQ(Utf8ToIsoLatin1(bytes("\xC3")), QString(QChar(3)));
    EXPECT_EQ(Utf8ToIsoLatin1(bytes("\xFD\xBF\xBF\xBF\xBF\xBF\xC3")),
              QString("'") + QChar(3) + "     ");
    EXPECT_EQ(Utf8ToIsoLatin1(""), "");

    const QString text = QStringLiteral("Été à Noël, 20 €");
    // The converted text holds five two-character sequences (the four accented letters and the
    // euro sign), so the round trip appends five spaces.
    EXPECT_EQ(Utf8ToIsoLatin1(isoLatin1ToUTF8(text)), text + "     ");
}

TEST(AnalyseUrlQuery, ReversesText)
{
    EXPECT_EQ(ReverseString("abc"), "cba");
    EXPECT_EQ(ReverseString(""), "");
    EXPECT_EQ(ReverseString("C:\\dossier\\"), "\\reissod\\:C");
    // Reversal works on whole characters, so the surrogate pair of the emoji keeps its inner
    // order.
    EXPECT_EQ(ReverseString(QString::fromUtf8("é😀a")), QString::fromUtf8("a😀é"));
}

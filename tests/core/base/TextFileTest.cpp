/*
 * Tests the text-file helpers that store French text as Windows-1252 with CR LF line ends, and the
 * single-byte codec beneath them. It also tests ItemReader, which cuts comma-separated records
 * into items, and RecordWriter, which builds such records. Files go into a temporary program
 * folder and are checked on their raw bytes.
 */
#include "core/base/TextFile.h"

#include "TempProgramFolder.h"
#include "core/base/ItemReader.h"
#include "core/base/KeoError.h"
#include "core/base/Windows1252.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace keo;
using keo::test::TempProgramFolder;

TEST(TextFile, FrenchTextRoundTripsThroughWindows1252WithCrLf)
{
    TempProgramFolder dir;
    const QString text = QStringLiteral("Élève à l'école : ça coûte 5 € ; œuvre, è");
    // joinLines ends every line with CR LF, the last one included, and writeWhole stores one byte
    // per character, as the expected bytes show; splitLines then gives back the two lines with no
    // empty third.
    textfile::writeWhole(dir.file("f.txt"), textfile::joinLines({text, QStringLiteral("fin")}));

    const QByteArray bytes = dir.read("f.txt");
    EXPECT_EQ(bytes, QByteArray("\xC9l\xE8ve \xE0 l'\xE9"
                                "cole : \xE7"
                                "a co\xFBte 5 \x80 ; \x9C"
                                "uvre, \xE8\r\nfin\r\n"));
    EXPECT_EQ(textfile::splitLines(textfile::read(dir.file("f.txt"))),
              (QStringList{text, QStringLiteral("fin")}));
}

TEST(TextFile, LfOnlyAndCrLfFilesReadTheSame)
{
    TempProgramFolder dir;
    dir.write("lf.txt", "un\ndeux\n\ntrois");
    dir.write("crlf.txt", "un\r\ndeux\r\n\r\ntrois\r\n");
    // The blank inner line stays an empty item, while a final line end adds none.
    const QStringList expected{"un", "deux", "", "trois"};
    EXPECT_EQ(textfile::splitLines(textfile::read(dir.file("lf.txt"))), expected);
    EXPECT_EQ(textfile::splitLines(textfile::read(dir.file("crlf.txt"))), expected);
}

TEST(TextFile, AppendAddsOneLineEachTimeAndCreatesTheFile)
{
    TempProgramFolder dir;
    textfile::appendLine(dir.file("a.txt"), QStringLiteral("première"));
    textfile::appendLine(dir.file("a.txt"), QStringLiteral("seconde"));
    EXPECT_EQ(dir.read("a.txt"), QByteArray("premi\xE8re\r\nseconde\r\n"));
}

TEST(TextFile, AnAppendAfterALineCutShortStartsOnItsOwnLine)
{
    TempProgramFolder dir;
    // The file stops mid-record with no line end; the append first closes that line with CR LF, so
    // the new record stands on its own line.
    dir.write("t.csv", "version 4.3\r\nanne\r\n\"11/12/2026\",\"16:4");
    textfile::appendLine(dir.file("t.csv"), QStringLiteral("suite"));
    EXPECT_EQ(dir.read("t.csv"),
              QByteArray("version 4.3\r\nanne\r\n\"11/12/2026\",\"16:4\r\nsuite\r\n"));
}

TEST(TextFile, FailuresCarryTheClassicNumbers)
{
    TempProgramFolder dir;
    try {
        textfile::read(dir.file("absent.txt"));
        FAIL();
    } catch (const KeoError& e) {
        EXPECT_EQ(e.number(), ErrorNumber::FileNotFound);
    }
    // A missing folder gives FileNotFound, like a missing file; only a path running through an
    // ordinary file gives PathNotFound.
    try {
        textfile::appendLine(dir.file("pas/de/dossier.txt"), "x");
        FAIL();
    } catch (const KeoError& e) {
        EXPECT_EQ(e.number(), ErrorNumber::FileNotFound);
    }
    dir.write("fichier", "x");
    try {
        textfile::appendLine(dir.file("fichier/dessous.txt"), "x");
        FAIL();
    } catch (const KeoError& e) {
        EXPECT_EQ(e.number(), ErrorNumber::PathNotFound);
    }
}

TEST(TextFile, WholeRewriteLeavesNoTemporaryFileBehind)
{
    TempProgramFolder dir;
    dir.write("w.txt", "ancien contenu bien plus long que le nouveau\r\n");
    textfile::writeWhole(dir.file("w.txt"), QStringLiteral("nouveau\r\n"));
    EXPECT_EQ(dir.read("w.txt"), QByteArray("nouveau\r\n"));
    // Only w.txt is listed: the shorter new content leaves nothing of the old, and no temporary
    // file remains beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"w.txt"});
}

TEST(Windows1252, EveryByteRoundTrips)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    EXPECT_EQ(encodeWindows1252(decodeWindows1252(all)), all);
    // Characters with no Windows-1252 byte become one '?' each.
    EXPECT_EQ(encodeWindows1252(QStringLiteral("日本")), QByteArray("??"));
}

struct ItemCase
{
    const char* text;
    QStringList items;
};

TEST(ItemReader, ItemsEndAtCommasAndLineEndsAndQuotesRunToTheNextQuote)
{
    // Spaces around a quoted item and anything after its closing quote are dropped. A quoted item
    // keeps commas and line ends, and an unterminated quote runs to the end. Every comma or line
    // end closes an item even when it is empty, so "\r\n\r\nx" gives two empty items before x.
    const ItemCase cases[] = {
        {"a,b,c", {"a", "b", "c"}},
        {"a,b\r\nc", {"a", "b", "c"}},
        {"a,b\nc", {"a", "b", "c"}},
        {"\"x, y\",z", {"x, y", "z"}},
        {"  \"quoted\"  ,next", {"quoted", "next"}},
        {"\"q\"junk,after", {"q", "after"}},
        {"\"multi\r\nline\",x", {"multi\r\nline", "x"}},
        {"\"unterminated", {"unterminated"}},
        {"a,,b", {"a", "", "b"}},
        {"a,\r\nb", {"a", "", "b"}},
        {"\r\n\r\nx", {"", "", "x"}},
    };
    for (const ItemCase& c : cases) {
        ItemReader reader(QString::fromUtf8(c.text));
        QStringList got;
        while (!reader.atEnd())
            got.append(reader.next());
        EXPECT_EQ(got, c.items) << c.text;
    }
}

TEST(ItemReader, TellsWhereALineEnds)
{
    ItemReader reader(QStringLiteral("a,b\r\nc"));
    reader.next();
    EXPECT_FALSE(reader.lastEndedLine());
    reader.next();
    EXPECT_TRUE(reader.lastEndedLine());
    // The end of the text also counts as a line end.
    reader.next();
    EXPECT_TRUE(reader.lastEndedLine());
    EXPECT_TRUE(reader.atEnd());
}

TEST(RecordWriter, QuotesTextFieldsAndNeverWritesADoubleQuote)
{
    const QString line = RecordWriter()
                             .text(QStringLiteral("Le \"Monde\""))
                             .number(42)
                             .text(QStringLiteral("été"))
                             .line();
    // Text fields are quoted with inner double quotes turned into single ones, numbers are written
    // bare, and itemsOfLine reads the record back unchanged.
    EXPECT_EQ(line, QStringLiteral("\"Le 'Monde'\",42,\"été\""));
    EXPECT_EQ(ItemReader::itemsOfLine(line), (QStringList{"Le 'Monde'", "42", "été"}));
}

TEST(TextFile, OneLineTurnsEachRunOfControlCharactersIntoOneSpace)
{
    // Each run of control characters, including U+0085, U+2028 and U+2029, becomes one space, so
    // CR LF tab at the start gives a single space before the literal one. Controls separated by
    // letters give a space each, and the dash and the U+200F mark are kept.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("cadre;un"), QStringLiteral("cadre;un")},
        {QStringLiteral("a\r\nb"), QStringLiteral("a b")},
        {QStringLiteral("a\tb\vc\fd"), QStringLiteral("a b c d")},
        {QStringLiteral("\r\n\t fin\n"), QStringLiteral("  fin ")},
        {QStringLiteral("a") + QChar(0x7F) + QChar(0x85) + QStringLiteral("b"),
         QStringLiteral("a b")},
        {QStringLiteral("a") + QChar(0x2028) + QStringLiteral("b") + QChar(0x2029),
         QStringLiteral("a b ")},
        {QStringLiteral("éléphant — \u200Fpage"), QStringLiteral("éléphant — \u200Fpage")},
        {QString(), QString()},
    };
    for (const auto& [text, line] : cases)
        EXPECT_EQ(textfile::oneLine(text), line) << text.toStdString();
}

TEST(RecordWriter, AFieldWithALineEndStaysOneLineOfItsRecord)
{
    // As a field read back from a trace written before texts were made one line.
    const QString line = RecordWriter()
                             .text(QStringLiteral("vers cadre : a\r\nb"))
                             .text(QStringLiteral("x\ty"))
                             .line();
    // RecordWriter applies the same flattening to each text field, so the record stays on one
    // line.
    EXPECT_EQ(line, QStringLiteral("\"vers cadre : a b\",\"x y\""));
}

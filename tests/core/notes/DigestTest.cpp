/*
 * Tests Digest, which renders a document of notes as one HTML page. relire_frag_extrait_templates
 * must run first: it reads the extract and note patterns from the body of the template files named
 * in the settings. GenerateHTML or WriteDigest then fills one pattern per fragment with its title,
 * comment, content, page addresses and capture date. Each part goes under a heading whose level
 * follows the document depth. FragmentContent decides what a fragment file gives, by encoding and
 * BODY tags. Errors reach the fixture's dialogs, where queued answers let rendering continue.
 */
#include "core/notes/Digest.h"

#include "HangGuard.h"
#include "NotesFixture.h"
#include "core/notes/FragmentsFile.h"

#include <QElapsedTimer>

using namespace keo;
using namespace keo::test;

namespace {

// Fixed page start after the title, including a script that silences page errors; head() and
// heading() build expected output from it.
const QString kHead =
    QStringLiteral("<META http-equiv=Content-Type content=\"text/html; charset=ISO-8859-1\">\r\n"
                   "<SCRIPT language=JavaScript>\r\n"
                   "function VromErrorHandler(message, url, line)\r\n"
                   "{\r\n"
                   "   return true;\r\n"
                   "}\r\n"
                   "window.onerror = VromErrorHandler;\r\n"
                   "</SCRIPT>\r\n"
                   "</HEAD><BODY>");

QString head(const QString& title)
{
    return QStringLiteral("<HTML><HEAD><TITLE>") + title + QStringLiteral("</TITLE>") + kHead;
}

QString heading(int depth, const QString& title)
{
    const QString n = QString::number(depth);
    return QStringLiteral("<h") + n + QStringLiteral(" align=\"left\"><u><font face=\"Tahoma\">") +
           title + QStringLiteral("</font></u></h") + n + u'>';
}

// UTF-16 little-endian: the FF FE byte order mark, then each code unit low byte first. The tests
// use only characters that fit one code unit.
QByteArray utf16(const QString& text)
{
    QByteArray bytes("\xFF\xFE");
    for (const QChar c : text) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}

class DigestTest : public NotesFixture
{
protected:
    DigestTest()
    {
        copyTree(QStringLiteral(KEO_TEST_DATA_DIR "/notes/modeles"), folder.file("modeles"));
        app.settings.TemplateExtraitFile = QStringLiteral("extrait_test.htm");
        app.settings.TemplateFragmentFile = QStringLiteral("note_test.htm");
    }

    // QFileDevice::setFileTime works on an open file, hence ReadWrite.
    void setModified(const QString& path, const QDateTime& at)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(at, QFileDevice::FileModificationTime));
    }

    // The sample notes with their files: an extract with a comment, and a note created empty.
    void writeSampleFiles()
    {
        writeHtml("00000001.frg", "<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY bgcolor=#FFFFFF>"
                                  "<P>L'Etna fume.</P></BODY></HTML>\r\n");
        // Raw Windows-1252 bytes with a CRLF, which the rendered comment keeps.
        writeHtml("00000001.frg.cmt", "Tr\xE8s actif\r\n\xE0 revoir");
        writeHtml("00000002.frg", kEmptyFragmentFile);
        writeHtml("260310_142233.htm", "page");
        // This modification time becomes the capture date shown in the rendered extract.
        setModified(html("260310_142233.htm"), QDateTime(QDate(2026, 3, 10), QTime(14, 22, 33)));
    }

    // Built from the fixture's services. Its patterns stay empty until
    // relire_frag_extrait_templates runs.
    Digest digest{app.errors, app.dialogs, app.templates(), user.files()};
};

TEST_F(DigestTest, WorkingCopiesOfTheCurrentTemplate)
{
    // Copies the current template's digest, extract and note files into the notes folder under
    // fixed names.
    digest.Extrait_Fragment_Digest_File();
    EXPECT_EQ(readHtml("digest.htm"), folder.read("modeles/digest.htm"));
    EXPECT_EQ(readHtml("extrait.htm"), folder.read("modeles/extrait_test.htm"));
    EXPECT_EQ(readHtml("fragment.htm"), folder.read("modeles/note_test.htm"));

    // The user's digest stays; the patterns follow the template.
    writeHtml("digest.htm", "dernier rendu");
    app.settings.TemplateExtraitFile = QStringLiteral("note_test.htm");
    // Reading again after TemplateExtraitFile changed replaces extrait.htm with note_test.htm's
    // bytes, while the rendered digest.htm stays.
    digest.relire_frag_extrait_templates();
    EXPECT_EQ(readHtml("digest.htm"), QByteArray("dernier rendu"));
    EXPECT_EQ(readHtml("extrait.htm"), folder.read("modeles/note_test.htm"));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(DigestTest, PatternsAreTheBodyOfTheirFiles)
{
    digest.relire_frag_extrait_templates();
    // Only the text between the BODY tags is kept, the tags excluded.
    EXPECT_EQ(digest.NotePattern(), QStringLiteral("[N #titre#|#commentaire#|#fragment#|"
                                                   "#page_origine#|#page_locale#|#date_capture#]"));
    // Found whatever the case of the tag.
    EXPECT_EQ(digest.ExtraitPattern(),
              QStringLiteral("[E #TITRE#|#Commentaire#|#page_origine#|#page_locale#|#fragment#|"
                             "#date_capture#]"));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(DigestTest, APatternWithoutBodyGoesToTheErrorHandler)
{
    app.settings.TemplateFragmentFile = QStringLiteral("sans_body.htm");
    // Ignore answers the abort/retry/ignore message, so reading goes on.
    dialogs.queueAnswer(DialogAnswer::Ignore);
    digest.relire_frag_extrait_templates();
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages().first().buttons, DialogButtons::AbortRetryIgnore);
    EXPECT_EQ(dialogs.messages().first().text.left(27),
              QStringLiteral("Erreur 5 à la ligne 1.\r\nArg"));
    // Only the failing pattern is empty; the extract pattern is still read.
    EXPECT_EQ(digest.NotePattern(), QString());
    EXPECT_FALSE(digest.ExtraitPattern().isEmpty());
}

TEST_F(DigestTest, ARootDocumentWithASubDocumentByteForByte)
{
    rebuild(kSampleNotes);
    writeSampleFiles();
    digest.relire_frag_extrait_templates();

    // D1 holds an extract and a sub-document with a note. The file is written in Windows-1252, as
    // the comparison below shows.
    EXPECT_TRUE(digest.WriteDigest(QStringLiteral("Les volcans"), tree.AssembleFragments("D1")));

    // The order is: heading 1 with the root title, the extract with its fields in pattern order
    // and the date from setModified, heading 2 for the sub-document, its note, then the closing
    // tags.
    const QString expected =
        head("Les volcans") + heading(1, "Les volcans") +
        QStringLiteral("[E L'Etna|Très actif\r\nà revoir|http://exemple.fr/etna.htm|"
                       "260310_142233.htm|<P>L'Etna fume.</P>|10/03/2026 14:22:33]") +
        heading(2, "En Auvergne") +
        // A note created empty: its body is empty, so the whole file is the content, and the
        // extract's placeholders stay.
        QStringLiteral("[N Ma note||<HTML><HEAD><META http-equiv=Content-Type "
                       "content=\"text/html; charset=ISO-8859-1\"></HEAD><BODY></BODY></HTML>"
                       "\r\n|#page_origine#|#page_locale#|#date_capture#]") +
        QStringLiteral("</BODY></HTML>");
    EXPECT_EQ(readHtml("digest.htm"), encodeWindows1252(expected));

    // The sub-document alone keeps its depth.
    EXPECT_EQ(digest.GenerateHTML(QStringLiteral("En Auvergne"), tree.AssembleFragments("D2")),
              head("En Auvergne") + heading(2, "En Auvergne") +
                  expected.mid(expected.indexOf(QStringLiteral("[N "))));
    // D3 has no fragments, so only its heading and the closing tags remain.
    EXPECT_EQ(digest.GenerateHTML(QStringLiteral("Vide"), tree.AssembleFragments("D3")),
              head("Vide") + heading(1, "Vide") + QStringLiteral("</BODY></HTML>"));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(DigestTest, PlaceholdersAreReplacedInOrderOnTheGrowingText)
{
    // Title "T #commentaire#", page copy absente.htm never written, and an origin URL holding
    // #titre#.
    rebuild("<Document>\nD\n<Fragment>\nT #commentaire#\n00000001.frg\nabsente.htm\n"
            "http://a.fr/#titre#\n</Fragment>\n</Document>\n");
    writeHtml("00000001.frg", "<BODY>F #titre# #DATE_CAPTURE# &lt;b&gt;</BODY>");
    writeHtml("00000001.frg.cmt", "C #fragment# <b>");
    digest.relire_frag_extrait_templates();

    // On the extract pattern: the title puts #commentaire# into the first slot. The comment then
    // fills both #commentaire# slots, case ignored, and brings two #fragment#. The URL's #titre#
    // comes after titles were replaced, so it stays. The content fills all three #fragment#, and
    // the empty date clears every #date_capture#, including the one the content brought.
    const QString html = digest.GenerateHTML(QStringLiteral("D"), tree.AssembleFragments("D1"));

    // A value holding a later placeholder receives it; an earlier one stays. A missing page
    // copy has no date. Nothing is escaped.
    const QString comment = QStringLiteral("C F #titre#  &lt;b&gt; <b>");
    EXPECT_EQ(html, head("D") + heading(1, "D") + QStringLiteral("[E T ") + comment + u'|' +
                        comment +
                        QStringLiteral("|http://a.fr/#titre#|absente.htm|F #titre#  &lt;b&gt;|]") +
                        QStringLiteral("</BODY></HTML>"));
}

TEST_F(DigestTest, WhatAFragmentFileGivesToTheDigest)
{
    struct Case
    {
        const char* name;
        QByteArray file;
        QString content;
    };
    // Only an upper-case BODY tag with an end tag and something between them gives the inner text;
    // any other shape gives the whole file. Unlike the template patterns, tag case matters here.
    // Odd-length UTF-16 drops the last byte: "<\0" decodes to "<" and the lone "B" is lost. Other
    // bytes are read as Windows-1252.
    const Case cases[] = {
        {"upper-case body", "<HTML><BODY a=1>x</BODY></HTML>", "x"},
        {"lower-case body: the whole file", "<html><body>x</body></html>",
         "<html><body>x</body></html>"},
        {"no body", "juste du texte", "juste du texte"},
        {"no end tag", "<BODY>x", "<BODY>x"},
        {"unclosed start tag", "<BODY", "<BODY"},
        {"empty body", "<BODY></BODY>", "<BODY></BODY>"},
        {"empty file", "", ""},
        {"UTF-16", utf16(QStringLiteral("<BODY>L'été €</BODY>")), QStringLiteral("L'été €")},
        {"UTF-16 of an odd length", QByteArray("\xFF\xFE<\0B", 5), QStringLiteral("<")},
        {"Windows-1252", "<BODY>L'\xE9t\xE9 \x80</BODY>", QStringLiteral("L'été €")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Digest::FragmentContent(c.file), c.content);
    }
}

TEST_F(DigestTest, AUtf16FragmentRendersLikeTheSameTextInAnsi)
{
    rebuild(kSampleNotes);
    writeSampleFiles();
    digest.relire_frag_extrait_templates();
    const QString text = QStringLiteral("<HTML><BODY><P>L'été à Catane</P></BODY></HTML>");

    // The same text as Windows-1252 and as UTF-16 decodes to one string, so both renderings must
    // be equal.
    writeHtml("00000001.frg", encodeWindows1252(text));
    const QString ansi = digest.GenerateHTML("Les volcans", tree.AssembleFragments("D1"));
    writeHtml("00000001.frg", utf16(text));
    const QString wide = digest.GenerateHTML("Les volcans", tree.AssembleFragments("D1"));

    EXPECT_EQ(wide, ansi);
    EXPECT_TRUE(ansi.contains(QStringLiteral("|<P>L'été à Catane</P>|")));
}

TEST_F(DigestTest, BadFragmentFilesNeverStopTheRendering)
{
    rebuild(kSampleNotes);
    writeSampleFiles();
    digest.relire_frag_extrait_templates();

    // 20 MB in the body.
    QByteArray big("<BODY>");
    // Twenty times 1024 * 1024 bytes of body; the time limit bounds the work of placing it into
    // the pattern.
    big.append(QByteArray(20 * 1024 * 1024, 'a'));
    big.append("</BODY>");
    writeHtml("00000001.frg", big);
    QElapsedTimer timer;
    timer.start();
    const QString page = digest.GenerateHTML("Les volcans", tree.AssembleFragments("D1"));
    EXPECT_LT(timer.elapsed(), kHangGuardMs);
    // The content is copied whole, not truncated.
    EXPECT_GT(page.size(), 20 * 1024 * 1024);

    // A missing fragment file is reported; ignored, the rendering goes on.
    QFile::remove(html("00000001.frg"));
    // Ignore answers the message about the missing file, so GenerateHTML continues with the next
    // fragment.
    dialogs.queueAnswer(DialogAnswer::Ignore);
    const QString without = digest.GenerateHTML("Les volcans", tree.AssembleFragments("D1"));
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages().first().title, QStringLiteral("Digest.GenerateHTML(Les volcans)"));
    EXPECT_TRUE(without.contains(QStringLiteral("[E L'Etna|Très actif\r\nà revoir|")));
    // The note after the failed extract still renders, with its placeholders left as in the
    // sample.
    EXPECT_TRUE(without.endsWith(QStringLiteral("#date_capture#]</BODY></HTML>")));
}

TEST_F(DigestTest, ADigestThatCannotBeWrittenIsReported)
{
    rebuild(kSampleNotes);
    writeSampleFiles();
    // A directory named digest.htm makes the digest path impossible to write as a file.
    QDir().mkpath(html("digest.htm/dossier"));
    digest.relire_frag_extrait_templates();
    // Drops messages from setup, so the count below is only the write failure's.
    dialogs.clear();

    EXPECT_FALSE(digest.WriteDigest(QStringLiteral("Vide"), tree.AssembleFragments("D3")));

    ASSERT_EQ(dialogs.messages().size(), 1);
    const QString text = dialogs.messages().first().text;
    // Only the start and the end of the text are fixed; the middle holds the error text.
    EXPECT_TRUE(text.startsWith(QStringLiteral("Digest \r\nErreur : "))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\nProblème rencontré sur le fichier digest.htm.")));
    EXPECT_EQ(dialogs.messages().first().buttons, DialogButtons::Ok);
}

} // namespace

/*
 * Checks the text rewrites applied to a page the engine saved. They cover upper-casing tag names,
 * reading and removing the saved-from mark, finding the doctype, dropping the first base href,
 * re-declaring the charset, pointing resources at the image folder, listing frames, escaping
 * characters and decoding the saved bytes. Each test feeds a small literal page and compares the
 * exact output string.
 */
#include "core/capture/SavedPageText.h"

#include <gtest/gtest.h>

namespace keo {
namespace {

TEST(SavedPageText, TagNamesGoUpperCaseButNotScriptsCommentsOrAttributes)
{
    const QString saved = QStringLiteral(
        "<html><head><title>t</title><script>var s = \"<b>x</b>\";</script></head>"
        "<body class=\"a\"><!-- <p> --><p>Un <a href=\"x.html\">lien</a></p></body></html>");
    // Only element names change. Script bodies, comments and attribute names and values keep their
    // case, even when they contain text that looks like a tag.
    EXPECT_EQ(UpperCaseTagNames(saved),
              QStringLiteral("<HTML><HEAD><TITLE>t</TITLE><SCRIPT>var s = \"<b>x</b>\";</SCRIPT>"
                             "</HEAD><BODY class=\"a\"><!-- <p> --><P>Un <A href=\"x.html\">lien"
                             "</A></P></BODY></HTML>"));
}

TEST(SavedPageText, TheSavedFromMarkGoesAndNamesTheAddress)
{
    const QString saved =
        QStringLiteral("\r\n<!-- saved from url=(0026)http://a.test/b?c=d#e -->\r\n<html></html>");
    // The address is everything after the parenthesized number, query and fragment included.
    // Removing the mark also drops the line breaks around it.
    EXPECT_EQ(SavedFromAddress(saved.toUtf8()), QStringLiteral("http://a.test/b?c=d#e"));
    EXPECT_EQ(WithoutSavedFromMark(saved), QStringLiteral("<html></html>"));
    EXPECT_EQ(SavedFromAddress("<html></html>"), QString());
}

TEST(SavedPageText, TheDocumentTypeIsTheOneBeforeTheHtmlElement)
{
    // A comment may sit between the doctype and the html element. The keyword matches in any case,
    // and the declaration comes back exactly as written.
    EXPECT_EQ(DoctypeDeclaration(QStringLiteral(
                  "<!DOCTYPE html><!-- saved from url=(0014)http://a.fr/ -->\r\n<html></html>")),
              QStringLiteral("<!DOCTYPE html>"));
    EXPECT_EQ(
        DoctypeDeclaration(QStringLiteral("<!doctype HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" "
                                          "\"http://www.w3.org/TR/html4/strict.dtd\">\n<HTML>")),
        QStringLiteral("<!doctype HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" "
                       "\"http://www.w3.org/TR/html4/strict.dtd\">"));
    // Escaped text and a doctype inside the body do not count, so no declaration is found.
    EXPECT_EQ(DoctypeDeclaration(QStringLiteral("<html><body>&lt;!DOCTYPE html&gt; "
                                                "<pre><!DOCTYPE x></pre></body></html>")),
              QString());
    EXPECT_EQ(DoctypeDeclaration(QStringLiteral("<html></html>")), QString());
}

TEST(SavedPageText, OnlyTheFirstBaseLosesItsHref)
{
    // Only the href attribute goes, and other attributes of that BASE stay. A second BASE keeps
    // its href.
    EXPECT_EQ(RemoveBaseHref(QStringLiteral("<HEAD><BASE target=\"_top\" href=\".\">"
                                            "<BASE href=\"http://b/\"></HEAD>")),
              QStringLiteral("<HEAD><BASE target=\"_top\"><BASE href=\"http://b/\"></HEAD>"));
}

TEST(SavedPageText, TheFirstUtf8DeclarationBecomesIso88591)
{
    struct Case
    {
        const char* page;
        const char* copy;
    };
    // Both the http-equiv content form and the charset attribute form are rewritten, but only the
    // first UTF-8 one in the page. The glued form "text/html;charset=utf-8" gains a space, and the
    // single quotes stay. Other charsets are left alone.
    const Case cases[] = {
        {"<META http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\"><META "
         "charset=\"utf-8\">",
         "<META http-equiv=\"Content-Type\" content=\"text/html; charset=ISO-8859-1\"><META "
         "charset=\"utf-8\">"},
        {"<META charset=\"utf-8\">", "<META charset=\"ISO-8859-1\">"},
        {"<META name=\"x\" content=\"y\"><META content='text/html;charset=utf-8'>",
         "<META name=\"x\" content=\"y\"><META content='text/html; charset=ISO-8859-1'>"},
        {"<META content=\"text/html; charset=windows-1252\">",
         "<META content=\"text/html; charset=windows-1252\">"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DeclareIso88591(QString::fromUtf8(c.page)), QString::fromUtf8(c.copy)) << c.page;
}

TEST(SavedPageText, ResourcesOfTheSavedFolderMoveToTheImageFolder)
{
    const QStringList files{QStringLiteral("a.png"), QStringLiteral("fond.gif")};
    QStringList used;
    const QString page =
        QStringLiteral("<BODY background=\"./page_files/fond.gif\"><IMG src=\"./page_files/a.png\">"
                       "<IMG src=\"page_files/a.png\"><IMG src=\"http://x/page_files/a.png\">"
                       "<IMG src=\"./page_files/autre.png\"><A href=\"a.png\">a</A>");
    // A reference is rewritten only when it names the saved folder, with or without "./", and its
    // file is in the list. Absolute addresses, unlisted files and bare names stay as they are.
    // used records each moved file once, in order of first use, though a.png appears twice.
    EXPECT_EQ(RedirectResourcesToCopy(page, QStringLiteral("page_files"), false, files,
                                      QStringLiteral("021206_143005.img"), &used),
              QStringLiteral("<BODY background=\"021206_143005.img/fond.gif\">"
                             "<IMG src=\"021206_143005.img/a.png\">"
                             "<IMG src=\"021206_143005.img/a.png\">"
                             "<IMG src=\"http://x/page_files/a.png\">"
                             "<IMG src=\"./page_files/autre.png\"><A href=\"a.png\">a</A>"));
    EXPECT_EQ(used, (QStringList{QStringLiteral("fond.gif"), QStringLiteral("a.png")}));

    // A frame's document is saved inside the folder and names its resources by themselves.
    used.clear();
    // In frame mode "./a.png" is rewritten because a.png is listed. b.png is not listed, so it
    // stays.
    EXPECT_EQ(RedirectResourcesToCopy(QStringLiteral("<IMG src=\"./a.png\"><IMG src=\"b.png\">"),
                                      QStringLiteral("page_files"), true, files,
                                      QStringLiteral("x.1.img"), &used),
              QStringLiteral("<IMG src=\"x.1.img/a.png\"><IMG src=\"b.png\">"));
}

TEST(SavedPageText, FrameSourcesInOrder)
{
    // Either quote style and any attribute order are read. A FRAME with no src yields an empty
    // string, so positions still match the frames.
    EXPECT_EQ(FrameSources(QStringLiteral("<FRAMESET><FRAME name=\"g\" src=\"./p/g.html\">"
                                          "<FRAME src='d.html' name=\"d\"><FRAME></FRAMESET>")),
              (QStringList{QStringLiteral("./p/g.html"), QStringLiteral("d.html"), QString()}));
}

TEST(SavedPageText, CharactersWithoutWindowsByteBecomeReferences)
{
    // é, € and œ have Windows-1252 bytes and stay. ж and the emoji become decimal references of
    // their code points. The emoji gets one reference, not two for its surrogate pair.
    EXPECT_EQ(EscapeOutsideWindows1252(QString::fromUtf8("é€ œ ж 😀")),
              QString::fromUtf8("é€ œ &#1078; &#128512;"));
}

TEST(SavedPageText, SavedFilesAreDecodedAsTheyDeclare)
{
    const QByteArray latin = "<meta http-equiv=\"Content-Type\" content=\"text/html; "
                             "charset=windows-1252\">\xe9t\xe9";
    // The byte 0xE9 only reads as é if the declared windows-1252 charset is honoured. The second
    // page must decode as UTF-8 instead.
    EXPECT_TRUE(DecodeSavedPage(latin).endsWith(QString::fromUtf8("été")));
    const QByteArray utf8 = QString::fromUtf8("<meta charset=\"utf-8\">été").toUtf8();
    EXPECT_TRUE(DecodeSavedPage(utf8).endsWith(QString::fromUtf8("été")));
}

} // namespace
} // namespace keo

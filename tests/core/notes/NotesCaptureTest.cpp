#include "NotesFixture.h"
#include "core/notes/FragmentCapture.h"
#include "core/notes/HtmlClipboard.h"

using namespace keo;
using namespace keo::test;

namespace {

const QString kRefused = QStringLiteral(
    "Les données HTML reçues sont incomplètes ou mal formées (début ou fin du HTML absent ou "
    "hors des données) : aucun extrait n'a été créé.");

// Malformed "HTML Format" texts; none may give a fragment.
const QByteArray kBadHtmlFormats[] = {
    "",
    "Version:0.9\r\nEndHTML:0000000030\r\n<B>x</B>",
    "Version:0.9\r\nStartHTML:0000000030\r\n<B>x</B>",
    "StartHTML:0000000010\r\nEndHTML:0000009999\r\n<B>x</B>",
    "StartHTML:0000000040\r\nEndHTML:0000000030\r\n<B>x</B>",
    "StartHTML:-1\r\nEndHTML:0000000030\r\n<B>x</B>",
    "StartHTML:\r\nEndHTML:0000000030\r\n<B>x</B>",
    "StartHTML 12\r\nEndHTML:0000000030\r\n<B>x</B>",
    "StartHTML:99999999999999999999\r\nEndHTML:0000000030\r\n<B>x</B>",
    QByteArray("\xFF\xFE\x00\x01StartHTML\x00:5", 14),
};

TEST(NotesHtmlFormat, BuiltAsTheSystemBrowserPutItOnTheClipboard)
{
    const QByteArray data =
        BuildHtmlFormat(QStringLiteral("<B>x</B>"), QStringLiteral("http://a.fr/p.htm"));
    EXPECT_EQ(data, QByteArray("Version:0.9\r\nStartHTML:0000000134\r\nEndHTML:0000000212\r\n"
                               "StartFragment:0000000168\r\nEndFragment:0000000176\r\n"
                               "SourceURL:http://a.fr/p.htm\r\n"
                               "<HTML><BODY>\r\n<!--StartFragment--><B>x</B><!--EndFragment-->\r\n"
                               "</BODY>\r\n</HTML>"));
}

TEST(NotesHtmlFormat, ReadingConvertsUtf8ToLatin1)
{
    const QString page = QStringLiteral("file:///home/élève/html/260310_142233.htm");
    const QByteArray data = BuildHtmlFormat(QStringLiteral("<P>Été</P>"), page);
    const std::optional<HtmlFormatContent> content = ParseHtmlFormat(data);
    ASSERT_TRUE(content.has_value());
    EXPECT_EQ(content->SourceURL, page);
    // Each character of two bytes leaves a space at the end.
    EXPECT_EQ(content->Html, QStringLiteral("<HTML><BODY>\r\n<!--StartFragment--><P>Été</P>"
                                            "<!--EndFragment-->\r\n</BODY>\r\n</HTML>  "));

    const std::optional<HtmlFormatContent> bare =
        ParseHtmlFormat("StartHTML:26\r\nEndHTML:34\r\n<B>x</B>");
    ASSERT_TRUE(bare.has_value());
    EXPECT_EQ(bare->SourceURL, QString());
    EXPECT_EQ(bare->Html, QStringLiteral("<B>x</B>"));

    const std::optional<HtmlFormatContent> empty =
        ParseHtmlFormat("StartHTML:26\r\nEndHTML:26\r\n");
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(empty->Html, QString());
}

TEST(NotesHtmlFormat, CharactersBeyondLatin1AreKeptAsCharacterReferences)
{
    const std::optional<HtmlFormatContent> content = ParseHtmlFormat(BuildHtmlFormat(
        QStringLiteral("<P>Le cœur, 10 € l’unité 😀</P>"), QStringLiteral("http://a.fr/p.htm")));
    ASSERT_TRUE(content.has_value());
    // Only "é" leaves its space at the end.
    EXPECT_EQ(content->Html, QStringLiteral("<HTML><BODY>\r\n<!--StartFragment--><P>Le c&#339;ur, "
                                            "10 &#8364; l&#8217;unité &#128512;</P>"
                                            "<!--EndFragment-->\r\n</BODY>\r\n</HTML> "));
    // A sequence cut short or not UTF-8 is read as before.
    const QByteArray cut("StartHTML:26\r\nEndHTML:31\r\n\xC5\x93x\xE2\x82", 31);
    EXPECT_EQ(ParseHtmlFormat(cut)->Html, QStringLiteral(u"&#339;x\u201A "));
}

TEST(NotesHtmlFormat, MalformedTextsGiveNothing)
{
    for (const QByteArray& data : kBadHtmlFormats) {
        SCOPED_TRACE(data.toStdString());
        EXPECT_FALSE(ParseHtmlFormat(data).has_value());
    }
}

TEST(NotesHtmlFormat, TheDropMustComeFromTheShownPage)
{
    const QString page = QStringLiteral("/home/élève/html/260310_142233.htm");
    const QString dropped = decodeWindows1252(BuildHtmlFormat(QStringLiteral("<B>x</B>"), page));
    EXPECT_TRUE(IsDropFromShownPage(dropped, page));
    EXPECT_FALSE(IsDropFromShownPage(dropped, QStringLiteral("/home/autre/html/a.htm")));
    EXPECT_FALSE(IsDropFromShownPage(dropped, QString()));
}

// The notes of the fixture, and the captures into them.
class NotesCaptureTest : public NotesFixture
{
protected:
    FragmentCapture capture{app.errors, app.dialogs, host, tree};
};

TEST_F(NotesCaptureTest, ACapturedFragmentGoesAfterTheFragmentItIsDroppedOn)
{
    rebuild(kSampleNotes);
    writeHtml("00000001.frg", "x");
    writeHtml("00000002.frg", "x");
    writeHtml("260310_142233.htm", "page");
    host.originalUrl = QStringLiteral("http://exemple.fr/etna.htm");
    const QString page = QStringLiteral("file://") + html("260310_142233.htm");

    const QString key =
        capture.InsertNewFragment(BuildHtmlFormat(QStringLiteral("<B>Été</B>"), page), "E1");

    EXPECT_EQ(key, QStringLiteral("E2"));
    EXPECT_EQ(tree.childKeys("D2"), (QStringList{"E1", "E2"}));
    EXPECT_EQ(tree.text("E2"), QStringLiteral("Nouvel extrait 2"));
    EXPECT_EQ(readHtml("00000003.frg"),
              QByteArray("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; "
                         "charset=ISO-8859-1\">\r\n<HTML><BODY>\r\n<!--StartFragment--><B>\xC9t\xE9"
                         "</B><!--EndFragment-->\r\n</BODY>\r\n</HTML>  "));
    const Fragment* r = tree.record("E2");
    EXPECT_EQ(r->FragmentFileName, html("00000003.frg"));
    EXPECT_EQ(r->LocalDocFileName, page);
    EXPECT_EQ(r->OriginalDocURL, QStringLiteral("http://exemple.fr/etna.htm"));
    EXPECT_EQ(r->FragmentLabel, QStringLiteral("Nouvel extrait 2"));
    EXPECT_EQ(tree.selectedKey(), QStringLiteral("E2"));
    EXPECT_EQ(clicks, QStringList{"E:00000003.frg"});
    EXPECT_EQ(QDir(html()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 4);

    // Saved, it names the page copy alone.
    EXPECT_TRUE(
        fragsText.SerializeFragsTree2(tree, "E2")
            .contains(QStringLiteral(
                "\r\n00000003.frg\r\n260310_142233.htm\r\nhttp://exemple.fr/etna.htm\r\n")));
}

TEST_F(NotesCaptureTest, APageKeptElsewhereIsCopiedWithItsImages)
{
    rebuild(kSampleNotes);
    folder.write("ailleurs/260301_080000.htm", "page");
    folder.write("ailleurs/260301_080000.img/a.gif", "GIF");
    folder.write("ailleurs/260301_080000.img/sous/b.png", "PNG");
    writeHtml("260301_080000.img/a.gif", "ancienne");

    tree.select("D3");
    const QString key = capture.InsertNewFragment(
        BuildHtmlFormat("<I>x</I>", folder.file("ailleurs/260301_080000.htm")));

    EXPECT_EQ(tree.childKeys("D3"), QStringList{key});
    EXPECT_EQ(readHtml("260301_080000.htm"), QByteArray("page"));
    EXPECT_EQ(readHtml("260301_080000.img/a.gif"), QByteArray("GIF"));
    EXPECT_EQ(readHtml("260301_080000.img/sous/b.png"), QByteArray("PNG"));
    EXPECT_EQ(folder.read("ailleurs/260301_080000.htm"), QByteArray("page"));

    // A page that is not on this disk is not copied, and not reported.
    capture.InsertNewFragment(BuildHtmlFormat("<I>y</I>", "http://exemple.fr/p.htm"));
    EXPECT_FALSE(existsHtml("p.htm"));
    // HTML that names no page is a fragment of no page.
    const QString none = capture.InsertNewFragment("StartHTML:26\r\nEndHTML:34\r\n<B>x</B>");
    EXPECT_EQ(tree.record(none)->LocalDocFileName, QStringLiteral("about:blank"));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(NotesCaptureTest, MalformedHtmlIsRefusedAndCreatesNothing)
{
    for (const QByteArray& data : kBadHtmlFormats) {
        SCOPED_TRACE(data.toStdString());
        rebuild(kSampleNotes);
        dialogs.clear();
        host.acceptDrops = true;

        const QString vide = key(QStringLiteral("Vide"));
        EXPECT_EQ(capture.InsertNewFragment(data, vide), QString());
        EXPECT_FALSE(capture.DropHtml(data, vide));

        EXPECT_EQ(messageTexts(), (QStringList{kRefused, kRefused}));
        EXPECT_EQ(dialogs.messages().first().icon, DialogIcon::Critical);
        EXPECT_EQ(dialogs.messages().first().title, QStringLiteral("K.E.O."));
        EXPECT_TRUE(tree.childKeys(vide).isEmpty());
        EXPECT_TRUE(QDir(html()).isEmpty());
    }
}

TEST_F(NotesCaptureTest, DroppingHtml)
{
    rebuild(kSampleNotes);
    const QByteArray data = BuildHtmlFormat("<B>x</B>", html("260310_142233.htm"));

    // Not from the page shown in the history page browser.
    EXPECT_FALSE(capture.DropHtml(data, "D3"));
    EXPECT_EQ(host.droppedTexts, QStringList{decodeWindows1252(data)});
    ASSERT_EQ(dialogs.messages().size(), 1);
    const MessageBox box = dialogs.messages().first();
    EXPECT_EQ(box.text, QStringLiteral("Il n'est possible de glisser-déposer que des extraits HTML "
                                       "provenant du document affiché dans le visualisateur "
                                       "d'historique"));
    EXPECT_EQ(box.title, QStringLiteral("K.E.O."));
    EXPECT_EQ(box.icon, DialogIcon::Critical);
    EXPECT_TRUE(tree.childKeys("D3").isEmpty());
    EXPECT_TRUE(QDir(html()).isEmpty());

    // No target: nothing happens.
    EXPECT_FALSE(capture.DropHtml(data, QString()));
    EXPECT_EQ(host.droppedTexts.size(), 1);

    host.acceptDrops = true;
    EXPECT_TRUE(capture.DropHtml(data, "D3"));
    EXPECT_EQ(tree.childKeys("D3").size(), 1);
    EXPECT_TRUE(existsHtml("00000001.frg"));
}

} // namespace

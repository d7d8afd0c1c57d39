/*
 * Checks the CSS reference scanner, the replacement of references, the resolution of addresses
 * against a sheet, and a full copy of a page's styles. The copy follows imports, including an
 * import cycle, into a folder of uniquely named files. Further tests cover reading sheet bytes as
 * text and collecting the distinct addresses of CSS pieces. StyleCopy gets the fetched resources,
 * the folder name and the names the engine already saved. The page is then rewritten with html(),
 * and files() and manquantes() report the outcome.
 */
#include "core/capture/StyleSheetText.h"

#include "core/capture/StyleCopy.h"

#include <QMap>
#include <gtest/gtest.h>

namespace keo {
namespace {

// Flattens the scan result to strings, prefixing "import " to @import references so the two kinds
// can be told apart.
QStringList adresses(const QString& css)
{
    QStringList result;
    for (const CssReference& reference : StyleSheetText::references(css))
        result.append((reference.import ? QStringLiteral("import ") : QString()) +
                      reference.adresse);
    return result;
}

TEST(StyleSheetText, ReferencesOfImportsUrlsFontsAndCursors)
{
    struct Case
    {
        const char* css;
        QStringList expected;
    };
    // Keywords match in any case, and comments may separate @import from its string. Commented and
    // quoted text is skipped. data:, fragment-only and empty url() give nothing. Escapes are
    // undone: \41 plus its terminating space becomes "A". A function merely ending in "url" is
    // ignored, but a url() nested in another function is found. An unclosed url() yields nothing.
    const Case cases[] = {
        {"@import \"a.css\";", {"import a.css"}},
        {"@import url(b.css) screen;", {"import b.css"}},
        {"@IMPORT url( 'c d.css' ) ;", {"import c d.css"}},
        {"@import/* x */'e.css';", {"import e.css"}},
        {"body{background:#fff URL(img/x.png) repeat}", {"img/x.png"}},
        {"@font-face{src:url(\"f.woff2\") format(\"woff2\"), url(f.woff)}", {"f.woff2", "f.woff"}},
        {"a{cursor:url(c.cur),auto}", {"c.cur"}},
        {"/* url(no.png) @import 'no.css'; */ p{content:\"url(no2.png)\"}", {}},
        {"a{background:url(data:image/png;base64,AAAA)} b{fill:url(#grad)} c{x:url()}", {}},
        {"a{background:url(a\\(b\\).png)}", {"a(b).png"}},
        {"a{background:url(\"q\\\"uote.png\")}", {"q\"uote.png"}},
        {"a{background:url(\\41 .png)}", {"A.png"}},
        {"a{x:myurl(no.png); y:-webkit-image(url(y.png))}", {"y.png"}},
        {"a{background:url(never-closed.png", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(adresses(QString::fromUtf8(c.css)), c.expected) << c.css;
}

TEST(StyleSheetText, ReplacedReferencesBecomeQuotedUrlsAndTheRestStays)
{
    const QString css = QStringLiteral(
        "@import \"a.css\";\n@import url(b.css) print;\n/* url(c.png) */\n"
        "p{background:url( 'c.png' ) no-repeat;color:red}\nq{background:url(keep.png)}");
    // Returning an empty string keeps a reference untouched. Any other result becomes the new
    // address.
    const QString result = StyleSheetText::replace(css, [](const CssReference& reference) {
        if (reference.adresse == QLatin1String("keep.png"))
            return QString();
        return QStringLiteral("L/") + reference.adresse + QStringLiteral("\"x");
    });
    // Replaced references turn into url("...") with inner quotes backslash-escaped. An @import
    // string is rewritten to url() form with its media kept. Spaces and quotes inside the old
    // url() are dropped, and comments stay.
    EXPECT_EQ(result, QStringLiteral("@import url(\"L/a.css\\\"x\");\n"
                                     "@import url(\"L/b.css\\\"x\") print;\n/* url(c.png) */\n"
                                     "p{background:url(\"L/c.png\\\"x\") no-repeat;color:red}\n"
                                     "q{background:url(keep.png)}"));
}

TEST(StyleSheetText, AddressesAreReadFromTheSheet)
{
    const QUrl base(QStringLiteral("http://h.test/css/sous/s.css"));
    const auto resolue = [&](const char* adresse) {
        CssReference reference;
        reference.adresse = QString::fromUtf8(adresse);
        return StyleSheetText::resolved(reference, base).toString(QUrl::FullyEncoded);
    };
    // Addresses resolve against the sheet's own URL, and fragments are dropped. A
    // protocol-relative address takes the sheet's http scheme, and spaces are percent-encoded. ftp
    // and javascript addresses give an empty URL.
    EXPECT_EQ(resolue("../../img/x.png#frag"), "http://h.test/img/x.png");
    EXPECT_EQ(resolue("//cdn.test/f.woff2"), "http://cdn.test/f.woff2");
    EXPECT_EQ(resolue("https://o.test/a b.png"), "https://o.test/a%20b.png");
    EXPECT_EQ(resolue("ftp://o.test/a.png"), "");
    EXPECT_EQ(resolue("javascript:alert(1)"), "");
}

// Builds a fetched resource with the given content, marked as a sheet when feuille is set.
StyleResource obtenue(const char* contenu, bool feuille = false)
{
    StyleResource r;
    r.contenu = contenu;
    r.obtenue = true;
    r.feuille = feuille;
    return r;
}

TEST(StyleSheetText, TheCopyLeadsToItsFilesDownToTheLastImport)
{
    const QByteArray principal = "@import \"n2.css\";\nbody{background:url(../img/fond.png)}\n"
                                 ".x{background:url(../img/absent.png)}";
    FetchedStyleResources chargees;
    chargees.insert("http://h.test/css/p.css", obtenue(principal.constData(), true));
    // A sheet that imports the one that imports it.
    chargees.insert("http://h.test/css/n2.css",
                    obtenue("@import url(p.css);\n@font-face{src:url(\"../f/l.woff2#x\")}", true));
    chargees.insert("http://h.test/img/fond.png", obtenue("PNG"));
    chargees.insert("http://h.test/f/l.woff2", obtenue("FONT"));
    chargees.insert("http://h.test/img/absent.png", StyleResource());
    chargees.insert("http://h.test/css/seule.css",
                    obtenue("i{background:url(../img/fond.png)}", true));

    // The engine saved the page's sheet and an image of the same name as one of ours.
    StyleCopy copie(chargees, QStringLiteral("B.img"), {"p.css", "fond.png"});
    // The real size of the fetched p.css is allowed and 3 bytes is not.
    EXPECT_TRUE(copie.sheetSizeAllowed(principal.size()));
    EXPECT_FALSE(copie.sheetSizeAllowed(3));
    copie.fileSaved(QStringLiteral("p.css"), principal);

    const QString html = QStringLiteral(
        "<HTML><HEAD><LINK rel=\"stylesheet\" href=\"B.img/p.css\">"
        "<LINK REL=\"alternate stylesheet\" href=\"css/seule.css\"><LINK rel=icon "
        "href=\"css/seule.css\">"
        "<STYLE>li{list-style-image:url('../img/fond.png')} b{background:url(nulle.png)}</STYLE>"
        "</HEAD><BODY><DIV style=\"background: url(&quot;img/fond.png&quot;) &amp; x\"></DIV>"
        "<P style=color:red></P><P style=background:url(img/fond.png)></P>"
        "<SCRIPT>var s = 'url(img/fond.png)';</SCRIPT></BODY></HTML>");
    // The alternate stylesheet link is redirected but the icon link is not. STYLE text resolves
    // against the page, so "../img/fond.png" from the site root still reaches /img/fond.png. The
    // unfetched nulle.png becomes absolute. The &quot; in a style attribute is decoded before
    // rewriting and encoded again. An unquoted attribute gains quotes only when rewritten, and
    // script text is never touched.
    EXPECT_EQ(
        copie.html(html, QStringLiteral("http://h.test/page.html")),
        QStringLiteral(
            "<HTML><HEAD><LINK rel=\"stylesheet\" href=\"B.img/p.css\">"
            "<LINK REL=\"alternate stylesheet\" href=\"B.img/seule.css\"><LINK rel=icon "
            "href=\"css/seule.css\">"
            "<STYLE>li{list-style-image:url(\"B.img/fond_2.png\")} "
            "b{background:url(\"http://h.test/nulle.png\")}</STYLE></HEAD><BODY>"
            "<DIV style=\"background: url(&quot;B.img/fond_2.png&quot;) &amp; x\"></DIV>"
            "<P style=color:red></P><P style=\"background:url(&quot;B.img/fond_2.png&quot;)\">"
            "</P><SCRIPT>var s = 'url(img/fond.png)';</SCRIPT></BODY></HTML>"));

    QMap<QString, QByteArray> files;
    for (const auto& [nom, contenu] : copie.files()) {
        EXPECT_FALSE(files.contains(nom)) << qPrintable(nom);
        files.insert(nom, contenu);
    }
    // Each name appears once: fond.png, used from four places, is stored once as fond_2.png beside
    // the engine's fond.png.
    EXPECT_EQ(files.keys(), QStringList({"fond_2.png", "l.woff2", "n2.css", "p.css", "seule.css"}));
    EXPECT_EQ(files.value("p.css"),
              "@import url(\"n2.css\");\nbody{background:url(\"fond_2.png\")}\n"
              ".x{background:url(\"http://h.test/img/absent.png\")}");
    // The imported sheet points back at p.css by its copied name. The font keeps its "#x" fragment
    // in the written reference.
    EXPECT_EQ(files.value("n2.css"), "@import url(\"p.css\");\n@font-face{src:url(\"l.woff2#x\")}");
    EXPECT_EQ(files.value("seule.css"), "i{background:url(\"fond_2.png\")}");
    EXPECT_EQ(files.value("l.woff2"), "FONT");
    // The absent image, and the one the save never asked for.
    EXPECT_EQ(copie.manquantes(), 2);
}

TEST(StyleSheetText, SheetBytesOutsideAsciiComeBackUnchanged)
{
    QByteArray bytes;
    for (int c = 0; c < 256; ++c)
        bytes.append(char(c));
    // All 256 byte values round-trip through Latin-1, so each byte maps to the character of the
    // same code.
    EXPECT_EQ(sheetText(bytes).toLatin1(), bytes);
}

TEST(StyleSheetText, AddressesOfAPieceOfCssAreListedOnce)
{
    StyleAddresses adresses;
    adresses.add(
        QStringLiteral("@import 'a.css'; x{background:url(i.png)} y{background:url(./i.png)}"),
        QUrl(QStringLiteral("http://h.test/d/")));
    // "i.png" and "./i.png" resolve to one file. "/d/a.css#z" equals the earlier "a.css" once the
    // fragment goes, so each list holds one entry and sheets are kept apart from other files.
    adresses.add(QStringLiteral("@import url(/d/a.css#z)"), QUrl(QStringLiteral("http://h.test/")));
    EXPECT_EQ(adresses.sheets, QStringList{"http://h.test/d/a.css"});
    EXPECT_EQ(adresses.files, QStringList{"http://h.test/d/i.png"});
}

} // namespace
} // namespace keo

/*
 * Builds in memory the HTML, CSS and PNG bodies that the test web server answers with for
 * addresses that have no file in the fixture sites. Each function returns a whole body as bytes,
 * and the server passes it the numbers parsed from the request path. The style pages chain
 * together: pageStyles links sheet 0, sheet 0 imports sheets 1 to `sheets`, and those name images
 * numbered from 1001 on, all answered with petitPng. The form helpers decode and encode query
 * values in the same ISO-8859-1, "+"-for-space form the search result pages use.
 */
#include "GeneratedPages.h"

#include <QBuffer>
#include <QImage>
#include <QList>
#include <QUrl>
#include <zlib.h>

namespace keo::test::pages {
namespace {

struct Resultat
{
    const char* adresse;
    const char* libelle;
};

const char kEnTeteLatin1[] =
    "<META http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">\n";

// Characters outside ISO-8859-1 become '?' in the result.
QByteArray latin1(const QString& text)
{
    return text.toLatin1();
}

// Escapes &, <, > and " first, so a query typed by a test can sit in text or inside an attribute
// value.
QByteArray echappe(const QString& text)
{
    return latin1(text.toHtmlEscaped());
}

QByteArray listeResultats(const QList<Resultat>& resultats)
{
    QByteArray html = "<OL>\n";
    // Address and label go in unescaped: they are fixed literals already written as HTML, such as
    // "&egrave;".
    for (const Resultat& r : resultats)
        html += QByteArray("<LI><A href=\"") + r.adresse + "\">" + r.libelle + "</A>\n";
    return html + "</OL>\n";
}

} // namespace

QByteArray pageSansFinDebut()
{
    // Comments make the first part long enough for the parser to hand it to the page at once.
    QByteArray html = "<HTML><HEAD>\n<META http-equiv=\"Content-Type\" content=\"text/html; "
                      "charset=iso-8859-1\">\n<TITLE>Page sans fin</TITLE>\n</HEAD>\n<BODY>\n"
                      "<P>Cette page ne finit jamais de se charger.</P>\n";
    // The 64 copies of a 59-byte comment add about 3.8 KB to the head.
    for (int i = 0; i < 64; ++i)
        html += "<!-- attente de la suite de la page, qui ne vient pas -->\n";
    return html;
}

QByteArray pageSansFinFin()
{
    return "<P>Fin de la page.</P>\n</BODY></HTML>\n";
}

QByteArray grandePage(qint64 size)
{
    // The paragraphs are real elements of the document but hidden: laid out, they would take
    // the browser some forty seconds instead of one or two.
    const QByteArray finished = "</DIV>\n</BODY></HTML>\n";
    QByteArray html = "<HTML><HEAD>\n<META http-equiv=\"Content-Type\" content=\"text/html; "
                      "charset=iso-8859-1\">\n<TITLE>Grande page</TITLE>\n</HEAD>\n<BODY>\n"
                      "<P>Une page de vingt m&eacute;gaoctets.</P>\n<DIV style=\"display:none\">\n";
    // The page ends less than one paragraph plus the closing tags past size, well under 128 bytes,
    // so this single reservation holds it all.
    html.reserve(size + 128);
    // The condition counts the closing tags, so the finished page is at least size bytes long.
    for (int n = 1; html.size() + finished.size() < size; ++n) {
        html += "<P>Paragraphe " + QByteArray::number(n) +
                " de la grande page : un texte sans surprise pour remplir la page.</P>\n";
    }
    return html + finished;
}

QString imagePath(int number)
{
    return QStringLiteral("/_keo/img/%1.png").arg(number);
}

QByteArray pageImages(int count)
{
    QByteArray html = "<HTML><HEAD>\n<TITLE>Page de " + QByteArray::number(count) +
                      " images</TITLE>\n</HEAD>\n<BODY>\n<P>";
    for (int n = 1; n <= count; ++n) {
        html += "<IMG src=\"" + latin1(imagePath(n)) + "\" width=\"8\" height=\"8\" alt=\"image " +
                QByteArray::number(n) + "\">\n";
    }
    return html + "</P>\n</BODY></HTML>\n";
}

QByteArray petitPng()
{
    // Built and encoded once, on the first call; later calls return the same bytes.
    static const QByteArray png = [] {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(QColor(0x33, 0x66, 0x99));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }();
    return png;
}

QString stylesPath(int sheets, int images)
{
    // For example, stylesPath(3, 7) gives "/_keo/styles-3-7.html", which the server's pattern
    // parses back into 3 and 7.
    return QStringLiteral("/_keo/styles-%1-%2.html").arg(sheets).arg(images);
}

QByteArray pageStyles(int sheets, int images)
{
    // Both counts are carried in the sheet folder's name, "/_keo/css/3-7/0.css", so the server can
    // rebuild any sheet from its path alone.
    QByteArray html = "<!DOCTYPE html>\n<HTML><HEAD>\n<TITLE>Page de " +
                      QByteArray::number(sheets) +
                      " feuilles de style</TITLE>\n"
                      "<LINK rel=\"stylesheet\" href=\"/_keo/css/" +
                      QByteArray::number(sheets) + "-" + QByteArray::number(images) +
                      "/0.css\">\n</HEAD>\n<BODY>\n<P>";
    for (int n = 1; n <= images; ++n)
        html += "<SPAN class=\"i" + QByteArray::number(n) + "\"></SPAN>\n";
    return html + "</P>\n</BODY></HTML>\n";
}

QByteArray feuilleStyles(int sheets, int images, int number)
{
    QByteArray css;
    if (number == 0) {
        // The imports are relative, so they resolve in the same "/_keo/css/<sheets>-<images>/"
        // folder as sheet 0.
        for (int k = 1; k <= sheets; ++k)
            css += "@import \"" + QByteArray::number(k) + ".css\";\n";
        return css + "span { display: inline-block; width: 8px; height: 8px; }\n";
    }
    // Relative to the sheet, as sites write them.
    for (int n = number; n <= images; n += sheets)
        css += ".i" + QByteArray::number(n) + " { background: url(../.." +
               latin1(imagePath(1000 + n)).mid(5) + ") no-repeat; }\n";
    return css;
}

QString valeurFormulaire(const QByteArray& query, const QByteArray& name)
{
    // The first pair with that name wins; an absent name, or a pair without "=", gives an empty
    // string. "+" is replaced before percent-decoding, so "%2B" stays a literal plus. Example:
    // "q=caf%E9+noir&page=2" with name "q" gives "café noir".
    for (const QByteArray& pair : query.split('&')) {
        const qsizetype equals = pair.indexOf('=');
        if (equals < 0 || pair.left(equals) != name)
            continue;
        QByteArray value = pair.mid(equals + 1);
        value.replace('+', ' ');
        return QString::fromLatin1(QByteArray::fromPercentEncoding(value));
    }
    return QString();
}

QByteArray encodeFormulaire(const QString& value)
{
    // Spaces are left out of percent-encoding and then turned into "+", the inverse of
    // valeurFormulaire: "café noir" becomes "caf%E9+noir".
    return value.toLatin1().toPercentEncoding(" ").replace(' ', '+');
}

QByteArray resultatsCherche(const QString& query, int page)
{
    const QByteArray q = encodeFormulaire(query);
    QByteArray html = "<HTML><HEAD>\n" + QByteArray(kEnTeteLatin1) + "<TITLE>" + echappe(query) +
                      " - Cherche</TITLE>\n</HEAD>\n<BODY>\n"
                      "<H1><A href=\"/\">Cherche</A></H1>\n"
                      "<FORM action=\"/recherche\" method=\"get\">\n"
                      "<INPUT type=\"text\" name=\"q\" value=\"" +
                      echappe(query) +
                      "\">\n<INPUT type=\"hidden\" name=\"page\" value=\"1\">\n"
                      "<INPUT type=\"submit\" value=\"Chercher\">\n</FORM>\n"
                      "<P>R&eacute;sultats de la page " +
                      QByteArray::number(page) + " pour <B>" + echappe(query) + "</B> :</P>\n";
    // Page 0 or below shows the first page; its third result goes through the /clic redirect on
    // the engine's own host.
    if (page <= 1) {
        html += listeResultats({
            {"http://www.site-un.test/", "Site un : la page d'accueil"},
            {"http://www.site-un.test/page2.html", "Site un : la deuxi&egrave;me page"},
            {"/clic?u=http%3A%2F%2Fwww.site-deux.test%2F", "Site deux, par le lien de Cherche"},
        });
    } else if (page == 2) {
        html += listeResultats({
            {"http://www.site-deux.test/utf8.html", "Site deux : une page en UTF-8"},
            {"http://www.site-deux.test/cadres.html", "Site deux : une page &agrave; cadres"},
        });
    } else {
        html += listeResultats({
            {"http://www.site-un.test/titre-change.html", "Site un : un titre qui change"},
        });
    }
    // Only pages 1 and 2 link onward, so following the links stops at page 3.
    if (page < 3) {
        html += "<P><A href=\"/recherche?q=" + q + "&amp;page=" + QByteArray::number(page + 1) +
                "\">Page suivante</A></P>\n";
    }
    return html + "</BODY></HTML>\n";
}

QByteArray resultatsGoogle(const QString& query, int start)
{
    const QByteArray q = encodeFormulaire(query);
    QByteArray html = "<HTML><HEAD>\n" + QByteArray(kEnTeteLatin1) + "<TITLE>" + echappe(query) +
                      " - Recherche Google</TITLE>\n</HEAD>\n<BODY>\n"
                      "<FORM action=\"/search\" method=\"get\">\n"
                      "<INPUT type=\"text\" name=\"q\" value=\"" +
                      echappe(query) +
                      "\">\n<INPUT type=\"submit\" value=\"Recherche Google\">\n</FORM>\n";
    html += listeResultats({
        {"http://www.site-un.test/", "Site un : la page d'accueil"},
        {"/url?q=http%3A%2F%2Fwww.site-deux.test%2F", "Site deux, par le lien de Google"},
    });
    // Every page links to start + 10, with no last page.
    html += "<P><A href=\"/search?q=" + q + "&amp;start=" + QByteArray::number(start + 10) +
            "\">Suivant</A></P>\n";
    return html + "</BODY></HTML>\n";
}

QByteArray feuilleBombe(int megaoctets)
{
    z_stream flux{};
    // 16 + the window's bits: a gzip member, as Content-Encoding: gzip says.
    if (deflateInit2(&flux, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 9,
                     Z_DEFAULT_STRATEGY) != Z_OK)
        return QByteArray();
    QByteArray regle = "BODY { color: black; }\n";
    const QByteArray espaces(1024 * 1024, ' ');
    QByteArray sortie;
    char tampon[65536];
    // Feeds one buffer and drains deflate's output in 64 KiB pieces for as long as a call fills
    // tampon completely. fin is Z_FINISH only with the last megabyte, so the gzip trailer is
    // written once, at the end.
    auto pousse = [&](const QByteArray& donnees, int fin) {
        flux.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(donnees.constData()));
        flux.avail_in = uInt(donnees.size());
        do {
            flux.next_out = reinterpret_cast<Bytef*>(tampon);
            flux.avail_out = sizeof tampon;
            deflate(&flux, fin);
            sortie.append(tampon, qsizetype(sizeof tampon - flux.avail_out));
        } while (flux.avail_out == 0);
    };
    pousse(regle, Z_NO_FLUSH);
    // Each turn adds one MiB of spaces; after the leading rule, megaoctets of them make up the
    // inflated sheet.
    for (int i = 0; i < megaoctets; ++i)
        pousse(espaces, i + 1 == megaoctets ? Z_FINISH : Z_NO_FLUSH);
    deflateEnd(&flux);
    return sortie;
}

} // namespace keo::test::pages

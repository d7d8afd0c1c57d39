/*
 * Turns the outer HTML an editor gives back into the bytes of a fragment file. It looks only in
 * the head for the first META that declares a charset. If there is none, it puts the capture's
 * META line in front. If the charset is outside the Windows-1252 family, it rewrites that
 * attribute value to ISO-8859-1. The text is then encoded to Windows-1252, with each character the
 * code page lacks escaped first.
 */
#include "FragmentText.h"

#include "core/base/HtmlTags.h"
#include "core/base/Windows1252.h"
#include "core/capture/SavedPageText.h"

#include <algorithm>
#include <vector>

namespace keo {
namespace {

const QString kCrLf = QStringLiteral("\r\n");
// Bounds the head search when the text has no "<body", so a long text without one is not scanned
// whole.
constexpr qsizetype kHeadScan = 64 * 1024;
const QString kCharsetKey = QStringLiteral("charset=");

struct CharsetDeclaration
{
    bool found = false;
    QString charset;
    // The span of the declaring attribute's value and the value that replaces it, in the form that
    // attribute takes.
    TextReplacement replacement;
};

// The first META that declares a charset, in its charset attribute or its content.
CharsetDeclaration firstCharsetDeclaration(const QString& html)
{
    CharsetDeclaration declaration;
    forEachTag(html, [&](const HtmlTag& balise) {
        // forEachTag keeps calling back after a match; the found flag makes every later META
        // ignored, so only the first declaration counts.
        if (declaration.found || balise.fermante || balise.nom != QLatin1String("META"))
            return;
        for (const HtmlAttribute& a : attributesOf(html, balise)) {
            // An attribute without a value has no span to replace and declares nothing.
            if (a.debutValeur < 0)
                continue;
            if (a.nom == QLatin1String("charset")) {
                declaration = {true,
                               a.valeur.trimmed(),
                               {a.debutValeur, a.finValeur, QStringLiteral("ISO-8859-1")}};
                return;
            }
            // Example: content "text/html; charset=UTF-8" gives at 11 and the charset "UTF-8"; the
            // whole content value is then replaced.
            const qsizetype at = a.valeur.indexOf(kCharsetKey, 0, Qt::CaseInsensitive);
            if (a.nom == QLatin1String("content") && at >= 0) {
                declaration = {
                    true,
                    a.valeur.mid(at + kCharsetKey.size()).trimmed(),
                    {a.debutValeur, a.finValeur, QStringLiteral("text/html; charset=ISO-8859-1")}};
                return;
            }
        }
    });
    return declaration;
}

} // namespace

bool isWindows1252Charset(const QString& charset)
{
    // Case and surrounding spaces are ignored: " Windows-1252 " matches.
    const QString name = charset.trimmed().toLower();
    return name == QLatin1String("iso-8859-1") || name == QLatin1String("windows-1252") ||
           name == QLatin1String("latin1") || name == QLatin1String("us-ascii") ||
           name == QLatin1String("cp1252") || name == QLatin1String("iso8859-1");
}

QByteArray FragmentFileBytes(const QString& outerHtml)
{
    QString html = outerHtml;
    // A declaration counts only in the head, where the engines look for it.
    qsizetype headEnd = html.indexOf(QLatin1String("<body"), 0, Qt::CaseInsensitive);
    if (headEnd < 0)
        headEnd = std::min<qsizetype>(html.size(), kHeadScan);
    const CharsetDeclaration declaration = firstCharsetDeclaration(html.left(headEnd));
    if (!declaration.found)
        html = kFragmentMetaLine + kCrLf + html;
    else if (!isWindows1252Charset(declaration.charset))
        html = applyReplacements(html, {declaration.replacement});
    return encodeWindows1252(EscapeOutsideWindows1252(html));
}

} // namespace keo

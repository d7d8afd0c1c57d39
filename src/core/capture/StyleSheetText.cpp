/*
 * Finds the addresses a piece of CSS names and rewrites them, using a small hand-written scanner
 * instead of a full CSS parser. references walks the text once and passes over comments, strings
 * and escapes. It records each url(...) and each @import string together with its start and end
 * offsets. resolved turns one such reference into an absolute address to fetch, and replace hands
 * the same offsets to applyReplacements with new url("...") text. The helpers in the anonymous
 * namespace read the only CSS tokens that matter here: escapes, quoted strings and the inside of
 * url(.
 */
#include "StyleSheetText.h"

#include "core/base/HtmlTags.h"

#include <cctype>

namespace keo {

namespace {

bool isIdentifier(QChar c)
{
    // A character that may continue a name. A letter or digit just before url( makes it part of a
    // longer word such as myurl(, and one just after @import makes it another at-rule such as
    // @imports. Any non-ASCII character counts, since CSS allows it in names.
    return c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u'\\' || c.unicode() >= 0x80;
}

bool beginsWith(const QString& css, qsizetype at, QLatin1String mot)
{
    // The comparison ignores case, so URL( and @IMPORT are found too. Near the end of the text mid
    // returns a shorter slice, which simply fails to match.
    return QStringView(css).mid(at, mot.size()).compare(mot, Qt::CaseInsensitive) == 0;
}

qsizetype skipSpacesAndComments(const QString& css, qsizetype i)
{
    while (i < css.size()) {
        if (css.at(i).isSpace()) {
            ++i;
        } else if (css.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype end = css.indexOf(QLatin1String("*/"), i + 2);
            // A comment that never closes runs to the end of the text.
            i = end < 0 ? css.size() : end + 2;
        } else {
            break;
        }
    }
    return i;
}

// One escape "\..." starting at `i` (on the backslash): appends what it stands for and
// returns the index after it.
qsizetype readEscape(const QString& css, qsizetype i, QString& out)
{
    ++i;
    if (i >= css.size())
        return i;
    // In a string, a backslash before a line end adds nothing and joins the two lines.
    if (css.at(i) == u'\n') // a string continued on the next line
        return i + 1;
    if (css.at(i) == u'\r')
        return css.mid(i, 2) == QLatin1String("\r\n") ? i + 2 : i + 1;
    qsizetype j = i;
    // An escape takes up to six hex digits, and one space after them ends it and is consumed. For
    // example "\41 B" gives "AB".
    while (j < css.size() && j - i < 6 && isxdigit(css.at(j).toLatin1()))
        ++j;
    if (j == i) {
        // A backslash before any other character keeps that character as it is, so \" gives a
        // quote.
        out += css.at(i);
        return i + 1;
    }
    const char32_t code = css.mid(i, j - i).toUInt(nullptr, 16);
    // Zero, and values beyond the Unicode range, become the replacement character U+FFFD.
    out += code == 0 || code > 0x10FFFF ? QString(QChar(0xFFFD)) : QString::fromUcs4(&code, 1);
    if (j < css.size() && css.at(j).isSpace())
        ++j;
    return j;
}

// A string from its opening quote at `i`; the index after its closing quote, -1 when it
// never closes.
qsizetype readString(const QString& css, qsizetype i, QString& valeur)
{
    const QChar quote = css.at(i);
    for (++i; i < css.size();) {
        const QChar c = css.at(i);
        if (c == quote)
            return i + 1;
        // A raw line end inside a string makes the string invalid, so the caller treats the quote
        // as plain text.
        if (c == u'\n')
            return -1;
        if (c == u'\\')
            i = readEscape(css, i, valeur);
        else {
            valeur += c;
            ++i;
        }
    }
    return -1;
}

// The inside of url( from `i` (just after the parenthesis); the index after ")", -1 when
// the text does not make one.
qsizetype urlInside(const QString& css, qsizetype i, QString& valeur)
{
    i = skipSpacesAndComments(css, i);
    if (i < css.size() && (css.at(i) == u'"' || css.at(i) == u'\'')) {
        i = readString(css, i, valeur);
        if (i < 0)
            return -1;
        i = skipSpacesAndComments(css, i);
        // After a quoted address, only spaces and comments may come before the closing
        // parenthesis.
        return i < css.size() && css.at(i) == u')' ? i + 1 : -1;
    }
    for (; i < css.size(); ++i) {
        const QChar c = css.at(i);
        if (c == u')') {
            // An unquoted address ends at the first ")" and the spaces around it are dropped, so
            // url(  a.png ) gives a.png.
            valeur = valeur.trimmed();
            return i + 1;
        }
        // A quote or an opening parenthesis inside an unquoted url( makes it malformed, so no
        // reference is made.
        if (c == u'"' || c == u'\'' || c == u'(')
            return -1;
        if (c == u'\\') {
            // readEscape returns the index just after the escape; one is taken off because the
            // loop adds one.
            i = readEscape(css, i, valeur) - 1;
            continue;
        }
        valeur += c;
    }
    return -1;
}

bool isToFetch(const QString& adresse)
{
    // No file is fetched for empty addresses, fragment references such as url(#clip), or data:,
    // about: and javascript: addresses.
    return !adresse.isEmpty() && !adresse.startsWith(u'#') &&
           !adresse.startsWith(QLatin1String("data:"), Qt::CaseInsensitive) &&
           !adresse.startsWith(QLatin1String("about:"), Qt::CaseInsensitive) &&
           !adresse.startsWith(QLatin1String("javascript:"), Qt::CaseInsensitive);
}

QString escapeString(const QString& adresse)
{
    QString out;
    for (const QChar c : adresse) {
        if (c == u'"' || c == u'\\')
            out += u'\\';
        // A line end cannot stand in a CSS string, so it is written as the escape \a, with a space
        // that ends the escape.
        if (c == u'\n' || c == u'\r')
            out += QStringLiteral("\\a ");
        else
            out += c;
    }
    return out;
}

} // namespace

QList<CssReference> StyleSheetText::references(const QString& css)
{
    QList<CssReference> result;
    const auto ajoute = [&](qsizetype debut, qsizetype fin, const QString& adresse, bool import) {
        if (isToFetch(adresse))
            result.append({debut, fin, adresse, import});
    };
    qsizetype i = 0;
    while (i < css.size()) {
        const QChar c = css.at(i);
        // Comments and strings are skipped whole, so that url( or @import written inside them is
        // not taken. For a string that never closes, only its quote is skipped.
        if (c == u'/' && css.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype end = css.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? css.size() : end + 2;
        } else if (c == u'"' || c == u'\'') {
            QString ignore;
            const qsizetype end = readString(css, i, ignore);
            i = end < 0 ? i + 1 : end;
        } else if (c == u'\\') {
            // A backslash and the character after it are skipped together, so an escaped u or @
            // never starts a match.
            i += 2;
        } else if (c == u'@' && beginsWith(css, i + 1, QLatin1String("import")) &&
                   (i + 7 >= css.size() || !isIdentifier(css.at(i + 7)))) {
            const qsizetype at = skipSpacesAndComments(css, i + 7);
            QString adresse;
            if (at < css.size() && (css.at(at) == u'"' || css.at(at) == u'\'')) {
                const qsizetype end = readString(css, at, adresse);
                // For @import "a.css" the range covers only the string. replace writes url("...")
                // in its place, and that still reads as an import.
                if (end > 0)
                    ajoute(at, end, adresse, true);
                i = end < 0 ? at + 1 : end;
            } else if (beginsWith(css, at, QLatin1String("url("))) {
                const qsizetype end = urlInside(css, at + 4, adresse);
                if (end > 0)
                    ajoute(at, end, adresse, true);
                // When url( does not close properly, scanning resumes just after url( so the rest
                // of the text is still read.
                i = end < 0 ? at + 4 : end;
            } else {
                i = at;
            }
        } else if ((c == u'u' || c == u'U') && beginsWith(css, i, QLatin1String("url(")) &&
                   (i == 0 || !isIdentifier(css.at(i - 1)))) {
            QString adresse;
            const qsizetype end = urlInside(css, i + 4, adresse);
            if (end > 0)
                ajoute(i, end, adresse, false);
            i = end < 0 ? i + 4 : end;
        } else {
            ++i;
        }
    }
    return result;
}

QUrl StyleSheetText::resolved(const CssReference& reference, const QUrl& base)
{
    QUrl url = base.resolved(QUrl(reference.adresse, QUrl::TolerantMode));
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https") &&
                           scheme != QLatin1String("file")))
        return QUrl();
    url.setFragment(QString());
    return url;
}

QString StyleSheetText::replace(const QString& css,
                                const std::function<QString(const CssReference&)>& nouvelle)
{
    std::vector<TextReplacement> remplacements;
    for (const CssReference& reference : references(css)) {
        const QString adresse = nouvelle(reference);
        // An empty answer leaves the reference as written. Any other answer replaces the whole
        // range, quotes and escapes included, with url("...").
        if (!adresse.isEmpty())
            remplacements.push_back(
                {reference.debut, reference.fin,
                 QStringLiteral("url(\"") + escapeString(adresse) + QStringLiteral("\")")});
    }
    return applyReplacements(css, std::move(remplacements));
}

} // namespace keo

/*
 * Turns the HTML the web engine saved into the text of a local copy. The bytes are decoded by the
 * declared charset, and the saved-from mark and doctype are read and dropped. Tag names, BASE, the
 * charset declaration and resource references are then rewritten, and last the characters outside
 * Windows-1252 are escaped. Most rewrites scan tags with forEachTag and collect TextReplacement
 * edits by offset into the unchanged input. applyReplacements applies them in one pass, so the
 * scan's offsets stay valid. The functions keep no state between calls.
 */
#include "SavedPageText.h"

#include "core/base/HtmlTags.h"
#include "core/base/Windows1252.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

namespace keo {

namespace {

bool declareUtf8(const QString& value)
{
    // Upper-casing makes "utf-8" and "text/html; charset=Utf-8" both count.
    return value.toUpper().contains(QLatin1String("UTF-8"));
}

QString declaredCharset(const QString& html)
{
    // The first META yielding a charset wins; a META with neither attribute leaves it empty, so
    // the next one is read.
    QString charset;
    forEachTag(html, [&](const HtmlTag& balise) {
        if (!charset.isEmpty() || balise.fermante || balise.nom != QLatin1String("META"))
            return;
        // Within that META the later of charset and content overrides the earlier.
        for (const HtmlAttribute& a : attributesOf(html, balise)) {
            if (a.nom == QLatin1String("charset")) {
                charset = a.valeur.trimmed();
            } else if (a.nom == QLatin1String("content")) {
                // For "text/html; charset=UTF-8" the value after the eight characters of
                // "charset=" is "UTF-8", lowered to "utf-8".
                const qsizetype at =
                    a.valeur.indexOf(QLatin1String("charset="), 0, Qt::CaseInsensitive);
                if (at >= 0)
                    charset = a.valeur.mid(at + 8).trimmed();
            }
        }
    });
    return charset.toLower();
}

} // namespace

QString DecodeSavedPage(const QByteArray& bytes)
{
    // The declaration is plain ASCII, whatever the encoding of the rest.
    const QString charset = declaredCharset(QString::fromLatin1(bytes.left(8192)));
    // All four labels are decoded as Windows-1252, which agrees with them on each printable
    // character they define.
    if (charset == QLatin1String("windows-1252") || charset == QLatin1String("iso-8859-1") ||
        charset == QLatin1String("latin1") || charset == QLatin1String("us-ascii"))
        return decodeWindows1252(bytes);
    if (!charset.isEmpty() && charset != QLatin1String("utf-8")) {
        // A name Qt does not know gives an invalid decoder and the text falls back to UTF-8.
        QStringDecoder decoder(charset.toLatin1().constData());
        if (decoder.isValid())
            return decoder.decode(bytes);
    }
    return QString::fromUtf8(bytes);
}

QString SavedFromAddress(const QByteArray& head)
{
    static const QRegularExpression mark(
        QStringLiteral("<!-- saved from url=\\(\\d+\\)(\\S*?) -->"));
    // The captured address ends at the first run of non-space characters before " -->"; the number
    // in parentheses is not checked against its length.
    const auto match = mark.match(QString::fromUtf8(head));
    return match.hasMatch() ? match.captured(1) : QString();
}

QString DoctypeDeclaration(const QString& html)
{
    static const QRegularExpression doctype(QStringLiteral("<!DOCTYPE\\b[^>]*>"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression element(QStringLiteral("<html\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    const auto debut = element.match(html);
    const auto match = doctype.match(html);
    // Only a declaration before any "<html" counts; in "<html><!DOCTYPE x>" none is returned.
    if (!match.hasMatch() || (debut.hasMatch() && debut.capturedStart() < match.capturedStart()))
        return QString();
    return match.captured();
}

QString WithoutSavedFromMark(const QString& html)
{
    // \A anchors the mark to the start of the text after optional whitespace, so a mark elsewhere
    // stays; the CR LF or LF after it goes too.
    static const QRegularExpression mark(
        QStringLiteral("\\A\\s*<!-- saved from url=\\(\\d+\\)\\S*? -->\\r?\\n?"));
    QString result = html;
    return result.remove(mark);
}

QString UpperCaseTagNames(const QString& html)
{
    QString result = html;
    forEachTag(html, [&](const HtmlTag& balise) {
        // Same length: the name is changed where it stands.
        const qsizetype start = balise.finNom - balise.nom.size();
        for (qsizetype i = 0; i < balise.nom.size(); ++i)
            result[start + i] = balise.nom.at(i);
    });
    return result;
}

QString RemoveBaseHref(const QString& html)
{
    std::vector<TextReplacement> remplacements;
    forEachTag(html, [&](const HtmlTag& balise) {
        // Only the first opening BASE is edited: its replacement is pushed even when it had no
        // href, and ends the search.
        if (!remplacements.empty() || balise.fermante || balise.nom != QLatin1String("BASE"))
            return;
        // Takes the href with the whitespace before it, quoted or not: '<base href="x"
        // target="t">' becomes '<base target="t">'.
        static const QRegularExpression href(
            QStringLiteral("\\s+href\\s*=\\s*(\"[^\"]*\"|'[^']*'|[^\\s>\"']+)"),
            QRegularExpression::CaseInsensitiveOption);
        const QString tag = html.mid(balise.debut, balise.fin - balise.debut);
        QString without = tag;
        without.remove(href);
        remplacements.push_back({balise.debut, balise.fin, without});
    });
    return applyReplacements(html, std::move(remplacements));
}

QString DeclareIso88591(const QString& html)
{
    std::vector<TextReplacement> remplacements;
    forEachTag(html, [&](const HtmlTag& balise) {
        if (!remplacements.empty() || balise.fermante || balise.nom != QLatin1String("META"))
            return;
        for (const HtmlAttribute& a : attributesOf(html, balise)) {
            // A META declaring no UTF-8 pushes nothing, so the next META is tried. Only the value
            // is replaced, so the quotes around it stay.
            if (a.debutValeur < 0 || !declareUtf8(a.valeur))
                continue;
            if (a.nom == QLatin1String("content"))
                remplacements.push_back(
                    {a.debutValeur, a.finValeur, QStringLiteral("text/html; charset=ISO-8859-1")});
            else if (a.nom == QLatin1String("charset"))
                remplacements.push_back({a.debutValeur, a.finValeur, QStringLiteral("ISO-8859-1")});
        }
    });
    return applyReplacements(html, std::move(remplacements));
}

QString RedirectResourcesToCopy(const QString& html, const QString& savedFolderName,
                                bool insideSavedFolder, const QStringList& files,
                                const QString& imgFolder, QStringList* used)
{
    const QSet<QString> known(files.cbegin(), files.cend());
    QSet<QString> dejaVus;
    std::vector<TextReplacement> remplacements;
    forEachTag(html, [&](const HtmlTag& balise) {
        if (balise.fermante)
            return;
        for (const HtmlAttribute& a : attributesOf(html, balise)) {
            if (a.debutValeur < 0)
                continue;
            QString value = a.valeur;
            // With savedFolderName "page_files", "./page_files/x.png" becomes "x.png", replaced by
            // imgFolder + "/x.png" if "x.png" is in files.
            if (value.startsWith(QLatin1String("./")))
                value = value.mid(2);
            if (!insideSavedFolder) {
                if (!value.startsWith(savedFolderName + u'/'))
                    continue;
                value = value.mid(savedFolderName.size() + 1);
            }
            // Exact, case-sensitive match, on any attribute; a value with a query or fragment does
            // not match.
            if (!known.contains(value))
                continue;
            remplacements.push_back({a.debutValeur, a.finValeur, imgFolder + u'/' + value});
            // dejaVus keeps `used` free of duplicates, in order of first reference.
            if (used && !dejaVus.contains(value)) {
                dejaVus.insert(value);
                used->append(value);
            }
        }
    });
    return applyReplacements(html, std::move(remplacements));
}

namespace {

QStringList sources(const QString& html, bool iframes)
{
    QStringList sources;
    forEachTag(html, [&](const HtmlTag& balise) {
        if (balise.fermante || (balise.nom != QLatin1String("FRAME") &&
                                (!iframes || balise.nom != QLatin1String("IFRAME"))))
            return;
        QString src;
        for (const HtmlAttribute& a : attributesOf(html, balise))
            if (a.nom == QLatin1String("src") && src.isEmpty())
                src = a.valeur;
        // A FRAME without src still gives an empty entry, so the list has one entry per element in
        // document order.
        sources.append(src);
    });
    return sources;
}

} // namespace

QStringList FrameSources(const QString& html)
{
    return sources(html, false);
}

QStringList FrameAndIframeSources(const QString& html)
{
    return sources(html, true);
}

QString EscapeOutsideWindows1252(const QString& text)
{
    // Windows-1252 has bytes for Latin-1 and for these.
    static const QString extras = QStringLiteral(
        u"\u20ac\u201a\u0192\u201e\u2026\u2020\u2021\u02c6\u2030\u0160\u2039\u0152\u017d"
        u"\u2018\u2019\u201c\u201d\u2022\u2013\u2014\u02dc\u2122\u0161\u203a\u0153\u017e\u0178");
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Kept as is: ASCII, 0xA0 to 0xFF, and the extras.
        if (c.unicode() < 0x80 || (c.unicode() >= 0xA0 && c.unicode() <= 0xFF) ||
            extras.contains(c)) {
            result.append(c);
            continue;
        }
        char32_t code = c.unicode();
        // A surrogate pair becomes one reference: U+1F600 gives "&#128512;". A lone surrogate is
        // written as its own unit.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(c, text.at(i + 1));
            ++i;
        }
        result += QStringLiteral("&#") + QString::number(quint32(code)) + u';';
    }
    return result;
}

} // namespace keo

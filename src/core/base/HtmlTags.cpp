/*
 * Scans serialised HTML by hand for tags and attributes, and rebuilds a text from positioned
 * replacements. forEachTag walks from each "<" and hands every real tag to the visitor with its
 * span and upper-case name. attributesOf reads the part of that span between the end of the name
 * and the end of the tag. The positions both give index the original text, so callers can build
 * TextReplacement parts from them for applyReplacements.
 */
#include "HtmlTags.h"

#include <QRegularExpression>
#include <algorithm>

namespace keo {

namespace {

bool isRawText(const QString& nom)
{
    return nom == QLatin1String("SCRIPT") || nom == QLatin1String("STYLE") ||
           nom == QLatin1String("TEXTAREA") || nom == QLatin1String("XMP");
}

// The end of a tag that starts at `from` (just after its name), quotes respected.
qsizetype tagEnd(const QString& text, qsizetype from)
{
    QChar quote;
    for (qsizetype i = from; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Inside a quoted value a ">" does not end the tag; a quote left open runs the tag to the
        // end of the text.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'>') {
            return i + 1;
        }
    }
    return text.size();
}

} // namespace

void forEachTag(const QString& text, const std::function<void(const HtmlTag&)>& visit)
{
    qsizetype i = 0;
    while ((i = text.indexOf(u'<', i)) >= 0) {
        if (text.mid(i, 4) == QLatin1String("<!--")) {
            const qsizetype end = text.indexOf(QLatin1String("-->"), i + 4);
            // An unclosed comment hides the rest of the text.
            i = end < 0 ? text.size() : end + 3;
            continue;
        }
        qsizetype nameStart = i + 1;
        const bool fermante = nameStart < text.size() && text.at(nameStart) == u'/';
        if (fermante)
            ++nameStart;
        qsizetype nameEnd = nameStart;
        // A name is letters and digits, with hyphens allowed after its first character.
        while (nameEnd < text.size() && (text.at(nameEnd).isLetterOrNumber() ||
                                         (nameEnd > nameStart && text.at(nameEnd) == u'-')))
            ++nameEnd;
        // A "<" not followed by a letter is no tag. A "<!" declaration is skipped to its ">", and
        // anything else, as in "a < b", moves on by one character.
        if (nameEnd == nameStart || !text.at(nameStart).isLetter()) {
            if (nameStart < text.size() && text.at(nameStart) == u'!') {
                const qsizetype end = text.indexOf(u'>', i);
                i = end < 0 ? text.size() : end + 1;
            } else {
                ++i;
            }
            continue;
        }
        HtmlTag balise;
        balise.debut = i;
        balise.finNom = nameEnd;
        balise.nom = text.mid(nameStart, nameEnd - nameStart).toUpper();
        balise.fermante = fermante;
        balise.fin = tagEnd(text, nameEnd);
        visit(balise);
        i = balise.fin;
        // After an opening SCRIPT, STYLE, TEXTAREA or XMP tag, the scan jumps to the matching "</"
        // plus name, found case-insensitively, so markup inside is never visited; that closing tag
        // is visited next.
        if (!fermante && isRawText(balise.nom)) {
            const qsizetype close =
                text.indexOf(QStringLiteral("</") + balise.nom, i, Qt::CaseInsensitive);
            i = close < 0 ? text.size() : close;
        }
    }
}

QList<HtmlAttribute> attributesOf(const QString& text, const HtmlTag& balise)
{
    static const QRegularExpression attribute(
        QStringLiteral("([^\\s=/>\"']+)(?:\\s*=\\s*(\"[^\"]*\"|'[^']*'|[^\\s>\"']+))?"));
    QList<HtmlAttribute> result;
    const qsizetype from = balise.finNom;
    // The span runs from the end of the name up to and including ">". The first group of the
    // pattern cannot hold "/", "=", ">" or a quote, so the closing characters never become names.
    const QString inner = text.mid(from, balise.fin - from);
    auto it = attribute.globalMatch(inner);
    while (it.hasNext()) {
        const auto match = it.next();
        HtmlAttribute attribut;
        attribut.nom = match.captured(1).toLower();
        // An empty quoted value "" still has a capture length of 2, so it gets positions with
        // start equal to end; an attribute without "=" keeps -1.
        if (match.capturedLength(2) > 0) {
            QString raw = match.captured(2);
            // Offsets inside the span are moved back into the whole text. For "<a href="x">" the
            // value ends up starting at 9 and ending at 10, just around x, once the quotes are
            // stepped over.
            qsizetype start = from + match.capturedStart(2);
            qsizetype end = from + match.capturedEnd(2);
            if (raw.startsWith(u'"') || raw.startsWith(u'\'')) {
                ++start;
                --end;
                raw = raw.mid(1, raw.size() - 2);
            }
            attribut.debutValeur = start;
            attribut.finValeur = end;
            attribut.valeur = raw;
        }
        result.append(attribut);
    }
    return result;
}

QString applyReplacements(const QString& text, std::vector<TextReplacement> remplacements)
{
    if (remplacements.empty())
        return text;
    // The vector is a copy, so sorting it by start leaves the caller's order untouched. Each gap
    // between parts is copied as it is: "abcdef" with {4,5,"X"} and {1,2,"YY"} gives "aYYcdXf".
    std::sort(remplacements.begin(), remplacements.end(),
              [](const TextReplacement& a, const TextReplacement& b) { return a.debut < b.debut; });
    QString result;
    result.reserve(text.size());
    qsizetype from = 0;
    for (const TextReplacement& r : remplacements) {
        result += QStringView(text).mid(from, r.debut - from);
        result += r.texte;
        from = r.fin;
    }
    result += QStringView(text).mid(from);
    return result;
}

} // namespace keo

/*
 * Turns help-file bytes and HTML into plain text for display and search. decodeHelpText picks the
 * encoding, and decodeHtmlEntities replaces character references. pageText and pageTitle strip
 * markup and decode what is left. foldedWord reduces a word to the form that searches and index
 * lookups compare.
 */
#include "HelpText.h"

#include "core/base/Windows1252.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>

namespace keo {

QString decodeHelpText(const QByteArray& bytes)
{
    // A stateless decoder runs over the whole buffer; any invalid UTF-8 sequence flags an error,
    // and the bytes are then read as Windows-1252 instead. A leading byte order mark is dropped
    // only on the UTF-8 path.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError())
        return decodeWindows1252(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

namespace {

const QHash<QString, QChar>& namedEntities()
{
    // Only these names are known; any other named reference stays as written.
    static const QHash<QString, QChar> entities = {
        {"amp", u'&'},
        {"lt", u'<'},
        {"gt", u'>'},
        {"quot", u'"'},
        {"apos", u'\''},
        {"nbsp", QChar(0xA0)},
        {"eacute", u'é'},
        {"egrave", u'è'},
        {"ecirc", u'ê'},
        {"euml", u'ë'},
        {"agrave", u'à'},
        {"acirc", u'â'},
        {"auml", u'ä'},
        {"ccedil", u'ç'},
        {"icirc", u'î'},
        {"iuml", u'ï'},
        {"ocirc", u'ô'},
        {"ouml", u'ö'},
        {"ugrave", u'ù'},
        {"ucirc", u'û'},
        {"uuml", u'ü'},
        {"Eacute", u'É'},
        {"Egrave", u'È'},
        {"Ecirc", u'Ê'},
        {"Agrave", u'À'},
        {"Acirc", u'Â'},
        {"Ccedil", u'Ç'},
        {"Ocirc", u'Ô'},
        {"Icirc", u'Î'},
        {"oelig", QChar(0x153)},
        {"OElig", QChar(0x152)},
        {"laquo", u'«'},
        {"raquo", u'»'},
        {"hellip", QChar(0x2026)},
        {"rsquo", QChar(0x2019)},
        {"lsquo", QChar(0x2018)},
        {"ldquo", QChar(0x201C)},
        {"rdquo", QChar(0x201D)},
        {"ndash", QChar(0x2013)},
        {"mdash", QChar(0x2014)},
        {"deg", u'°'},
        {"copy", u'©'},
        {"euro", QChar(0x20AC)},
        {"rarr", QChar(0x2192)},
        {"larr", QChar(0x2190)},
    };
    return entities;
}

} // namespace

QString decodeHtmlEntities(const QString& text)
{
    if (!text.contains(u'&'))
        return text;
    static const QRegularExpression reference(
        QStringLiteral("&(#[0-9]{1,7}|#[xX][0-9a-fA-F]{1,6}|[A-Za-z][A-Za-z0-9]{1,31});"));
    QString result;
    qsizetype last = 0;
    for (const QRegularExpressionMatch& match : reference.globalMatch(text)) {
        const QString name = match.captured(1);
        QString replacement;
        if (name.startsWith(u'#')) {
            bool ok = false;
            const bool hex = name.size() > 1 && (name[1] == u'x' || name[1] == u'X');
            const uint code = hex ? name.mid(2).toUInt(&ok, 16) : name.mid(1).toUInt(&ok, 10);
            // Zero, values above U+10FFFF and surrogate halves are left undecoded. For example,
            // "&#233;" becomes é, while "&#xD800;" stays as written.
            if (ok && code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF))
                replacement = QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
        } else if (auto found = namedEntities().constFind(name); found != namedEntities().cend()) {
            replacement = *found;
        }
        // An unknown or invalid reference is skipped here, so it is copied with the surrounding
        // text at the next match or at the end.
        if (replacement.isEmpty())
            continue;
        result += QStringView(text).mid(last, match.capturedStart() - last);
        result += replacement;
        last = match.capturedEnd();
    }
    result += QStringView(text).mid(last);
    return result;
}

QString pageText(const QString& html)
{
    // Comments and whole script, style and title elements go first. The backreference makes a
    // script close only at its own end tag, and the title is left to pageTitle.
    static const QRegularExpression hidden(
        QStringLiteral("<!--.*?-->|<(script|style|title)\\b.*?</\\1\\s*>"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    QString text = html;
    // Removed parts become spaces so that the words on either side do not join.
    text.replace(hidden, QStringLiteral(" "));
    text.replace(tag, QStringLiteral(" "));
    return decodeHtmlEntities(text);
}

QString pageTitle(const QString& html)
{
    static const QRegularExpression title(QStringLiteral("<title\\b[^>]*>(.*?)</title\\s*>"),
                                          QRegularExpression::CaseInsensitiveOption |
                                              QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = title.match(html);
    if (!match.hasMatch())
        return QString();
    // Tags inside the title are kept, while entities are decoded and runs of whitespace collapsed.
    return decodeHtmlEntities(match.captured(1)).simplified();
}

QString foldedWord(const QString& word)
{
    // Compatibility decomposition splits accented letters into a base letter and a mark, and forms
    // such as "ﬁ" into "fi". Dropping the marks then turns "Élève" into "eleve".
    const QString decomposed = word.normalized(QString::NormalizationForm_KD);
    QString folded;
    folded.reserve(decomposed.size());
    for (QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            folded += c.toLower();
    }
    return folded;
}

} // namespace keo

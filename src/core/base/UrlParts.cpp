/*
 * Splits an address into the parts of PartiesURL and finds query parameters in what follows the
 * host. parseURL uses as separator whichever of "/" and "\" comes first. It then takes off, in
 * order, the protocol with its run of separators, the host, the path up to the last separator, and
 * finally file, extension and bookmark from the last segment. DansChaine gives the 1-based start
 * of a parameter name, ChaineExtraiteDans reads from a position to the next "&", and
 * ParameterValue chains the two, adding the name's length so the read starts at the value.
 */
#include "UrlParts.h"

namespace keo {

bool operator==(const PartiesURL& a, const PartiesURL& b)
{
    return a.Protocole == b.Protocole && a.Separateur == b.Separateur && a.Serveur == b.Serveur &&
           a.Chemin == b.Chemin && a.Fichier == b.Fichier && a.Extension == b.Extension &&
           a.Signet == b.Signet;
}

PartiesURL parseURL(const QString& address)
{
    PartiesURL parts;

    const qsizetype slash = address.indexOf(u'/');
    const qsizetype backslash = address.indexOf(u'\\');
    // Example: in "C:\dir/a" the backslash at 2 comes before the slash at 6, so "\" separates;
    // with no backslash, or no separator at all, "/" is kept.
    QChar separator = u'/';
    if (backslash >= 0 && (slash < 0 || backslash < slash))
        separator = u'\\';

    QString work = address;
    const QString doubled = QString(2, separator);
    const qsizetype twice = address.indexOf(doubled);
    if (twice >= 0) {
        parts.Protocole = address.left(twice);
        parts.Separateur = doubled;
        qsizetype from = twice + 2;
        while (from < address.size() && address.at(from) == separator) {
            parts.Separateur += separator;
            ++from;
        }
        work = address.mid(from);
    }

    const qsizetype hostEnd = work.indexOf(separator);
    if (hostEnd < 0) {
        parts.Serveur = work;
        return parts;
    }
    parts.Serveur = work.left(hostEnd);
    work.remove(0, hostEnd);

    const qsizetype lastSeparator = work.lastIndexOf(separator);
    // work starts with the separator here, so lastSeparator is at least 0: "/a/b/page.htm#top"
    // gives Chemin "/a/b/" and leaves "page.htm#top".
    parts.Chemin = work.left(lastSeparator + 1);
    work.remove(0, lastSeparator + 1);

    const qsizetype dot = work.lastIndexOf(u'.');
    // "page.htm#top" gives Fichier "page", Extension ".htm" and Signet "#top".
    if (dot >= 0) {
        parts.Fichier = work.left(dot);
        const QString remainder = work.mid(dot);
        const qsizetype hash = remainder.indexOf(u'#');
        if (hash >= 0) {
            parts.Extension = remainder.left(hash);
            parts.Signet = remainder.mid(hash);
        } else {
            parts.Extension = remainder;
        }
    } else if (work.startsWith(u'#')) {
        parts.Signet = work;
    } else {
        parts.Fichier = work;
    }
    return parts;
}

int DansChaine(const QString& text, const QString& sought)
{
    if (text.isEmpty())
        return 0;
    const qsizetype at = text.indexOf(sought, 0, Qt::CaseInsensitive);
    if (at < 0)
        return 0;
    if (at == 0)
        return 1;
    const QChar before = text.at(at - 1);
    // The 0-based index becomes 1-based: in "a=1&b=2" the name "b=" is at 4, after "&", so 5 is
    // returned.
    return before == u'?' || before == u'&' ? static_cast<int>(at + 1) : 0;
}

QString ChaineExtraiteDans(const QString& text, int start)
{
    // A start before the text (no occurrence) extracts nothing either.
    if (text.isEmpty() || start < 1 || start > text.size())
        return QString();
    // Back from the 1-based start to a 0-based index.
    const qsizetype from = start - 1;
    const qsizetype amp = text.indexOf(u'&', from);
    return amp < 0 ? text.mid(from) : text.mid(from, amp - from);
}

std::optional<QString> ParameterValue(const QString& rest, const QString& parameter)
{
    if (parameter.isEmpty())
        return std::nullopt;
    const int at = DansChaine(rest, parameter);
    if (at == 0)
        return std::nullopt;
    // Example: in "?x=1&id=42", "id=" starts at 6; 6 + 3 = 9, so the value read is "42". A name at
    // the very end, as in "?id=", points past the text and gives an empty string, not nothing.
    return ChaineExtraiteDans(rest, at + static_cast<int>(parameter.size()));
}

} // namespace keo

/*
 * Converts between compiled-help addresses and their parts. parseHelpAddress splits a prefixed
 * address into file, page and fragment, and its QUrl overload rebuilds that text from a decoded
 * ms-its URL. helpUrl builds such a URL back from the parts. Every page passes through
 * normalizedHelpPage, so both directions agree on its form.
 */
#include "HelpAddress.h"

#include <QDir>

namespace keo {

QString normalizedHelpPage(QString page)
{
    page.replace(u'\\', u'/');
    if (page.isEmpty())
        return page;
    if (!page.startsWith(u'/'))
        page.prepend(u'/');
    // Any leading "/.." parts that remain after cleaning are removed three characters at a time,
    // so a page cannot climb above the root. If nothing is left, the root itself is returned.
    page = QDir::cleanPath(page);
    // Nothing above the root of the file.
    while (page.startsWith(QLatin1String("/..")))
        page.remove(0, 3);
    return page.isEmpty() ? QStringLiteral("/") : page;
}

std::optional<HelpAddress> parseHelpAddress(const QString& address)
{
    static const QString prefixes[] = {QStringLiteral("ms-its:"), QStringLiteral("mk:@MSITStore:"),
                                       QStringLiteral("its:")};
    QString rest;
    for (const QString& prefix : prefixes) {
        if (address.startsWith(prefix, Qt::CaseInsensitive)) {
            rest = address.mid(prefix.size());
            break;
        }
    }
    // An address with no known prefix, or with nothing after it, is rejected.
    if (rest.isEmpty())
        return std::nullopt;
    HelpAddress result;
    // The fragment is cut off first, so a "#" never ends up inside the file or the page.
    const qsizetype hash = rest.indexOf(u'#');
    if (hash >= 0) {
        result.fragment = rest.mid(hash + 1);
        rest.truncate(hash);
    }
    const qsizetype separator = rest.indexOf(QLatin1String("::"));
    QString file = separator >= 0 ? rest.left(separator) : rest;
    file.replace(u'\\', u'/');
    if (file.isEmpty())
        return std::nullopt;
    result.file = file;
    if (separator >= 0)
        result.page = normalizedHelpPage(rest.mid(separator + 2));
    return result;
}

std::optional<HelpAddress> parseHelpAddress(const QUrl& url)
{
    if (url.scheme().compare(kHelpScheme, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    std::optional<HelpAddress> address =
        parseHelpAddress(kHelpScheme + u':' + url.path(QUrl::FullyDecoded));
    if (address)
        address->fragment = url.fragment(QUrl::FullyDecoded);
    return address;
}

QUrl helpUrl(const QString& file, const QString& page, const QString& fragment)
{
    QUrl url;
    url.setScheme(kHelpScheme);
    url.setPath(file + QStringLiteral("::") + normalizedHelpPage(page), QUrl::DecodedMode);
    if (!fragment.isEmpty())
        url.setFragment(fragment, QUrl::DecodedMode);
    return url;
}

} // namespace keo

/*
 * Reads the HTML lists a help compiler writes for contents and index into flat entries. Each
 * OBJECT of type text/sitemap becomes one entry, with its depth taken from how many UL lists
 * enclose it. Its name comes from the first Name parameter and its pages from the Local
 * parameters. forEachTag drives the walk, and the current depth, whether an entry is open and the
 * entry being filled carry over from tag to tag.
 */
#include "SiteMap.h"

#include "HelpAddress.h"
#include "HelpText.h"
#include "core/base/HtmlTags.h"

namespace keo {

namespace {

// A "Local" value names a page of the file, sometimes through a full "ms-its:" address.
QString localPage(const QString& value)
{
    // A full address yields only its page, which is empty when the address names the file alone.
    if (const auto address = parseHelpAddress(value))
        return address->page;
    QString page = value;
    const qsizetype hash = page.indexOf(u'#');
    if (hash >= 0)
        page.truncate(hash);
    return normalizedHelpPage(page);
}

QString attribute(const QList<HtmlAttribute>& attributes, const QString& name)
{
    for (const HtmlAttribute& a : attributes) {
        if (a.nom == name)
            return decodeHtmlEntities(a.valeur);
    }
    return QString();
}

} // namespace

QList<SiteMapEntry> readSiteMap(const QString& html)
{
    QList<SiteMapEntry> entries;
    int depth = -1;
    bool inEntry = false;
    SiteMapEntry current;
    forEachTag(html, [&](const HtmlTag& tag) {
        if (tag.nom == QLatin1String("UL")) {
            // A closing UL never takes the depth below -1, so stray end tags do not skew later
            // entries; an entry outside any list gets depth 0.
            depth = tag.fermante ? std::max(-1, depth - 1) : depth + 1;
        } else if (tag.nom == QLatin1String("OBJECT")) {
            if (!tag.fermante) {
                const QString type = attribute(attributesOf(html, tag), QStringLiteral("type"));
                inEntry = type.compare(QLatin1String("text/sitemap"), Qt::CaseInsensitive) == 0;
                // Each opening OBJECT starts a fresh entry, dropping any earlier one that was
                // never closed.
                current = SiteMapEntry{QString(), QStringList(), std::max(0, depth)};
            } else if (inEntry) {
                inEntry = false;
                // Entries without a name are left out.
                if (!current.name.isEmpty())
                    entries.append(current);
            }
        } else if (tag.nom == QLatin1String("PARAM") && inEntry) {
            const QList<HtmlAttribute> attributes = attributesOf(html, tag);
            // Parameter names are compared in lower case, so "Name" and "name" both count.
            const QString name = attribute(attributes, QStringLiteral("name")).toLower();
            const QString value = attribute(attributes, QStringLiteral("value"));
            // In an index, the later names are the titles of the keyword's pages.
            if (name == QLatin1String("name") && current.name.isEmpty())
                current.name = value.simplified();
            else if (name == QLatin1String("local") && !value.isEmpty())
                current.pages.append(localPage(value));
        }
    });
    return entries;
}

} // namespace keo

/*
 * Builds the help window's model of a compiled help file from a HelpArchive, all in the
 * constructor. It lists the stored files and pages, reads the settings record and the topic map,
 * then parses the contents and index site maps and picks a home page. Names from the settings
 * record are kept only when the archive holds them; otherwise the first .hhc or .hhk file and the
 * first contents page stand in. storedPage matches paths recorded by the compiler to stored files,
 * and indexLineFor searches the sorted index.
 */
#include "HelpBook.h"

#include "HelpAddress.h"
#include "HelpArchive.h"
#include "HelpText.h"

#include <QtEndian>
#include <algorithm>

namespace keo {

namespace {

quint32 dword(const QByteArray& data, qsizetype at)
{
    // Reads four little-endian bytes at `at`; each caller checks the bounds before calling.
    return qFromLittleEndian<quint32>(data.constData() + at);
}

quint16 word(const QByteArray& data, qsizetype at)
{
    return qFromLittleEndian<quint16>(data.constData() + at);
}

QString zeroEnded(const QByteArray& data, qsizetype at)
{
    // An offset outside the data yields an empty string, and a missing terminator takes the text
    // up to the end.
    if (at < 0 || at >= data.size())
        return QString();
    qsizetype end = data.indexOf('\0', at);
    if (end < 0)
        end = data.size();
    return decodeHelpText(data.mid(at, end - at));
}

bool isPage(const QString& path)
{
    return path.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive) ||
           path.endsWith(QLatin1String(".html"), Qt::CaseInsensitive);
}

} // namespace

HelpBook::HelpBook(const HelpArchive& archive)
{
    for (const QString& path : archive.paths()) {
        // The compiler's own tables begin with "#" or "$"; "::" marks its storage.
        if (!path.startsWith(u'/') || path.size() < 2 || path[1] == u'#' || path[1] == u'$')
            continue;
        m_files.append(path);
        if (isPage(path))
            m_pages.append(path);
    }
    readSystem(archive);
    // readTopics resolves each page through storedPage, which needs m_files filled by the loop
    // above.
    readTopics(archive);
    auto firstEnding = [this](const char* suffix) {
        for (const QString& file : m_files) {
            if (file.endsWith(QLatin1String(suffix), Qt::CaseInsensitive))
                return file;
        }
        return QString();
    };
    // A name from the settings record that the archive does not hold is replaced by the first
    // stored file with the matching ending.
    if (m_contentsFile.isEmpty() || !m_files.contains(m_contentsFile, Qt::CaseInsensitive))
        m_contentsFile = firstEnding(".hhc");
    if (m_indexFile.isEmpty() || !m_files.contains(m_indexFile, Qt::CaseInsensitive))
        m_indexFile = firstEnding(".hhk");
    if (!m_contentsFile.isEmpty()) {
        if (const auto text = archive.read(m_contentsFile))
            m_contents = readSiteMap(decodeHelpText(*text));
    }
    if (!m_indexFile.isEmpty()) {
        if (const auto text = archive.read(m_indexFile))
            m_index = readSiteMap(decodeHelpText(*text));
    }
    // Sub-entries keep their place under their keyword; keywords are sorted among themselves.
    QList<QList<SiteMapEntry>> groups;
    for (const SiteMapEntry& entry : std::as_const(m_index)) {
        // A depth-0 entry opens a new group, and a sub-entry that comes before any keyword still
        // gets a group of its own. For example, [Apple(0), a1(1), Bread(0)] becomes [[Apple, a1],
        // [Bread]].
        if (entry.depth == 0 || groups.isEmpty())
            groups.append(QList<SiteMapEntry>());
        groups.last().append(entry);
    }
    // Because the sort is stable, keywords that fold to the same word stay in file order.
    std::stable_sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) {
        return foldedWord(a.first().name).localeAwareCompare(foldedWord(b.first().name)) < 0;
    });
    m_index.clear();
    for (const auto& group : std::as_const(groups))
        m_index.append(group);

    // The home page falls back to the first contents entry that has a page, then to the first
    // stored page; it stays empty for a file with neither.
    if (m_home.isEmpty() || !m_files.contains(m_home, Qt::CaseInsensitive)) {
        m_home.clear();
        for (const SiteMapEntry& entry : std::as_const(m_contents)) {
            if (!entry.pages.isEmpty()) {
                m_home = entry.pages.first();
                break;
            }
        }
        if (m_home.isEmpty() && !m_pages.isEmpty())
            m_home = m_pages.first();
    }
}

void HelpBook::readSystem(const HelpArchive& archive)
{
    const auto system = archive.read(QStringLiteral("/#SYSTEM"));
    if (!system)
        return;
    const QByteArray& data = *system;
    // A version, then records: a code, a length and the data.
    qsizetype at = 4;
    while (at + 4 <= data.size()) {
        const quint16 code = word(data, at);
        const quint16 length = word(data, at + 2);
        at += 4;
        if (at + length > data.size())
            break;
        const QByteArray record = data.mid(at, length);
        switch (code) {
        case 0:
            // Codes 0 to 3 give the contents file, the index file, the home page and the title;
            // any other code is skipped by its length.
            m_contentsFile = normalizedHelpPage(zeroEnded(record, 0));
            break;
        case 1:
            m_indexFile = normalizedHelpPage(zeroEnded(record, 0));
            break;
        case 2:
            m_home = normalizedHelpPage(zeroEnded(record, 0));
            break;
        case 3:
            m_title = zeroEnded(record, 0);
            break;
        default:
            break;
        }
        at += length;
    }
}

void HelpBook::readTopics(const HelpArchive& archive)
{
    const auto map = archive.read(QStringLiteral("/#IVB"));
    const auto strings = archive.read(QStringLiteral("/#STRINGS"));
    if (!map || !strings || map->size() < 4)
        return;
    // The map's first dword gives the byte length of its entries, capped at the data's size. Each
    // 8-byte entry holds a topic number and an offset into the strings file, so a length of 16
    // yields two entries, at offsets 4 and 12.
    const qsizetype end = std::min<qsizetype>(map->size(), 4 + qsizetype(dword(*map, 0)));
    for (qsizetype at = 4; at + 8 <= end; at += 8) {
        const int topic = int(dword(*map, at));
        const QString page = storedPage(zeroEnded(*strings, qsizetype(dword(*map, at + 4))));
        // When a topic number repeats, the first entry whose page can be resolved wins.
        if (!page.isEmpty() && !m_topics.contains(topic))
            m_topics.insert(topic, page);
    }
}

QString HelpBook::storedPage(const QString& name) const
{
    const QString wanted = normalizedHelpPage(name);
    if (wanted.isEmpty())
        return QString();
    // The longest file of the book that ends the stored name at a folder boundary.
    QString best;
    // For example, with files "/a/p.htm" and "/p.htm", a stored "C:/book/a/p.htm" becomes
    // "/C:/book/a/p.htm", which ends with both names; the longer "/a/p.htm" wins. A name that no
    // file ends gives an empty result.
    for (const QString& file : m_files) {
        if (file.size() > best.size() && wanted.endsWith(file, Qt::CaseInsensitive))
            best = file;
    }
    return best;
}

std::optional<QString> HelpBook::topicPage(int topic) const
{
    const auto found = m_topics.constFind(topic);
    if (found == m_topics.cend())
        return std::nullopt;
    return *found;
}

int HelpBook::indexLineFor(const QString& typed) const
{
    const QString wanted = foldedWord(typed.trimmed());
    if (wanted.isEmpty())
        return -1;
    for (int i = 0; i < m_index.size(); ++i) {
        // Only keywords (depth 0) are matched, by the prefix of their folded form, so the first
        // hit is the first such keyword in the sorted index.
        if (m_index[i].depth == 0 && foldedWord(m_index[i].name).startsWith(wanted))
            return i;
    }
    return -1;
}

} // namespace keo

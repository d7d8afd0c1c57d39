/*
 * Edits and reads identifier lists kept as one text of CR LF terminated entries, comparing without
 * regard to case. Every search goes through find, which matches an entry only at the start of the
 * list or right after a CR LF, so "ab" is not found inside "xab".
 */
#include "listes.h"

#include "core/base/TextFile.h"

namespace keo {
namespace listes {
namespace {

// Where `ident` CR LF stands as a whole identifier at or after `from`, or -1.
qsizetype find(const QString& ident, const QString& liste, qsizetype from = 0)
{
    const QString entry = ident + kCrLf;
    if (from == 0 && liste.startsWith(entry, Qt::CaseInsensitive))
        return 0;
    // The search starts two characters back so that an entry at `from` is matched with the CR LF
    // before it; in "ab\r\ncd\r\n", "cd" matches the separator at 2 and the result is 4.
    const qsizetype at = liste.indexOf(kCrLf + entry, from > 0 ? from - 2 : 0, Qt::CaseInsensitive);
    return at < 0 ? -1 : at + 2;
}

} // namespace

bool Present(const QString& ident, const QString& liste)
{
    return find(ident, liste) >= 0;
}

void AjouteIdent(const QString& ident, QString& liste)
{
    if (!Present(ident, liste))
        liste.prepend(ident + kCrLf);
}

void AjouteIdentApres(const QString& ident, QString& liste)
{
    if (!Present(ident, liste))
        liste += ident + kCrLf;
}

void RetireIdent(const QString& ident, QString& liste)
{
    const qsizetype length = ident.size() + 2;
    qsizetype at = find(ident, liste);
    while (at >= 0) {
        liste.remove(at, length);
        // Searching again from the removal point finds a following duplicate that has slid into
        // its place.
        at = find(ident, liste, at);
    }
}

QStringList Identifiers(const QString& liste)
{
    QStringList idents;
    qsizetype start = 0;
    while (start < liste.size()) {
        qsizetype end = liste.indexOf(kCrLf, start);
        if (end < 0)
            end = liste.size();
        if (end > start)
            idents.append(liste.mid(start, end - start));
        start = end + 2;
    }
    return idents;
}

void AjouteListeIdent(const QString& source, QString& destination)
{
    for (const QString& ident : Identifiers(source))
        AjouteIdent(ident, destination);
}

void RetireListeIdent(const QString& source, QString& destination)
{
    for (const QString& ident : Identifiers(source))
        RetireIdent(ident, destination);
}

} // namespace listes

QString IdentListIterator::Suivant(const QString& liste, bool premier)
{
    if (premier)
        m_position = 0;
    if (m_position >= liste.size())
        return QString();
    qsizetype end = liste.indexOf(kCrLf, m_position);
    if (end < 0)
        end = liste.size();
    const QString ident = liste.mid(m_position, end - m_position);
    // Skips the CR LF; once past the end of the text, the next call returns the empty text.
    m_position = end + 2;
    return ident;
}

} // namespace keo

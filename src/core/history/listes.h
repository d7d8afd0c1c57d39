#pragma once

#include <QString>
#include <QStringList>

namespace keo {

// Identifier lists: one text holding identifiers, each followed by CR LF; the empty list is
// the empty text. Identifiers compare without regard to case and appear at most once.
// The history keeps its marks and deletions this way, and the tree its local file names.
namespace listes {

bool Present(const QString& ident, const QString& liste);

// When absent, in front of the list.
void AjouteIdent(const QString& ident, QString& liste);
// When absent, at the end of the list.
void AjouteIdentApres(const QString& ident, QString& liste);
// Every occurrence.
void RetireIdent(const QString& ident, QString& liste);

// AjouteIdent or RetireIdent of each identifier of the source, in order.
void AjouteListeIdent(const QString& source, QString& destination);
void RetireListeIdent(const QString& source, QString& destination);

// The identifiers in order; an unterminated last one counts, empty ones are left out.
QStringList Identifiers(const QString& liste);

} // namespace listes

// An iteration over an identifier list. Each iteration keeps its own position, so that the
// viewer's cycling through a page's copies and any other walk never disturb each other.
class IdentListIterator
{
public:
    // With `premier`, the first identifier; otherwise the one after the identifier returned
    // last. The empty text when none is left; an empty identifier ends the iteration too.
    QString Suivant(const QString& liste, bool premier);

private:
    qsizetype m_position = 0;
};

} // namespace keo

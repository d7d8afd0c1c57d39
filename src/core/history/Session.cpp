/*
 * Keeps one session's searches in a keyed list and its start taken from an opening line;
 * NouvelleRecherche matches an engine request against them, newest first.
 */
#include "Session.h"

namespace keo {

Session::Session(int numero) : Numero(numero), Cle(NumberedKey(QStringLiteral("sess"), numero)) {}

Recherche* Session::AddSearch(std::unique_ptr<Recherche> search, const QString& key)
{
    return m_searches.Add(std::move(search), key);
}

void Session::AddSession(const RequeteSession& line)
{
    if (line.Session != QStringLiteral("OSess"))
        return;
    Debut = line.Jour + u' ' + line.Heure;
    DebutJour = line.Jour;
    DebutHeure = line.Heure;
}

bool Session::MemeSession(const RequeteSession& /*line*/) const
{
    return false;
}

bool Session::NouvelleRecherche(const RequeteMoteur& line, Recherche*& current) const
{
    // Positions run from 1 to Count, so the walk starts at the newest search.
    for (int i = m_searches.Count(); i >= 1; --i) {
        Recherche* search = m_searches.Item(i);
        if (!search->NouvelleRecherche(line)) {
            current = search;
            return false;
        }
    }
    return true;
}

} // namespace keo

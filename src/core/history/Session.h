#pragma once

#include "HistoLines.h"
#include "HistoTree.h"
#include "Recherche.h"

#include <QString>
#include <memory>

namespace keo {

// A navigation session and the searches made in it.
class Session
{
public:
    explicit Session(int numero = 0);

    int Numero = 0; // order in the history, from 1
    QString Cle;    // "sess" followed by Numero
    QString Debut;  // Jour & " " & Heure of its opening line
    QString DebutJour;
    QString DebutHeure;

    // A key in use throws KeoError 457.
    Recherche* AddSearch(std::unique_ptr<Recherche> search, const QString& key = QString());
    void RemoveSearch(int position) { m_searches.Remove(position); }
    void RemoveSearch(const QString& key) { m_searches.Remove(key); }
    Recherche* ItemSearch(int position) const { return m_searches.Item(position); }
    Recherche* ItemSearch(const QString& key) const { return m_searches.Item(key); }
    int CountSearch() const { return m_searches.Count(); }
    const KeyedList<Recherche>& Searches() const { return m_searches; }

    // Takes its start from an opening line ("OSess"); other markers change nothing.
    void AddSession(const RequeteSession& line);
    // Whether the line continues this session: never, for every marker KEO writes.
    bool MemeSession(const RequeteSession& line) const;
    // From the last search back to the first: the first that the request does not differ
    // from becomes `current` and the result is false; true when every search differs.
    bool NouvelleRecherche(const RequeteMoteur& line, Recherche*& current) const;

private:
    KeyedList<Recherche> m_searches;
};

} // namespace keo

#pragma once

#include "HistoLines.h"
#include "HistoTree.h"
#include "Site.h"

#include <QString>
#include <memory>
#include <vector>

namespace keo {

// A search of a session: the requests made to one engine with one query and result page,
// or one of the pseudo-searches "Consultation directe" and "Consultation locale"; it holds
// the sites reached from it.
class Recherche : public ElementWithCopies
{
public:
    explicit Recherche(int numero = 0);

    int Numero = 0; // order within its session, from 1
    QString Cle;    // "rech" followed by Numero
    QString NomMoteur;
    QString TypeRech;
    QString Equation;
    QString Categorie;
    QString Paquet;

    std::vector<std::shared_ptr<const RequeteMoteur>> RequetesMoteur;
    // The last engine request; nullptr for a pseudo-search.
    const RequeteMoteur* DerRech() const
    {
        return RequetesMoteur.empty() ? nullptr : RequetesMoteur.back().get();
    }
    std::vector<int> Durees; // seconds spent on the engine's own pages
    int DureeVisite = 0;
    bool CopieLocale = false;

    // Whether the request differs from this search (engine, kind, query, category or page).
    bool NouvelleRecherche(const RequeteMoteur& line) const;
    // One more request: the engine name always, the other four while still empty.
    void AddRech(std::shared_ptr<const RequeteMoteur> line, const LocalCopyLookup& lookup);
    void AddRechVide();
    void AddRechConsultLocale();

    // A key in use throws KeoError 457.
    keo::Site* AddSite(std::unique_ptr<keo::Site> site, const QString& key = QString());
    void RemoveSite(int position) { m_sites.Remove(position); }
    void RemoveSite(const QString& key) { m_sites.Remove(key); }
    keo::Site* ItemSite(int position) const { return m_sites.Item(position); }
    keo::Site* ItemSite(const QString& key) const { return m_sites.Item(key); }
    int CountSite() const { return m_sites.Count(); }
    const KeyedList<keo::Site>& Sites() const { return m_sites; }

    // The first of its sites on the line's host.
    bool SitePresent(const RequeteSite& line, keo::Site*& site) const;

    // Closes the time spent on the last request at that time of day; the day is not used.
    void AjouteDureeVisite(const QString& jour, const QString& heure);

    void AddHTMLLocal(const QString& name, const LocalCopyLookup& lookup);
    // Counts the existing copies again; never clears CopieLocale nor the list of names.
    bool TesteExistenceFichiersLocaux(const LocalCopyLookup& lookup);
    // Its own copies, then those of each of its sites.
    void VerifieCopiesLocales(const LocalCopyLookup& lookup);

private:
    KeyedList<keo::Site> m_sites;
};

} // namespace keo

/*
 * Builds a search from engine request lines and holds the sites reached from it. NouvelleRecherche
 * tells the caller whether a request starts another search; AddRech then merges it into this one.
 * Copy names are counted as they arrive and can be counted again from disk, for the search and for
 * each of its sites.
 */
#include "Recherche.h"

namespace keo {
namespace {

void fillWhileEmpty(QString& field, const QString& value)
{
    // An empty value never overwrites, and a filled field never changes: the first non-empty value
    // wins.
    if (field.isEmpty() && !value.isEmpty())
        field = value;
}

} // namespace

Recherche::Recherche(int numero) : Numero(numero), Cle(NumberedKey(QStringLiteral("rech"), numero))
{
}

bool Recherche::NouvelleRecherche(const RequeteMoteur& line) const
{
    return NomMoteur != line.NomMoteur || TypeRech != line.TypeRech || Equation != line.EqRech ||
           Categorie != line.Theme || Paquet != line.Paquet;
}

void Recherche::AddRech(std::shared_ptr<const RequeteMoteur> line, const LocalCopyLookup& lookup)
{
    NomMoteur = line->NomMoteur;
    fillWhileEmpty(TypeRech, line->TypeRech);
    fillWhileEmpty(Equation, line->EqRech);
    fillWhileEmpty(Categorie, line->Theme);
    fillWhileEmpty(Paquet, line->Paquet);
    // The name is read before the line is moved into the list, because line is empty after the
    // move.
    const QString name = line->FichierHTMLLocal;
    RequetesMoteur.push_back(std::move(line));
    AddHTMLLocal(name, lookup);
}

void Recherche::AddRechVide()
{
    // Only the engine name marks a pseudo-search; no request line is added here.
    NomMoteur = QStringLiteral("Consultation directe");
}

void Recherche::AddRechConsultLocale()
{
    NomMoteur = QStringLiteral("Consultation locale");
}

Site* Recherche::AddSite(std::unique_ptr<keo::Site> site, const QString& key)
{
    return m_sites.Add(std::move(site), key);
}

bool Recherche::SitePresent(const RequeteSite& line, keo::Site*& site) const
{
    // Sites are searched in insertion order, and the first match wins.
    for (const auto& candidate : m_sites) {
        if (candidate->MemeSite(line)) {
            site = candidate.get();
            return true;
        }
    }
    return false;
}

void Recherche::AjouteDureeVisite(const QString& /*jour*/, const QString& heure)
{
    if (RequetesMoteur.empty())
        return;
    if (const auto d = SecondsBetweenTimes(RequetesMoteur.back()->Heure, heure)) {
        Durees.push_back(*d);
        DureeVisite += *d;
    }
}

void Recherche::AddHTMLLocal(const QString& name, const LocalCopyLookup& lookup)
{
    // Most hold a single name: room for it alone rather than for a growing list.
    if (HTMLlocalColl.isEmpty())
        HTMLlocalColl.reserve(1);
    HTMLlocalColl.append(name);
    if (noteCopy(name, lookup))
        CopieLocale = true;
}

bool Recherche::TesteExistenceFichiersLocaux(const LocalCopyLookup& lookup)
{
    const bool any = recountCopies(lookup);
    if (any)
        CopieLocale = true;
    return any;
}

void Recherche::VerifieCopiesLocales(const LocalCopyLookup& lookup)
{
    TesteExistenceFichiersLocaux(lookup);
    // Each site recounts its own copies; the search's own count covers only its own names.
    for (const auto& site : m_sites)
        site->TesteExistenceFichiersLocaux(lookup);
}

} // namespace keo

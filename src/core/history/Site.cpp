#include "Site.h"

namespace keo {

Site::Site(int numero) : Numero(numero), Cle(QStringLiteral("site") + QString::number(numero)) {}

bool Site::MemeSite(const RequeteSite& line) const
{
    return NomServeur == line.Site;
}

bool Site::AddPage(std::shared_ptr<const RequeteSite> line, const LocalCopyLookup& lookup,
                   const QString& key)
{
    if (const auto found = m_pageOfReste.find(line->Reste); found != m_pageOfReste.end()) {
        PageVue* page = found->second;
        ++page->NVisites;
        const QString name = line->FichierHTMLLocal;
        page->AddReqSite(std::move(line));
        page->AddHTMLLocal(name, lookup);
        DerPageVue = page;
        return false;
    }

    auto fresh = std::make_unique<PageVue>();
    fresh->Cadre = line->Cadre;
    fresh->Reste = line->Reste;
    fresh->UrlSite = line->Site;
    fresh->URL = line->URL;
    fresh->setSite(this);
    fresh->AddHTMLLocal(line->FichierHTMLLocal, lookup);
    fresh->NVisites = 1;
    fresh->AddReqSite(line);
    PageVue* page = m_pages.Add(std::move(fresh), key);
    page->Cle = QStringLiteral("page") + QString::number(m_pages.Count());
    m_pageOfReste.emplace(line->Reste, page);
    DerPageVue = page;
    return true;
}

void Site::CalculeDuree(const QString& jour, const QString& heure)
{
    // Only the last page's total changes: adding its change keeps the sum of the pages
    // without walking a site of thousands of pages at every visit.
    if (!DerPageVue)
        return;
    const int before = DerPageVue->DureeVisite;
    DerPageVue->AjouteDureeVisite(jour, heure);
    DureeVisite += DerPageVue->DureeVisite - before;
}

void Site::sommeDurees()
{
    int total = 0;
    for (const auto& page : m_pages)
        total += page->DureeVisite;
    DureeVisite = total;
}

void Site::TestePagesMarquees()
{
    bool any = false;
    for (const auto& page : m_pages) {
        if (page->Marque()) {
            any = true;
            break;
        }
    }
    Marque = any;
}

void Site::TesteExistenceFichiersLocaux(const LocalCopyLookup& lookup)
{
    for (const auto& page : m_pages) {
        page->TesteExistenceFichiersLocaux(lookup);
        if (page->CopieLocale())
            CopieLocale = true;
    }
}

void Site::RemovePage(int position)
{
    PageVue* page = m_pages.Item(position);
    if (!page)
        return;
    if (DerPageVue == page)
        DerPageVue = nullptr;
    m_pages.Remove(position);
    m_pageOfReste.clear();
    for (int i = 1; i <= m_pages.Count(); ++i)
        m_pageOfReste.emplace(m_pages.Item(i)->Reste, m_pages.Item(i));
    sommeDurees();
}

} // namespace keo

/*
 * Gathers a site's pages within a search. Each visit either adds to the page of the same rest or
 * appends a new page, and DerPageVue tracks the page visited last so that CalculeDuree closes its
 * visit. Pages are found by a walk along the list until more than eight exist, then through a map
 * of rests rebuilt whenever a page is removed. The site's duration, mark and copy flags are
 * derived from its pages.
 */
#include "Site.h"

namespace keo {
namespace {

// Past this many pages a site indexes them by rest.
constexpr int kPagesSansIndex = 8;

} // namespace

Site::Site(int numero) : Numero(numero), Cle(NumberedKey(QStringLiteral("site"), numero)) {}

bool Site::MemeSite(const RequeteSite& line) const
{
    return NomServeur == line.Site;
}

bool Site::AddPage(std::shared_ptr<const RequeteSite> line, const LocalCopyLookup& lookup,
                   const QString& key)
{
    if (PageVue* page = pageOfReste(line->Reste)) {
        ++page->NVisites;
        // Taken before line is moved into the page, after which the moved-from pointer is null.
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
    // Passed by copy, not moved: line's rest is still needed for the index below.
    fresh->AddReqSite(line);
    PageVue* page = m_pages.Add(std::move(fresh), key);
    // Numbered from the count after the append: the third page gets the number 3.
    page->Cle = NumberedKey(QStringLiteral("page"), m_pages.Count());
    // An existing index takes the new rest; otherwise the ninth page triggers indexPages over all
    // pages, the new one included.
    if (m_pageOfReste)
        m_pageOfReste->emplace(line->Reste, page);
    else if (m_pages.Count() > kPagesSansIndex)
        indexPages();
    DerPageVue = page;
    return true;
}

PageVue* Site::pageOfReste(const QString& reste) const
{
    if (m_pageOfReste) {
        const auto found = m_pageOfReste->find(reste);
        return found == m_pageOfReste->end() ? nullptr : found->second;
    }
    for (const auto& page : m_pages) {
        if (page->Reste == reste)
            return page.get();
    }
    return nullptr;
}

void Site::indexPages()
{
    m_pageOfReste = std::make_unique<std::unordered_map<QString, PageVue*>>();
    for (const auto& page : m_pages)
        m_pageOfReste->emplace(page->Reste, page.get());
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
    // The map could still point at the removed page, so it is dropped and rebuilt, and only while
    // more than eight pages remain.
    m_pageOfReste.reset();
    if (m_pages.Count() > kPagesSansIndex)
        indexPages();
    sommeDurees();
}

} // namespace keo

/*
 * Keeps a page's mark and copy flags in step with its owning site: a set mark or copy is pushed up
 * to the site, while an unset mark hands the decision to the site.
 */
#include "PageVue.h"

#include "Site.h"

namespace keo {

void PageVue::setMarque(bool marque)
{
    m_marque = marque;
    if (!m_site)
        return;
    // Unmarking does not clear the site directly; the site's state is left to TestePagesMarquees.
    if (marque)
        m_site->Marque = true;
    else
        m_site->TestePagesMarquees();
}

void PageVue::setLocalCopy(bool copie)
{
    m_copieLocale = copie;
    if (copie && m_site)
        m_site->CopieLocale = true;
}

void PageVue::AddReqSite(std::shared_ptr<const RequeteSite> line)
{
    ReqSiteColl.push_back(std::move(line));
}

void PageVue::AddHTMLLocal(const QString& name, const LocalCopyLookup& lookup)
{
    // Most hold a single name: room for it alone rather than for a growing list.
    if (HTMLlocalColl.isEmpty())
        HTMLlocalColl.reserve(1);
    HTMLlocalColl.append(name);
    if (noteCopy(name, lookup))
        setLocalCopy(true);
}

void PageVue::AjouteDureeVisite(const QString& /*jour*/, const QString& heure)
{
    if (ReqSiteColl.empty())
        return;
    // A visit runs from the time of its last line to the given time; unreadable times add nothing.
    if (const auto d = SecondsBetweenTimes(ReqSiteColl.back()->Heure, heure)) {
        Durees.push_back(*d);
        DureeVisite += *d;
    }
}

bool PageVue::TesteExistenceFichiersLocaux(const LocalCopyLookup& lookup)
{
    const bool any = recountCopies(lookup);
    if (any)
        m_copieLocale = true;
    return any;
}

} // namespace keo

#pragma once

#include "HistoLines.h"
#include "HistoTree.h"

#include <QString>
#include <memory>
#include <vector>

namespace keo {

class Site;

// A page seen on a site of a search: its visits, their durations and local copies, and the
// pupil's mark.
class PageVue : public ElementWithCopies
{
public:
    QString Cle; // "page" followed by the number of pages of its site once it was added
    QString URL; // of its first visit
    QString UrlSite;
    QString Reste; // the page's identity within its site
    QString Cadre; // of its first visit
    QString Titre;

    // The owning site: a back reference, never an owner.
    keo::Site* Site() const { return m_site; }
    void setSite(keo::Site* site) { m_site = site; }

    int NVisites = 0;
    std::vector<std::shared_ptr<const RequeteSite>> ReqSiteColl; // one line per visit
    std::vector<int> Durees;                                     // seconds, one per closed visit
    int DureeVisite = 0;
    bool Suppr = false; // deleted in the viewer's current display

    // Marking a page marks its site; unmarking makes the site look at its pages again.
    bool Marque() const { return m_marque; }
    void setMarque(bool marque);

    // A copy of the page makes a copy of its site.
    bool CopieLocale() const { return m_copieLocale; }
    void setLocalCopy(bool copie);

    void AddReqSite(std::shared_ptr<const RequeteSite> line);
    // Appends the name; an existing file counts as one more copy, of the site too.
    void AddHTMLLocal(const QString& name, const LocalCopyLookup& lookup);
    // Closes the last visit at that time of day; the day is not used.
    void AjouteDureeVisite(const QString& jour, const QString& heure);
    // Counts the existing copies again; the site is left as it is.
    bool TesteExistenceFichiersLocaux(const LocalCopyLookup& lookup);

private:
    keo::Site* m_site = nullptr;
    bool m_marque = false;
    bool m_copieLocale = false;
};

} // namespace keo

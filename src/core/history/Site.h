#pragma once

#include "HistoLines.h"
#include "HistoTree.h"
#include "PageVue.h"

#include <QString>
#include <memory>
#include <unordered_map>

namespace keo {

// A site reached from a search, with the pages seen on it.
class Site
{
public:
    explicit Site(int numero = 0);

    int Numero = 0; // order within its search, from 1
    QString Cle;    // "site" followed by Numero
    QString NomServeur;
    PageVue* DerPageVue = nullptr; // the page that received the last visit
    int DureeVisite = 0;           // the sum of its pages' durations
    bool Marque = false;           // one of its pages at least is marked
    bool Suppr = false;            // deleted in the viewer's current display
    bool CopieLocale = false;      // one of its pages at least has an existing copy

    bool MemeSite(const RequeteSite& line) const;

    // One visit: to the page of the same rest when there is one (result false), else to a
    // new page appended to the site (result true).
    bool AddPage(std::shared_ptr<const RequeteSite> line, const LocalCopyLookup& lookup,
                 const QString& key = QString());

    // Closes the last visit of the last page visited, then sums the pages' durations again.
    void CalculeDuree(const QString& jour, const QString& heure);
    void TestePagesMarquees();
    // Counts again the copies of every page; never clears the site's CopieLocale.
    void TesteExistenceFichiersLocaux(const LocalCopyLookup& lookup);

    PageVue* ItemPage(int position) const { return m_pages.Item(position); }
    int CountPage() const { return m_pages.Count(); }
    void RemovePage(int position);
    const KeyedList<PageVue>& Pages() const { return m_pages; }

private:
    void sommeDurees();
    PageVue* pageOfReste(const QString& reste) const;
    void indexPages();

    KeyedList<PageVue> m_pages;
    // The first page of each rest, kept only for a site of many pages: most sites hold a page
    // or two, which a look along the pages finds as fast without an index per site. Not a
    // QHash: it reserves room for dozens at its first entry.
    std::unique_ptr<std::unordered_map<QString, PageVue*>> m_pageOfReste;
};

} // namespace keo

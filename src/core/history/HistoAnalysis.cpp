#include "Histo.h"
#include "IsIgnoredPage.h"
#include "core/base/Dialogs.h"
#include "core/base/ErrorHandler.h"
#include "core/base/TextFile.h"
#include "listes.h"

#include <QDirIterator>
#include <QScopeGuard>
#include <QSet>

namespace keo {
namespace {

const QString kGenreSession = QStringLiteral("O");
const QString kGenreMoteur = QStringLiteral("M");
const QString kGenreSite = QStringLiteral("S");

// Whether an identifier list holds a line's Ident, as listes::Present says, from a set of
// the list's identifiers made once for each text of the list rather than a search of the
// whole text for every line. The set keeps a copy of the text it was made from: a list
// changed since no longer shares its characters, which is how a change is seen.
class IdentSet
{
public:
    bool contient(const QString& ident, const QString& liste)
    {
        if (liste.isEmpty())
            return false;
        if (ident.isEmpty())
            return listes::Present(ident, liste);
        if (liste.constData() != m_texte.constData() || liste.size() != m_texte.size())
            refaire(liste);
        return m_idents.contains(ident.toCaseFolded());
    }

private:
    void refaire(const QString& liste)
    {
        m_texte = liste;
        m_idents.clear();
        // Only identifiers followed by CR LF count, as for listes::Present.
        qsizetype start = 0;
        for (qsizetype end = liste.indexOf(kCrLf); end >= 0; end = liste.indexOf(kCrLf, start)) {
            m_idents.insert(liste.mid(start, end - start).toCaseFolded());
            start = end + 2;
        }
    }

    QString m_texte;
    QSet<QString> m_idents;
};

thread_local IdentSet tSuppressions;
thread_local IdentSet tMarques;

// The steps of the second stage that create tree elements; each announces its element.
class TreeBuilder
{
public:
    explicit TreeBuilder(Histo& histo) : m_histo(histo), m_etat(histo.EtatAnalyse) {}

    void newSession()
    {
        ++m_etat.NbSessions;
        auto session = std::make_unique<Session>(m_etat.NbSessions);
        const QString cle = session->Cle;
        m_etat.SessionCourante = m_histo.SessionsColl.Add(std::move(session), cle);
        Q_EMIT m_histo.NouvSess(m_etat.SessionCourante);
    }

    void newSearch()
    {
        ++m_etat.NbRecherches;
        auto recherche = std::make_unique<Recherche>(m_etat.NbRecherches);
        const QString cle = recherche->Cle;
        m_etat.RechercheCourante = m_etat.SessionCourante->AddSearch(std::move(recherche), cle);
        Q_EMIT m_histo.NouvRech(m_etat.SessionCourante->Cle, cle);
        m_etat.NbSites = 0;
    }

    void newSite()
    {
        ++m_etat.NbSites;
        auto site = std::make_unique<Site>(m_etat.NbSites);
        const QString cle = site->Cle;
        m_etat.SiteCourant = m_etat.RechercheCourante->AddSite(std::move(site), cle);
        Q_EMIT m_histo.NouvSite(m_etat.SessionCourante->Cle, m_etat.RechercheCourante->Cle, cle);
    }

private:
    Histo& m_histo;
    HistoAnalysisState& m_etat;
};

// The lookup of the copies in `folder` as one listing of it gives them; a name that is not a
// plain file name is left to `lookup`.
LocalCopyLookup listedCopies(const QString& folder, const LocalCopyLookup& lookup)
{
    auto files = std::make_shared<QSet<QString>>();
    QDirIterator it(folder, QDir::Files | QDir::Hidden);
    while (it.hasNext()) {
        it.next();
        files->insert(it.fileName());
    }
    return [files, folder, lookup](const QString& name) {
        if (name.contains(u'/') || name.contains(u'\\') || name == QStringLiteral("..") ||
            name == QStringLiteral("."))
            return lookup ? lookup(name) : QString();
        return files->contains(name) ? folder + u'/' + name : QString();
    };
}

void closeTimeOfPreviousElement(Histo& histo, const HistoLine& line)
{
    HistoAnalysisState& etat = histo.EtatAnalyse;
    const QString& jour = std::visit([](const auto& l) -> const QString& { return l.Jour; }, line);
    const QString& heure =
        std::visit([](const auto& l) -> const QString& { return l.Heure; }, line);
    if (etat.DernierGenre == kGenreSite && etat.SiteCourant) {
        etat.SiteCourant->CalculeDuree(jour, heure);
        Q_EMIT histo.MajSite(etat.SessionCourante, etat.RechercheCourante, etat.SiteCourant, false);
    } else if (etat.DernierGenre == kGenreMoteur && etat.RechercheCourante) {
        etat.RechercheCourante->AjouteDureeVisite(jour, heure);
        Q_EMIT histo.MajRech(etat.SessionCourante, etat.RechercheCourante);
    }
}

void analyseSessionLine(Histo& histo, TreeBuilder& analyseur, const RequeteSession& session)
{
    HistoAnalysisState& etat = histo.EtatAnalyse;
    etat.NbSites = 0;
    etat.NbRecherches = 0;
    if (!etat.SessionCourante || !etat.SessionCourante->MemeSession(session))
        analyseur.newSession();
    etat.SessionCourante->AddSession(session);
    Q_EMIT histo.MajSess(etat.SessionCourante);
    etat.DernierGenre = kGenreSession;
}

void analyseSearchLine(Histo& histo, TreeBuilder& analyseur,
                       std::shared_ptr<const RequeteMoteur> moteur)
{
    HistoAnalysisState& etat = histo.EtatAnalyse;
    if (!etat.SessionCourante)
        analyseur.newSession();
    Recherche* precedente = nullptr;
    if (etat.NbRecherches != 0 && !etat.SessionCourante->NouvelleRecherche(*moteur, precedente)) {
        // A return to an earlier search of the session: its sites go on from its last.
        etat.RechercheCourante = precedente;
        etat.NbSites = precedente->CountSite();
        if (etat.NbSites != 0)
            etat.SiteCourant = precedente->ItemSite(etat.NbSites);
    } else {
        analyseur.newSearch();
    }
    etat.RechercheCourante->AddRech(std::move(moteur), histo.CopiesLocales());
    Q_EMIT histo.MajRech(etat.SessionCourante, etat.RechercheCourante);
    etat.DernierGenre = kGenreMoteur;
}

// Makes current the site the page belongs to: the site before it, one already in the search,
// or a new one, in a new search when the page opens none.
void selectSiteOfPage(Histo& histo, TreeBuilder& analyseur, const RequeteSite& page)
{
    HistoAnalysisState& etat = histo.EtatAnalyse;
    if (!etat.SessionCourante)
        analyseur.newSession();
    if (etat.NbSites != 0) {
        if (!etat.SiteCourant->MemeSite(page)) {
            if (etat.NbRecherches == 0)
                analyseur.newSearch();
            Site* present = nullptr;
            if (etat.RechercheCourante->SitePresent(page, present))
                etat.SiteCourant = present;
            else
                analyseur.newSite();
        }
    } else {
        if (histo.SiteLocal(page)) {
            analyseur.newSearch();
            etat.RechercheCourante->AddRechConsultLocale();
            Q_EMIT histo.MajRech(etat.SessionCourante, etat.RechercheCourante);
        } else if (etat.NbRecherches == 0) {
            analyseur.newSearch();
            etat.RechercheCourante->AddRechVide();
            Q_EMIT histo.MajRech(etat.SessionCourante, etat.RechercheCourante);
        }
        analyseur.newSite();
    }
}

void analyseSiteLine(Histo& histo, TreeBuilder& analyseur, std::shared_ptr<const RequeteSite> page)
{
    HistoAnalysisState& etat = histo.EtatAnalyse;
    selectSiteOfPage(histo, analyseur, *page);
    Site* site = etat.SiteCourant;
    site->NomServeur = page->Site;
    const QString pageIdent = page->Ident;
    const bool nouvelle = site->AddPage(std::move(page), histo.CopiesLocales());
    PageVue* vue = site->DerPageVue;
    vue->setSite(site);
    if (tMarques.contient(pageIdent, histo.ListeMarques))
        vue->setMarque(true);
    Q_EMIT histo.MajSite(etat.SessionCourante, etat.RechercheCourante, site, nouvelle);
    etat.DernierGenre = kGenreSite;
}

} // namespace

void Histo::AnalyseHistoComplet()
{
    Procedure proc(m_errors, "Histo", "AnalyseHistoComplet");
    // The state points into the sessions: it goes with them.
    EtatAnalyse = HistoAnalysisState();
    SessionsColl.Clear();

    // Every line's copy is looked up: one listing of the folder of saved pages instead of a
    // look at the disk per line, which would cost most of the analysis of a long history.
    const LocalCopyLookup lookup = m_copiesLocales;
    if (!m_copiesFolder.isEmpty())
        m_copiesLocales = listedCopies(m_copiesFolder, lookup);
    const auto restore = qScopeGuard([&] { m_copiesLocales = lookup; });

    const int count = Count();
    for (int position = 1; position <= count; ++position)
        AnalyseUneLigneHisto(position);
    Analyzed = true;
}

void Histo::AnalyseUneLigneHisto(int position)
{
    Procedure proc(m_errors, "Histo", "AnalyseUneLigneHisto");
    HistoAnalysisState& etat = EtatAnalyse;
    if (position == 1)
        etat = HistoAnalysisState();
    if (position < 1 || position > Count())
        return;
    TreeBuilder analyseur(*this);

    const HistoLine& line = Item(position);
    const auto* session = std::get_if<RequeteSession>(&line);

    // A deleted or useless line is as if it were not there: it leaves no element and closes no
    // duration, so that the next line closes the element before it once, and no visit is
    // counted twice.
    const QString& ident =
        std::visit([](const auto& l) -> const QString& { return l.Ident; }, line);
    if (tSuppressions.contient(ident, ListeSuppressions))
        return;
    const auto* site = std::get_if<RequeteSite>(&line);
    if (site && UrlInutile(*site))
        return;

    // The line closes the time spent on the element before it, unless it opens a session.
    if (!session)
        closeTimeOfPreviousElement(*this, line);

    if (session) {
        analyseSessionLine(*this, analyseur, *session);
        return;
    }
    if (auto moteur = ItemAs<const RequeteMoteur>(position)) {
        analyseSearchLine(*this, analyseur, std::move(moteur));
        return;
    }
    if (auto page = ItemAs<const RequeteSite>(position)) {
        analyseSiteLine(*this, analyseur, std::move(page));
        return;
    }

    m_dialogs.okBox(QStringLiteral("L'objet de l'historique à analyser n'a pas le bon type !!!"));
}

bool Histo::UrlInutile(const RequeteSite& line) const
{
    return IsIgnoredPage(line.URL, m_programFolder);
}

bool Histo::SiteLocal(const RequeteSite& line) const
{
    // A page read from the local disk: a drive of the other platform, or a file: address.
    if (line.Site.size() >= 2 && line.Site.at(1) == u':' && line.Site.at(0) >= u'C' &&
        line.Site.at(0) <= u'V')
        return true;
    return line.URL.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive);
}

} // namespace keo

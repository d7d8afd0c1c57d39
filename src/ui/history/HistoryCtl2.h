#pragma once

#include <QHash>
#include <QString>
#include <QWidget>

class QTreeWidget;
class QTreeWidgetItem;

namespace keo {

class AppState;
class Histo;
class PageVue;
class Recherche;
class Session;
class Site;

// The address of a node of the sessions tree: positions in the history's collections, 0 when
// absent.
struct AdresseNoeud
{
    int session = 0;
    int recherche = 0;
    int site = 0;
    int page = 0;
    bool operator==(const AdresseNoeud& other) const
    {
        return session == other.session && recherche == other.recherche && site == other.site &&
               page == other.page;
    }
};

// "sess3rech2site1page4" back to its four numbers.
AdresseNoeud LitCleNoeud(const QString& cle);

// The viewer of the open user's history. The tree follows the history's signals, so that a
// navigation shows at once.
class HistoryCtl2 : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool ModeProf MEMBER ModeProf)
    Q_PROPERTY(bool NavLocale MEMBER NavLocale)
    Q_PROPERTY(bool CachedURL MEMBER CachedURL)

public:
    explicit HistoryCtl2(AppState& app, QWidget* parent = nullptr);
    ~HistoryCtl2() override;

    bool ModeProf = false;
    bool NavLocale = false;
    bool CachedURL = false;

    // Fills the views from the open user's history; the properties are set before.
    void Init();
    void ArbreSessionsInitAffichage();
    Histo* CurrentHisto() const { return m_histo; }

    QTreeWidget* ArbreSessions() const { return m_arbreSessions; }
    // nullptr when the tree has no node of that key.
    QTreeWidgetItem* Noeud(const QString& cle) const;
    static QString CleNoeud(const QTreeWidgetItem* node);

private:
    void connecteHisto(Histo* histo);
    void construitDepuisModele();
    void retireSessionsVides();
    void replieSurDerniereBranche();

    QTreeWidgetItem* ajouteNoeud(QTreeWidgetItem* parent, const QString& cle, const QString& texte);
    void retireNoeud(QTreeWidgetItem* node);
    void ajoutePage(QTreeWidgetItem* siteNode, const QString& cleSite, PageVue& page);
    void majRecherche(Session* session, Recherche* recherche);
    void majSiteEtPage(Session* session, Recherche* recherche, Site* site, PageVue* page);

    void onNouvSess(Session* session);
    void onMajSess(Session* session);
    void onNouvRech(const QString& cleSession, const QString& cleRecherche);
    void onMajRech(Session* session, Recherche* recherche);
    void onMajRechCopies(Session* session, Recherche* recherche);
    void onNouvSite(const QString& cleSession, const QString& cleRecherche, const QString& cleSite);
    void onMajSite(Session* session, Recherche* recherche, Site* site, bool nouvellePage);
    void onPageMarked(Session* session, Recherche* recherche, Site* site, PageVue* page);

    AppState& m_app;
    Histo* m_histo = nullptr; // owned by the user
    QTreeWidget* m_arbreSessions;
    QTreeWidgetItem* m_racine = nullptr;
    // Node keys compare without regard to case, as the collections' keys do.
    QHash<QString, QTreeWidgetItem*> m_noeuds;
};

} // namespace keo

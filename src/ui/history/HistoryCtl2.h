#pragma once

#include <QHash>
#include <QString>
#include <QWidget>

class QComboBox;
class QListWidget;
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
    // The simple tree: one node per line after its root.
    QTreeWidget* Arbre() const { return m_arbre; }
    // The chronological list: one item per line.
    QListWidget* Chrono() const { return m_chrono; }
    // "Sessions", "Arbre", "Chrono"; shown in the administrator display only.
    QComboBox* SelecteurMode() const { return m_mode; }
    // The line a node of the simple tree stands for; 0 for its root.
    static int LigneNoeud(const QTreeWidgetItem* node);
    // nullptr when the tree has no node of that key.
    QTreeWidgetItem* Noeud(const QString& cle) const;
    static QString CleNoeud(const QTreeWidgetItem* node);

private:
    void connecteHisto(Histo* histo);
    void construitDepuisModele();
    void retireSessionsVides();
    void replieSurDerniereBranche(QTreeWidget* arbre, QTreeWidgetItem* racine);
    void choisitMode(int mode);

    // The list and the simple tree (HistoryCtl2Lignes.cpp).
    void videLignes();
    void ajouteLigne(int position, bool enDirect);
    QTreeWidgetItem* ajouteNoeudSimple(QTreeWidgetItem* parent, const QString& cle,
                                       const QString& texte, int position);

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
    void onLineAdded(int position);

    AppState& m_app;
    Histo* m_histo = nullptr; // owned by the user
    QTreeWidget* m_arbreSessions;
    QTreeWidgetItem* m_racine = nullptr;
    // Node keys compare without regard to case, as the collections' keys do.
    QHash<QString, QTreeWidgetItem*> m_noeuds;

    QComboBox* m_mode;
    QListWidget* m_chrono;
    QTreeWidget* m_arbre;
    QTreeWidgetItem* m_racineArbre = nullptr;
    // Where the simple tree stands: counters of the current session, request and site.
    int m_numSession = 0;
    int m_numRequete = 0;
    int m_numSite = 0;
    QString m_hotePrecedent;
    QTreeWidgetItem* m_noeudSession = nullptr;
    QTreeWidgetItem* m_noeudRequete = nullptr;
    QTreeWidgetItem* m_noeudSite = nullptr;
};

} // namespace keo

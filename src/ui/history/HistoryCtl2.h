#pragma once

#include "core/history/listes.h"

#include <QHash>
#include <QString>
#include <QWidget>

class QAction;
class QComboBox;
class QListWidget;
class QMenu;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace keo {

class Dialogs;
struct AppSettings;
class UserSession;
class Histo;
class PageVue;
class Recherche;
class Session;
class Site;

// The address of a node of the sessions tree: positions in the history's collections, 0 when
// absent.
struct NodeAddress
{
    int session = 0;
    int recherche = 0;
    int site = 0;
    int page = 0;
    bool operator==(const NodeAddress& other) const
    {
        return session == other.session && recherche == other.recherche && site == other.site &&
               page == other.page;
    }
};

// "sess3rech2site1page4" back to its four numbers.
NodeAddress ParseNodeKey(const QString& cle);

// The viewer of the open user's history. The tree follows the history's signals, so that a
// navigation shows at once.
class ElementWithCopies;

class HistoryCtl2 : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool ModeProf MEMBER ModeProf)
    Q_PROPERTY(bool NavLocale MEMBER NavLocale)
    Q_PROPERTY(bool CachedURL MEMBER CachedURL)

public:
    explicit HistoryCtl2(Dialogs& dialogs, AppSettings& settings, UserSession& session,
                         QWidget* parent = nullptr);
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
    static QString NodeKey(const QTreeWidgetItem* node);
    // The simple tree: one node per line after its root.
    QTreeWidget* Arbre() const { return m_arbre; }
    // The chronological list: one item per line.
    QListWidget* Chrono() const { return m_chrono; }
    // "Sessions", "Arbre", "Chrono"; shown in the administrator display only.
    QComboBox* SelecteurMode() const { return m_mode; }
    // The line a node of the simple tree stands for; 0 for its root.
    static int NodeLine(const QTreeWidgetItem* node);

    // The toolbar's buttons "AffMarques" and "AffCopie" (the second one with NavLocale only).
    QToolBar* BarreOutils() const { return m_barre; }
    QAction* BoutonAffMarques() const { return m_affMarques; }
    QAction* BoutonAffCopie() const { return m_affCopie; }
    // Its entries, in order: "Afficher le document local" (never shown), "Afficher le document
    // distant", "Marquer/Démarquer", "Supprimer".
    QMenu* MenuContextuel() const { return m_menu; }

    // A click on a node of the sessions tree; the other button opens the context menu.
    void ClicArbreSessions(QTreeWidgetItem* node, Qt::MouseButton bouton);
    // Closes sessions and searches, opens the sites holding marked pages.
    void AffMarques();
    // The next copy of the page or search last clicked, from the first after the last.
    void AffCopie();
    // A click in the simple tree reopens its line, whatever NavLocale says.
    void ClicArbre(QTreeWidgetItem* node);
    // A click on the list's item at that row (from 0).
    void ClicChrono(int ligne, Qt::MouseButton bouton);
    // Selects the search or page owning the copy of that name and shows it; false when none
    // does.
    bool AfficheCopieLocaleDansArbreSessions(const QString& nom);

public Q_SLOTS:
    // The host closes: the copies of the last session are looked up once more.
    void CloseCtl();

Q_SIGNALS:
    // Asks the host to show a document: a local copy's full path or an address.
    void ReplayURL(const QString& adresse);
    // No document can be shown; the code is always 0.
    void ErrorURL(int code);
    // Asks the host to go to the page on the Internet.
    void NavURLdistant(const QString& adresse);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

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
    // Keeps the last lines in sight in the list and the simple tree, once each is shown.
    void defileVues();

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

    // Clicks, marks and deletions (HistoryCtl2Actions.cpp).
    void construitBarreEtMenu();
    // The elements of the selected node, read again from its key: the history may have
    // been analysed again since the click.
    struct Selection
    {
        NodeAddress adresse;
        Session* session = nullptr;
        Recherche* recherche = nullptr;
        keo::Site* site = nullptr;
        PageVue* page = nullptr;
    };
    Selection selection(const QString& cle) const;
    void copiesEcritesDepuis(PageVue& page);
    void afficheCopie(const QString& nom);
    void afficheCopies(const ElementWithCopies& element);
    void ouvreMenu(const QString& adresse, bool marquer, bool supprimer);
    void menuDistant();
    void menuLocal();
    void menuMarquer();
    void menuSupprimer();
    void supprimeSite(QTreeWidgetItem* siteNode, keo::Site& site);
    bool trouveCopie(QTreeWidgetItem* node, const ElementWithCopies& element, const QString& nom);

    Dialogs& m_dialogs;
    AppSettings& m_settings;
    UserSession& m_session;
    Histo* m_histo = nullptr; // owned by the user
    QTreeWidget* m_arbreSessions;
    QTreeWidgetItem* m_racine = nullptr;
    // Node keys compare without regard to case, as the collections' keys do.
    QHash<QString, QTreeWidgetItem*> m_noeuds;

    QToolBar* m_barre;
    QAction* m_affMarques;
    QAction* m_affCopie;
    QMenu* m_menu;
    QAction* m_menuLocal;
    QAction* m_menuDistant;
    QAction* m_menuMarquer;
    QAction* m_menuSupprimer;
    QString m_cleSelection;  // of the node last clicked in the sessions tree
    QString m_adresseMenu;   // of the element whose menu is open
    QString m_derniereCopie; // full path of the last copy shown
    QString m_listeCyclee;   // the copies cycled by "AffCopie"
    IdentListIterator m_cycle;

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
    // What a view not shown still has to scroll to: the last lines of the list, the last
    // node of the simple tree.
    bool m_chronoADefiler = false;
    QTreeWidgetItem* m_noeudADefiler = nullptr;
};

} // namespace keo

#pragma once

#include "core/history/listes.h"
#include "ui/history/SessionsTreeBuilder.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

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
class ElementWithCopies;
class HistoryLinesBuilder;
class Histo;
class PageVue;
class Recherche;
class Site;

// The viewer of the open user's history, three ways: the sessions tree, the simple tree and
// the chronological list, whose contents follow the history (SessionsTreeBuilder,
// HistoryLinesBuilder). The control holds the views, the toolbar and the context menu, and
// turns clicks into the host's events.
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
    Histo* CurrentHisto() const;

    QTreeWidget* SessionsTree() const { return m_sessionsTree; }
    // The node of the sessions tree of that key; nullptr when there is none.
    QTreeWidgetItem* Node(const QString& key) const;
    static QString NodeKey(const QTreeWidgetItem* node);
    // The simple tree: one node per line after its root.
    QTreeWidget* SimpleTree() const { return m_simpleTree; }
    // The chronological list: one item per line.
    QListWidget* ChronologicalList() const { return m_list; }
    // "Sessions", "Arbre", "Chrono"; shown in the administrator display only.
    QComboBox* ModeSelector() const { return m_modeSelector; }
    // The line a node of the simple tree stands for; 0 for its root.
    static int NodeLine(const QTreeWidgetItem* node);

    // The toolbar's buttons "AffMarques" and "AffCopie" (the second one with NavLocale only).
    QToolBar* Toolbar() const { return m_toolbar; }
    QAction* AffMarquesButton() const { return m_affMarquesButton; }
    QAction* AffCopieButton() const { return m_affCopieButton; }
    // Its entries, in order: "Afficher le document local" (never shown), "Afficher le document
    // distant", "Marquer/Démarquer", "Supprimer".
    QMenu* ContextMenu() const { return m_menu; }

    // A click on a node of the sessions tree; the other button opens the context menu.
    void ClickSessionsTree(QTreeWidgetItem* node, Qt::MouseButton button);
    // Closes sessions and searches, opens the sites holding marked pages.
    void AffMarques();
    // The next copy of the page or search last clicked, from the first after the last.
    void AffCopie();
    // A click in the simple tree reopens its line, whatever NavLocale says.
    void ClickSimpleTree(QTreeWidgetItem* node);
    // A click on the list's item at that row (from 0).
    void ClickChronologicalList(int row, Qt::MouseButton button);
    // Selects the search or page owning the copy of that name and shows it; false when none
    // does.
    bool AfficheCopieLocaleDansArbreSessions(const QString& name);

public Q_SLOTS:
    // The host closes: the copies of the last session are looked up once more.
    void CloseCtl();

Q_SIGNALS:
    // Asks the host to show a document: a local copy's full path or an address.
    void ReplayURL(const QString& address);
    // No document can be shown; the code is always 0.
    void ErrorURL(int code);
    // The element clicked names copies, and none of them is on the disk.
    void CopyUnavailable();
    // Asks the host to go to the page on the Internet.
    void NavURLdistant(const QString& address);

private:
    void layOut();
    void showMode(int mode);

    // Clicks, marks and deletions (HistoryCtl2Actions.cpp).
    void buildToolbar();
    void buildContextMenu();
    void connectClicks();
    void clickPage(PageVue* page, bool left);
    void clickSite(Site* site, bool left);
    void clickSearch(Recherche* search, bool left);
    void lookUpCopiesAgain(PageVue& page);
    void showCopy(const QString& name);
    void showCopies(const ElementWithCopies& element);
    void openMenu(const QString& address, bool mark, bool remove);
    void menuShowRemote();
    void menuShowLocal();
    void menuToggleMark();
    void menuDelete();
    void deletePage(QTreeWidgetItem* pageNode, Site& site, PageVue& page);
    void deleteSite(QTreeWidgetItem* siteNode, Site& site);

    Dialogs& m_dialogs;
    AppSettings& m_settings;
    UserSession& m_session;
    QPointer<Histo> m_histo; // owned by the user

    // In the order they are made, which is the order of the focus chain.
    QTreeWidget* m_sessionsTree;
    QComboBox* m_modeSelector;
    QListWidget* m_list;
    QTreeWidget* m_simpleTree;
    // They go before the views they fill, which go with the widget's children.
    std::unique_ptr<SessionsTreeBuilder> m_sessions;
    std::unique_ptr<HistoryLinesBuilder> m_lines;

    QToolBar* m_toolbar = nullptr;
    QAction* m_affMarquesButton = nullptr;
    QAction* m_affCopieButton = nullptr;
    QMenu* m_menu = nullptr;
    QAction* m_menuShowLocal = nullptr;
    QAction* m_menuShowRemote = nullptr;
    QAction* m_menuToggleMark = nullptr;
    QAction* m_menuDelete = nullptr;
    QString m_selectedKey;  // of the node last clicked in the sessions tree
    QString m_menuAddress;  // of the element whose menu is open
    QString m_lastCopy;     // full path of the last copy shown
    QString m_cycledCopies; // the copies cycled by "AffCopie"
    IdentListIterator m_cycle;
};

} // namespace keo

// The sessions tree's clicks, the toolbar and the context menu: copies shown, marks and
// deletions.
#include "HistoryCtl2.h"
#include "core/base/AppSettings.h"
#include "core/base/Dialogs.h"
#include "core/base/TextFile.h"
#include "core/history/Histo.h"
#include "core/shell/UserSession.h"

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QListWidget>
#include <QMenu>
#include <QToolBar>
#include <QTreeWidget>

namespace keo {
namespace {

bool isPseudoSearch(const QString& texte)
{
    return texte == QStringLiteral("Consultation directe") ||
           texte == QStringLiteral("Consultation locale");
}

void addIdents(const PageVue& page, QString& idents)
{
    for (const auto& ligne : page.ReqSiteColl)
        idents += ligne->Ident + kCrLf;
}

} // namespace

void HistoryCtl2::construitBarreEtMenu()
{
    m_barre = new QToolBar(this);
    // The keys name the buttons; the pupil reads their captions.
    m_barre->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_affMarques = m_barre->addAction(QStringLiteral("Pages marquées"));
    m_affMarques->setObjectName(QStringLiteral("AffMarques"));
    m_affMarques->setToolTip(QStringLiteral("Afficher les pages marquées"));
    m_affCopie = m_barre->addAction(QStringLiteral("Copie suivante"));
    m_affCopie->setObjectName(QStringLiteral("AffCopie"));
    m_affCopie->setToolTip(QStringLiteral("Afficher la copie suivante quand elle existe"));
    m_affCopie->setVisible(false);
    connect(m_affMarques, &QAction::triggered, this, &HistoryCtl2::AffMarques);
    connect(m_affCopie, &QAction::triggered, this, &HistoryCtl2::AffCopie);

    m_menu = new QMenu(this);
    m_menuLocal = m_menu->addAction(QStringLiteral("Afficher le document local"));
    m_menuLocal->setVisible(false);
    m_menuDistant = m_menu->addAction(QStringLiteral("Afficher le document distant"));
    m_menuMarquer = m_menu->addAction(QStringLiteral("Marquer/Démarquer"));
    m_menuSupprimer = m_menu->addAction(QStringLiteral("Supprimer"));
    connect(m_menuLocal, &QAction::triggered, this, &HistoryCtl2::menuLocal);
    connect(m_menuDistant, &QAction::triggered, this, &HistoryCtl2::menuDistant);
    connect(m_menuMarquer, &QAction::triggered, this, &HistoryCtl2::menuMarquer);
    connect(m_menuSupprimer, &QAction::triggered, this, &HistoryCtl2::menuSupprimer);

    m_arbreSessions->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_arbreSessions, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* node) { ClicArbreSessions(node, Qt::LeftButton); });
    connect(m_arbreSessions, &QTreeWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) {
                if (QTreeWidgetItem* node = m_arbreSessions->itemAt(pos))
                    ClicArbreSessions(node, Qt::RightButton);
            });
    connect(m_arbre, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* node) { ClicArbre(node); });
    connect(m_chrono, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { ClicChrono(m_chrono->row(item), Qt::LeftButton); });
}

HistoryCtl2::Selection HistoryCtl2::selection(const QString& cle) const
{
    Selection s;
    s.adresse = ParseNodeKey(cle);
    if (!m_histo || cle.isEmpty())
        return s;
    s.session = m_histo->SessionsColl.Item(s.adresse.session);
    s.recherche = s.session ? s.session->ItemSearch(s.adresse.recherche) : nullptr;
    s.site = s.recherche ? s.recherche->ItemSite(s.adresse.site) : nullptr;
    s.page = s.site ? s.site->ItemPage(s.adresse.page) : nullptr;
    return s;
}

void HistoryCtl2::afficheCopie(const QString& nom)
{
    const QString chemin = m_histo && !nom.isEmpty() ? m_histo->CopiesLocales()(nom) : QString();
    if (chemin.isEmpty())
        return;
    m_derniereCopie = chemin;
    Q_EMIT ReplayURL(chemin);
}

void HistoryCtl2::afficheCopies(const ElementWithCopies& element)
{
    if (element.NombreCopiesLocales < 2) {
        afficheCopie(element.HTMLlocal);
        return;
    }
    m_listeCyclee = element.ListeFichiersLocaux;
    afficheCopie(m_cycle.Suivant(m_listeCyclee, true));
}

void HistoryCtl2::copiesEcritesDepuis(PageVue& page)
{
    // A page's copy is written after its line was read: a viewer built in between would
    // otherwise never replay it.
    if (m_histo)
        page.TesteExistenceFichiersLocaux(m_histo->CopiesLocales());
}

void HistoryCtl2::ClicArbreSessions(QTreeWidgetItem* node, Qt::MouseButton bouton)
{
    if (!node)
        return;
    m_cleSelection = NodeKey(node);
    m_listeCyclee.clear();
    const bool gauche = bouton == Qt::LeftButton;
    if (gauche && !NavLocale)
        return;
    const Selection s = selection(m_cleSelection);
    if (s.adresse.page != 0) {
        if (!s.page)
            return;
        if (gauche) {
            copiesEcritesDepuis(*s.page);
            afficheCopies(*s.page);
        } else
            ouvreMenu(s.page->URL, true, true);
    } else if (s.adresse.site != 0) {
        PageVue* premiere = s.site ? s.site->ItemPage(1) : nullptr;
        if (!premiere)
            return;
        if (gauche) {
            copiesEcritesDepuis(*premiere);
            afficheCopie(premiere->HTMLlocal);
        } else
            ouvreMenu(premiere->URL, false, true);
    } else if (s.adresse.recherche != 0) {
        if (!s.recherche || isPseudoSearch(s.recherche->NomMoteur))
            return;
        if (gauche) {
            afficheCopies(*s.recherche);
        } else {
            const RequeteMoteur* derniere = s.recherche->DerRech();
            ouvreMenu(derniere ? derniere->URL : QString(), false, false);
        }
    }
}

void HistoryCtl2::ouvreMenu(const QString& adresse, bool marquer, bool supprimer)
{
    m_adresseMenu = adresse;
    m_menuMarquer->setEnabled(marquer);
    m_menuSupprimer->setEnabled(supprimer);
    m_menu->popup(QCursor::pos());
}

void HistoryCtl2::menuDistant()
{
    Q_EMIT ReplayURL(m_adresseMenu);
    Q_EMIT NavURLdistant(m_adresseMenu);
}

void HistoryCtl2::menuLocal()
{
    Q_EMIT ReplayURL(m_derniereCopie);
}

void HistoryCtl2::menuMarquer()
{
    const Selection s = selection(m_cleSelection);
    if (!s.page || !m_histo)
        return;
    // The history saves the marks and tells the tree, which recolours the page and its site.
    m_histo->BasculeMarquePage(s.session, s.recherche, s.site, s.page);
}

void HistoryCtl2::menuSupprimer()
{
    QTreeWidgetItem* node = Noeud(m_cleSelection);
    const Selection s = selection(m_cleSelection);
    if (!node || !m_histo || !s.site || (s.adresse.page != 0 && !s.page))
        return;
    const QString question =
        s.page ? QStringLiteral("Supprimer la page ") + node->text(0) + QStringLiteral(" ?")
               : QStringLiteral("Supprimer le site ") + node->text(0) + QStringLiteral(" ?");
    if (m_dialogs.question(question, DialogButtons::YesNoCancel, DialogAnswer::Yes,
                           QStringLiteral("Supprimer")) != DialogAnswer::Yes)
        return;
    m_cleSelection.clear();
    if (!s.page) {
        supprimeSite(node, *s.site);
        return;
    }
    s.page->Suppr = true;
    if (s.site->CountPage() == 1)
        s.site->Suppr = true;
    QString idents;
    addIdents(*s.page, idents);
    m_histo->AjouteListeIdentSup(idents);
    QTreeWidgetItem* siteNode = node->parent();
    if (siteNode && siteNode->childCount() == 1)
        supprimeSite(siteNode, *s.site);
    else
        retireNoeud(node);
}

void HistoryCtl2::supprimeSite(QTreeWidgetItem* siteNode, keo::Site& site)
{
    site.Suppr = true;
    QString idents;
    for (const auto& page : site.Pages()) {
        page->Suppr = true;
        addIdents(*page, idents);
    }
    m_histo->AjouteListeIdentSup(idents);
    QTreeWidgetItem* rechercheNode = siteNode->parent();
    if (rechercheNode && rechercheNode->childCount() == 1 && isPseudoSearch(rechercheNode->text(0)))
        retireNoeud(rechercheNode);
    else
        retireNoeud(siteNode);
}

void HistoryCtl2::AffMarques()
{
    for (int i = 0; i < m_racine->childCount(); ++i) {
        QTreeWidgetItem* sessionNode = m_racine->child(i);
        sessionNode->setExpanded(false);
        for (int j = 0; j < sessionNode->childCount(); ++j) {
            QTreeWidgetItem* rechercheNode = sessionNode->child(j);
            rechercheNode->setExpanded(false);
            for (int k = 0; k < rechercheNode->childCount(); ++k) {
                QTreeWidgetItem* siteNode = rechercheNode->child(k);
                const Selection s = selection(NodeKey(siteNode));
                const bool marque = s.site && s.site->Marque;
                siteNode->setExpanded(marque);
                if (marque) {
                    sessionNode->setExpanded(true);
                    rechercheNode->setExpanded(true);
                    m_arbreSessions->scrollToItem(siteNode);
                }
            }
        }
    }
}

void HistoryCtl2::AffCopie()
{
    if (m_listeCyclee.isEmpty())
        return;
    QString nom = m_cycle.Suivant(m_listeCyclee, false);
    if (nom.isEmpty())
        nom = m_cycle.Suivant(m_listeCyclee, true);
    afficheCopie(nom);
}

void HistoryCtl2::ClicArbre(QTreeWidgetItem* node)
{
    const int position = NodeLine(node);
    if (!m_histo || position < 1 || position > m_histo->Count())
        return;
    const HistoLine& ligne = m_histo->Item(position);
    QString adresse;
    QString nom;
    if (const auto* site = std::get_if<RequeteSite>(&ligne)) {
        adresse = site->URL;
        nom = site->FichierHTMLLocal;
    } else if (const auto* moteur = std::get_if<RequeteMoteur>(&ligne)) {
        adresse = moteur->URL;
        nom = moteur->FichierHTMLLocal;
    } else {
        return; // a session line
    }
    if (m_settings.ReloadPage && !CachedURL) {
        Q_EMIT ReplayURL(adresse);
        return;
    }
    const QString chemin = nom.isEmpty() ? QString() : m_histo->CopiesLocales()(nom);
    if (chemin.isEmpty()) {
        Q_EMIT ErrorURL(0);
        return;
    }
    m_derniereCopie = chemin;
    Q_EMIT ReplayURL(chemin);
}

void HistoryCtl2::ClicChrono(int ligne, Qt::MouseButton bouton)
{
    const int position = ligne + 1;
    if (bouton != Qt::LeftButton || !NavLocale || !m_histo || position < 1 ||
        position > m_histo->Count())
        return;
    const HistoLine& l = m_histo->Item(position);
    if (const auto* site = std::get_if<RequeteSite>(&l))
        afficheCopie(site->FichierHTMLLocal);
    else if (const auto* moteur = std::get_if<RequeteMoteur>(&l))
        afficheCopie(moteur->FichierHTMLLocal);
}

bool HistoryCtl2::trouveCopie(QTreeWidgetItem* node, const ElementWithCopies& element,
                              const QString& nom)
{
    const bool trouve = element.NombreCopiesLocales < 2
                            ? element.HTMLlocal == nom
                            : listes::Identifiers(element.ListeFichiersLocaux).contains(nom);
    if (!trouve)
        return false;
    m_arbreSessions->scrollToItem(node);
    m_arbreSessions->setCurrentItem(node);
    afficheCopie(nom);
    return true;
}

bool HistoryCtl2::AfficheCopieLocaleDansArbreSessions(const QString& nom)
{
    // An empty name would match every element without a copy.
    if (nom.isEmpty() || !m_histo)
        return false;
    for (int i = 0; i < m_racine->childCount(); ++i) {
        QTreeWidgetItem* sessionNode = m_racine->child(i);
        for (int j = 0; j < sessionNode->childCount(); ++j) {
            QTreeWidgetItem* rechercheNode = sessionNode->child(j);
            const Selection r = selection(NodeKey(rechercheNode));
            if (r.recherche && trouveCopie(rechercheNode, *r.recherche, nom))
                return true;
            for (int k = 0; k < rechercheNode->childCount(); ++k) {
                QTreeWidgetItem* siteNode = rechercheNode->child(k);
                for (int p = 0; p < siteNode->childCount(); ++p) {
                    QTreeWidgetItem* pageNode = siteNode->child(p);
                    const Selection s = selection(NodeKey(pageNode));
                    if (s.page && trouveCopie(pageNode, *s.page, nom))
                        return true;
                }
            }
        }
    }
    return false;
}

void HistoryCtl2::CloseCtl()
{
    if (m_histo)
        m_histo->VerifieCopiesLocalesDerniereSession();
    QCoreApplication::processEvents();
}

} // namespace keo

#include "HistoryCtl2.h"

#include "core/base/AppSettings.h"
#include "core/base/Dialogs.h"
#include "core/history/Histo.h"
#include "core/history/SessionsTreeText.h"
#include "core/history/listes.h"
#include "core/shell/UserSession.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <functional>

namespace keo {
namespace {

const QString kCleRacine = QStringLiteral("root");
const QColor kTexteMarque(0, 0, 159);
const QColor kFondMarque(224, 239, 239);

int numberAfter(const QString& cle, const QString& partie)
{
    const QRegularExpression re(partie + QStringLiteral("(\\d+)"),
                                QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = re.match(cle);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

void colourNode(QTreeWidgetItem* node, bool marque)
{
    node->setForeground(0, marque ? kTexteMarque : QColor(Qt::black));
    node->setBackground(0, marque ? kFondMarque : QColor(Qt::white));
}

void setNodeBold(QTreeWidgetItem* node, bool gras)
{
    QFont font = node->font(0);
    font.setBold(gras);
    node->setFont(0, font);
}

bool isNodeBold(const QTreeWidgetItem* node)
{
    return node->font(0).bold();
}

} // namespace

NodeAddress ParseNodeKey(const QString& cle)
{
    return {numberAfter(cle, QStringLiteral("sess")), numberAfter(cle, QStringLiteral("rech")),
            numberAfter(cle, QStringLiteral("site")), numberAfter(cle, QStringLiteral("page"))};
}

HistoryCtl2::HistoryCtl2(Dialogs& dialogs, AppSettings& settings, UserSession& session,
                         QWidget* parent)
    : QWidget(parent), m_dialogs(dialogs), m_settings(settings), m_session(session),
      m_arbreSessions(new QTreeWidget(this)), m_mode(new QComboBox(this)),
      m_chrono(new QListWidget(this)), m_arbre(new QTreeWidget(this))
{
    // Rows of one height: a view of tens of thousands of lines scrolls without measuring
    // each of them.
    for (QTreeWidget* arbre : {m_arbreSessions, m_arbre}) {
        arbre->setHeaderHidden(true);
        arbre->setColumnCount(1);
        arbre->setUniformRowHeights(true);
    }
    m_chrono->setUniformItemSizes(true);
    m_chrono->installEventFilter(this);
    m_arbre->installEventFilter(this);
    construitBarreEtMenu();
    m_mode->hide();
    auto* bandes = new QHBoxLayout;
    bandes->setContentsMargins(0, 0, 0, 0);
    bandes->addWidget(m_barre);
    bandes->addWidget(m_mode);
    bandes->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(bandes);
    layout->addWidget(m_arbreSessions);
    layout->addWidget(m_arbre);
    layout->addWidget(m_chrono);
    m_arbre->hide();
    m_chrono->hide();
    connect(m_mode, &QComboBox::currentIndexChanged, this, &HistoryCtl2::choisitMode);
    ArbreSessionsInitAffichage();
}

HistoryCtl2::~HistoryCtl2() = default;

void HistoryCtl2::Init()
{
    {
        const QSignalBlocker calme(m_mode);
        m_mode->clear();
        m_mode->addItems(
            {QStringLiteral("Sessions"), QStringLiteral("Arbre"), QStringLiteral("Chrono")});
        m_mode->setCurrentIndex(0);
    }
    choisitMode(0);
    m_mode->setVisible(ModeProf);
    m_affCopie->setVisible(NavLocale);
    connecteHisto(m_session.CurrentHisto());
    videLignes();
    if (m_histo) {
        for (int position = 1; position <= m_histo->Count(); ++position)
            ajouteLigne(position, false);
    }
    replieSurDerniereBranche(m_arbre, m_racineArbre);
    ArbreSessionsInitAffichage();
    if (!m_histo)
        return;
    if (m_histo->Analyzed)
        construitDepuisModele();
    else
        m_histo->AnalyseHistoComplet(); // its signals build the tree
    retireSessionsVides();
    replieSurDerniereBranche(m_arbreSessions, m_racine);
}

void HistoryCtl2::choisitMode(int mode)
{
    m_arbreSessions->setVisible(mode == 0);
    m_arbre->setVisible(mode == 1);
    m_chrono->setVisible(mode == 2);
}

void HistoryCtl2::ArbreSessionsInitAffichage()
{
    m_arbreSessions->clear();
    m_noeuds.clear();
    m_racine = new QTreeWidgetItem(m_arbreSessions, QStringList(QStringLiteral("Sessions")));
    m_racine->setData(0, Qt::UserRole, kCleRacine);
    m_noeuds.insert(kCleRacine, m_racine);
}

QTreeWidgetItem* HistoryCtl2::Noeud(const QString& cle) const
{
    return m_noeuds.value(cle.toLower(), nullptr);
}

QString HistoryCtl2::NodeKey(const QTreeWidgetItem* node)
{
    return node ? node->data(0, Qt::UserRole).toString() : QString();
}

void HistoryCtl2::connecteHisto(Histo* histo)
{
    if (m_histo == histo)
        return;
    if (m_histo)
        disconnect(m_histo, nullptr, this, nullptr);
    m_histo = histo;
    if (!histo)
        return;
    connect(histo, &QObject::destroyed, this, [this] { m_histo = nullptr; });
    connect(histo, &Histo::NouvSess, this, &HistoryCtl2::onNouvSess);
    connect(histo, &Histo::MajSess, this, &HistoryCtl2::onMajSess);
    connect(histo, &Histo::NouvRech, this, &HistoryCtl2::onNouvRech);
    connect(histo, &Histo::MajRech, this, &HistoryCtl2::onMajRech);
    connect(histo, &Histo::MajRechCopies, this, &HistoryCtl2::onMajRechCopies);
    connect(histo, &Histo::NouvSite, this, &HistoryCtl2::onNouvSite);
    connect(histo, &Histo::MajSite, this, &HistoryCtl2::onMajSite);
    connect(histo, &Histo::PageMarked, this, &HistoryCtl2::onPageMarked);
    connect(histo, &Histo::LineAdded, this, &HistoryCtl2::onLineAdded);
}

void HistoryCtl2::construitDepuisModele()
{
    for (const auto& session : m_histo->SessionsColl) {
        QTreeWidgetItem* sessionNode =
            ajouteNoeud(m_racine, session->Cle, sessionstreetext::SessionText(*session));
        for (const auto& recherche : session->Searches()) {
            const QString cleRecherche = session->Cle + recherche->Cle;
            QTreeWidgetItem* rechercheNode =
                ajouteNoeud(sessionNode, cleRecherche, QStringLiteral("nouvelle recherche "));
            rechercheNode->setText(0, sessionstreetext::SearchText(*recherche, ModeProf));
            setNodeBold(rechercheNode, sessionstreetext::IsSearchBold(*recherche));
            for (const auto& site : recherche->Sites()) {
                if (site->Suppr)
                    continue;
                const QString cleSite = cleRecherche + site->Cle;
                QTreeWidgetItem* siteNode =
                    ajouteNoeud(rechercheNode, cleSite, QStringLiteral("site"));
                siteNode->setText(0, sessionstreetext::SiteText(*site, ModeProf));
                bool gras = false;
                for (const auto& page : site->Pages()) {
                    if (page->Suppr)
                        continue;
                    ajoutePage(siteNode, cleSite, *page);
                    if (page->Marque())
                        site->Marque = true;
                    gras = gras || sessionstreetext::IsPageBold(*page);
                }
                setNodeBold(siteNode, gras);
                colourNode(siteNode, site->Marque);
            }
        }
    }
}

void HistoryCtl2::retireSessionsVides()
{
    const QStringList vides = listes::Identifiers(m_histo->ListeIndexSessionsVides());
    for (const QString& numero : vides)
        retireNoeud(Noeud(QStringLiteral("sess") + numero));
}

void HistoryCtl2::replieSurDerniereBranche(QTreeWidget* arbre, QTreeWidgetItem* racine)
{
    racine->setExpanded(true);
    QTreeWidgetItem* parent = racine;
    for (int niveau = 0; niveau < 3 && parent->childCount() > 0; ++niveau) {
        const int last = parent->childCount() - 1;
        for (int i = 0; i < last; ++i)
            parent->child(i)->setExpanded(false);
        parent = parent->child(last);
        parent->setExpanded(true);
        arbre->scrollToItem(parent);
    }
}

QTreeWidgetItem* HistoryCtl2::ajouteNoeud(QTreeWidgetItem* parent, const QString& cle,
                                          const QString& texte)
{
    // A key already shown is a node the history announces again: it keeps its place.
    if (QTreeWidgetItem* existing = Noeud(cle))
        return existing;
    auto* node = new QTreeWidgetItem(parent, QStringList(texte));
    node->setData(0, Qt::UserRole, cle);
    colourNode(node, false);
    m_noeuds.insert(cle.toLower(), node);
    return node;
}

void HistoryCtl2::retireNoeud(QTreeWidgetItem* node)
{
    if (!node || node == m_racine)
        return;
    const std::function<void(QTreeWidgetItem*)> oublie = [&](QTreeWidgetItem* item) {
        m_noeuds.remove(NodeKey(item).toLower());
        for (int i = 0; i < item->childCount(); ++i)
            oublie(item->child(i));
    };
    oublie(node);
    delete node;
}

void HistoryCtl2::ajoutePage(QTreeWidgetItem* siteNode, const QString& cleSite, PageVue& page)
{
    QTreeWidgetItem* pageNode = ajouteNoeud(siteNode, cleSite + page.Cle, QString());
    pageNode->setText(0, sessionstreetext::PageText(page, ModeProf));
    setNodeBold(pageNode, sessionstreetext::IsPageBold(page));
    colourNode(pageNode, page.Marque());
}

void HistoryCtl2::majRecherche(Session* session, Recherche* recherche)
{
    QTreeWidgetItem* node = Noeud(session->Cle + recherche->Cle);
    if (!node)
        return;
    node->setText(0, sessionstreetext::SearchText(*recherche, ModeProf));
    setNodeBold(node, sessionstreetext::IsSearchBold(*recherche));
}

void HistoryCtl2::majSiteEtPage(Session* session, Recherche* recherche, Site* site, PageVue* page)
{
    const QString cleSite = session->Cle + recherche->Cle + site->Cle;
    QTreeWidgetItem* siteNode = Noeud(cleSite);
    if (!siteNode)
        return; // deleted in this display
    siteNode->setText(0, sessionstreetext::SiteText(*site, ModeProf));
    setNodeBold(siteNode, site->CopieLocale);
    if (page && !page->Suppr) {
        if (m_histo)
            page->TesteExistenceFichiersLocaux(m_histo->CopiesLocales());
        QTreeWidgetItem* pageNode = Noeud(cleSite + page->Cle);
        if (pageNode) {
            pageNode->setText(0, sessionstreetext::PageText(*page, ModeProf));
            setNodeBold(pageNode, sessionstreetext::IsPageBold(*page));
            colourNode(pageNode, page->Marque());
            if (isNodeBold(pageNode))
                setNodeBold(siteNode, true);
        }
        if (page->Marque())
            site->Marque = true;
    }
    colourNode(siteNode, site->Marque);
}

void HistoryCtl2::onNouvSess(Session* session)
{
    ajouteNoeud(m_racine, session->Cle, sessionstreetext::SessionText(*session));
}

void HistoryCtl2::onMajSess(Session* session)
{
    if (QTreeWidgetItem* node = Noeud(session->Cle))
        node->setText(0, sessionstreetext::SessionText(*session));
}

void HistoryCtl2::onNouvRech(const QString& cleSession, const QString& cleRecherche)
{
    if (QTreeWidgetItem* sessionNode = Noeud(cleSession))
        ajouteNoeud(sessionNode, cleSession + cleRecherche, QStringLiteral("nouvelle recherche "));
}

void HistoryCtl2::onMajRech(Session* session, Recherche* recherche)
{
    majRecherche(session, recherche);
}

void HistoryCtl2::onMajRechCopies(Session* session, Recherche* recherche)
{
    majRecherche(session, recherche);
    for (const auto& site : recherche->Sites()) {
        const QString cleSite = session->Cle + recherche->Cle + site->Cle;
        QTreeWidgetItem* siteNode = Noeud(cleSite);
        if (!siteNode)
            continue;
        siteNode->setText(0, sessionstreetext::SiteText(*site, ModeProf));
        setNodeBold(siteNode, site->CopieLocale);
        for (const auto& page : site->Pages()) {
            if (QTreeWidgetItem* pageNode = Noeud(cleSite + page->Cle)) {
                pageNode->setText(0, sessionstreetext::PageText(*page, ModeProf));
                setNodeBold(pageNode, sessionstreetext::IsPageBold(*page));
            }
        }
    }
}

void HistoryCtl2::onNouvSite(const QString& cleSession, const QString& cleRecherche,
                             const QString& cleSite)
{
    if (QTreeWidgetItem* rechercheNode = Noeud(cleSession + cleRecherche))
        ajouteNoeud(rechercheNode, cleSession + cleRecherche + cleSite,
                    QStringLiteral("nouveau site "));
}

void HistoryCtl2::onMajSite(Session* session, Recherche* recherche, Site* site, bool nouvellePage)
{
    PageVue* page = site->DerPageVue;
    if (nouvellePage) {
        page = site->ItemPage(site->CountPage());
        QTreeWidgetItem* siteNode = Noeud(session->Cle + recherche->Cle + site->Cle);
        if (page && siteNode && !page->Suppr)
            ajouteNoeud(siteNode, NodeKey(siteNode) + page->Cle, QString());
    }
    majSiteEtPage(session, recherche, site, page);
}

void HistoryCtl2::onPageMarked(Session* session, Recherche* recherche, Site* site, PageVue* page)
{
    majSiteEtPage(session, recherche, site, page);
}

} // namespace keo

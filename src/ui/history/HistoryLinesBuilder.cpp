// The chronological list and the simple tree: one entry per history line, in order.
#include "HistoryCtl2.h"
#include "core/history/Histo.h"

#include <QEvent>
#include <QListWidget>
#include <QTreeWidget>

namespace keo {
namespace {

constexpr int kRoleLigne = Qt::UserRole + 1;

} // namespace

int HistoryCtl2::NodeLine(const QTreeWidgetItem* node)
{
    return node ? node->data(0, kRoleLigne).toInt() : 0;
}

void HistoryCtl2::videLignes()
{
    m_chrono->clear();
    m_arbre->clear();
    m_racineArbre = new QTreeWidgetItem(m_arbre, QStringList(QStringLiteral("Debut d'historique")));
    m_racineArbre->setData(0, Qt::UserRole, QStringLiteral("root"));
    m_numSession = m_numRequete = m_numSite = 0;
    m_hotePrecedent.clear();
    m_noeudSession = m_noeudRequete = m_noeudSite = nullptr;
    m_chronoADefiler = false;
    m_noeudADefiler = nullptr;
    // A new list has no line before its first one to compare hosts with.
    if (m_histo) {
        m_histo->ReqAff.reset();
        m_histo->PremierAffichage = true;
    }
}

QTreeWidgetItem* HistoryCtl2::ajouteNoeudSimple(QTreeWidgetItem* parent, const QString& cle,
                                                const QString& texte, int position)
{
    auto* node = new QTreeWidgetItem(parent, QStringList(texte));
    if (!cle.isEmpty())
        node->setData(0, Qt::UserRole, cle);
    // Each node knows its line, so that a history not opening on a session line still
    // replays the right one.
    node->setData(0, kRoleLigne, position);
    return node;
}

void HistoryCtl2::ajouteLigne(int position, bool enDirect)
{
    const HistoLine& ligne = m_histo->Item(position);
    // Without a session line before, the session level is the root.
    QTreeWidgetItem* sessionOuRacine = m_noeudSession ? m_noeudSession : m_racineArbre;
    const QString cleSession = QStringLiteral("sess") + QString::number(m_numSession);
    QTreeWidgetItem* ajoute = nullptr;
    QString texteListe;

    if (const auto* session = std::get_if<RequeteSession>(&ligne)) {
        texteListe = m_histo->Str2Display_RequeteSession(*session);
        ++m_numSession;
        m_numRequete = m_numSite = 0;
        m_hotePrecedent.clear();
        m_noeudRequete = m_noeudSite = nullptr;
        m_noeudSession =
            ajouteNoeudSimple(m_racineArbre, QStringLiteral("sess") + QString::number(m_numSession),
                              texteListe, position);
        ajoute = m_noeudSession;
    } else if (const auto* moteur = std::get_if<RequeteMoteur>(&ligne)) {
        texteListe = m_histo->Str2Display_RequeteMoteur(*moteur);
        ++m_numRequete;
        m_noeudRequete = ajouteNoeudSimple(
            sessionOuRacine, cleSession + QStringLiteral("rech") + QString::number(m_numRequete),
            m_histo->Str2DispReqMoteur(*moteur), position);
        m_numSite = 0;
        m_hotePrecedent.clear();
        m_noeudSite = nullptr;
        ajoute = m_noeudRequete;
    } else if (const auto* site = std::get_if<RequeteSite>(&ligne)) {
        texteListe = m_histo->Str2Display_RequeteSite(*site);
        const bool memeSite = m_noeudSite && site->Site == m_hotePrecedent;
        if (memeSite) {
            ajoute = ajouteNoeudSimple(m_noeudSite, QString(),
                                       m_histo->Str2DispReqSite(*site, true), position);
        } else {
            m_hotePrecedent = site->Site;
            ++m_numSite;
            m_noeudSite = ajouteNoeudSimple(m_noeudRequete ? m_noeudRequete : sessionOuRacine,
                                            cleSession + QStringLiteral("rech") +
                                                QString::number(m_numRequete) +
                                                QStringLiteral("site") + QString::number(m_numSite),
                                            m_histo->Str2DispReqSite(*site, false), position);
            ajoute = m_noeudSite;
        }
    }

    m_chrono->addItem(texteListe);
    if (enDirect) {
        m_chronoADefiler = true;
        if (ajoute) {
            // Its branch opens now, shown or not, as scrolling to it would open it.
            for (QTreeWidgetItem* parent = ajoute->parent(); parent; parent = parent->parent()) {
                if (!parent->isExpanded())
                    parent->setExpanded(true);
            }
            m_noeudADefiler = ajoute;
        }
        defileVues();
    }
}

void HistoryCtl2::defileVues()
{
    // Scrolling lays a view out at once, over all its lines; a hidden view is laid out only
    // when shown. So a view not shown scrolls when it is, not at each line.
    if (m_chronoADefiler && m_chrono->isVisible()) {
        m_chronoADefiler = false;
        const int nombre = m_chrono->count();
        // The last lines stay in sight.
        if (nombre >= 6)
            m_chrono->scrollToItem(m_chrono->item(nombre - 5), QAbstractItemView::PositionAtTop);
    }
    if (m_noeudADefiler && m_arbre->isVisible()) {
        m_arbre->scrollToItem(m_noeudADefiler);
        m_noeudADefiler = nullptr;
    }
}

bool HistoryCtl2::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == m_chrono || watched == m_arbre) && event->type() == QEvent::Show)
        defileVues();
    return QWidget::eventFilter(watched, event);
}

void HistoryCtl2::onLineAdded(int position)
{
    ajouteLigne(position, true);
}

} // namespace keo

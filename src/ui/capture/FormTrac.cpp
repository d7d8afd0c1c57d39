/*
 * Lists the open user's trace events in a five-column tree widget. At load the window takes the
 * session recorder's trace collection, fills the list from it, and then follows that collection's
 * signals. Each added event appends and selects a row, a reload rebuilds the whole list, and a
 * clear empties it. The list is resized with the window, from the window's frame size.
 */
#include "FormTrac.h"

#include "core/base/ErrorHandler.h"
#include "core/capture/TraceEvent.h"
#include "core/capture/TraceEvents.h"
#include "core/capture/TraceRecorder.h"
#include "core/help/HelpTopics.h"
#include "core/shell/UserSession.h"
#include "platform/help/WindowHelp.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QResizeEvent>
#include <QTreeWidget>

namespace keo {
namespace {

// 15 twips to the pixel: the list leaves 200 twips of the window's width and 400 of its
// height, frame included, as the window's own size counts it.
constexpr int kMargeLargeur = 13;
constexpr int kMargeHauteur = 27;
// A first size; the system places the window.
constexpr int kLargeur = 640;
constexpr int kHauteur = 400;

// Column indexes, in the order of the header labels; NombreColonnes is their count.
enum Column { Action, Adresse, Date, Heure, Fen, NombreColonnes };

} // namespace

FormTrac::FormTrac(ErrorHandler& errors, UserSession& session, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_errors(errors),
      m_session(session), m_liste(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("FormTrac"));
    setWindowTitle(QStringLiteral("Trace des événements de navigation"));
    WindowHelp::declare(this, helptopic::kTrace);
    resize(kLargeur, kHauteur);
    Form_Load();
}

FormTrac::~FormTrac() = default;

void FormTrac::Form_Load()
{
    Procedure proc(m_errors, "FormTrac", "Form_Load");
    m_trace = m_session.Recorder().trace();
    // When the recorder has no collection, no signal is connected and the list starts empty.
    if (m_trace) {
        connect(m_trace, &TraceEvents::TraceEventAdded, this, &FormTrac::AjouteTraceListItem);
        connect(m_trace, &TraceEvents::TraceLoaded, this, &FormTrac::rebuild);
        connect(m_trace, &TraceEvents::TraceCleared, m_liste, &QTreeWidget::clear);
    }

    m_liste->setObjectName(QStringLiteral("ListView1"));
    m_liste->setRootIsDecorated(false);
    m_liste->setUniformRowHeights(true);
    m_liste->setSelectionMode(QAbstractItemView::SingleSelection);
    m_liste->setColumnCount(NombreColonnes);
    m_liste->setHeaderLabels({QStringLiteral("Action"), QStringLiteral("Adresse"),
                              QStringLiteral("Date"), QStringLiteral("Heure"),
                              QStringLiteral("Fen")});
    m_liste->header()->setStretchLastSection(false);
    // The list is sized from the window before the column widths are set, so the Adresse column
    // takes three quarters of that width. The other columns are as wide as sample digit strings in
    // the list's font.
    Form_Resize();
    const QFontMetrics texte(m_liste->font());
    m_liste->setColumnWidth(Action, texte.horizontalAdvance(QStringLiteral("0123456789")));
    m_liste->setColumnWidth(Adresse, m_liste->width() * 3 / 4);
    m_liste->setColumnWidth(Date, texte.horizontalAdvance(QStringLiteral("0123456789")));
    m_liste->setColumnWidth(Heure, texte.horizontalAdvance(QStringLiteral("01234567890")));
    m_liste->setColumnWidth(Fen, texte.horizontalAdvance(QStringLiteral("01234")));
    rebuild();
}

void FormTrac::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void FormTrac::Form_Resize()
{
    // The list takes the frame size less the margins, held between 0 and the window's inner size.
    // For example, a 656 by 431 frame around a 640 by 400 window gives 643 by 404, cut to 640 by
    // 400.
    const QSize cadre = frameGeometry().size();
    m_liste->setGeometry(0, 0, qBound(0, cadre.width() - kMargeLargeur, width()),
                         qBound(0, cadre.height() - kMargeHauteur, height()));
}

void FormTrac::rebuild()
{
    // Clearing first keeps a reload from doubling the rows. An empty or missing trace leaves the
    // list blank with nothing selected.
    m_liste->clear();
    if (!m_trace || m_trace->Count() == 0)
        return;
    // All rows in one go: a trace of months holds a hundred thousand events.
    QList<QTreeWidgetItem*> lignes;
    lignes.reserve(m_trace->Count());
    for (const TraceEvent& event : *m_trace)
        lignes.append(ligne(event));
    m_liste->addTopLevelItems(lignes);
    // The newest event, last in the trace, ends selected and in view, as each added row does.
    selectionne(lignes.last());
}

QTreeWidgetItem* FormTrac::ligne(const TraceEvent& event) const
{
    return new QTreeWidgetItem(QStringList{TraceEvent::evtString(event.CodeAction), event.Contenu,
                                           event.Jour, event.Heure, QString::number(event.NumFen)});
}

void FormTrac::AjouteTraceListItem(const TraceEvent& event)
{
    Procedure proc(m_errors, "FormTrac", "AjouteTraceListItem");
    QTreeWidgetItem* item = ligne(event);
    m_liste->addTopLevelItem(item);
    selectionne(item);
}

void FormTrac::selectionne(QTreeWidgetItem* item)
{
    m_liste->setCurrentItem(item);
    m_liste->scrollToItem(item);
}

} // namespace keo

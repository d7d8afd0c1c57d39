#pragma once

#include <QPointer>
#include <QWidget>

class QTreeWidget;
class QTreeWidgetItem;

namespace keo {

class ErrorHandler;
class UserSession;
class TraceEvent;
class TraceEvents;

// The trace viewer: the open user's trace events, one row each, the newest selected at the
// bottom. It follows the trace collection that was current when it was created. Created
// hidden; the navigation bar shows, hides and deletes it.
class FormTrac : public QWidget
{
    Q_OBJECT

public:
    explicit FormTrac(ErrorHandler& errors, UserSession& session, QWidget* parent = nullptr);
    ~FormTrac() override;

    // The list in report mode: "Action", "Adresse", "Date", "Heure", "Fen".
    QTreeWidget* ListView() const { return m_liste; }

    // Appends the event's row, selected and scrolled into view.
    void AjouteTraceListItem(const TraceEvent& event);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Form_Load();
    void Form_Resize();
    void rebuild();
    QTreeWidgetItem* ligne(const TraceEvent& event) const;
    void selectionne(QTreeWidgetItem* item);

    ErrorHandler& m_errors;
    UserSession& m_session;
    QPointer<TraceEvents> m_trace;
    QTreeWidget* m_liste;
};

} // namespace keo

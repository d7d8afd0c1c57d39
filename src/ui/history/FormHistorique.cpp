/*
 * Stay-on-top history window around a HistoryCtl2 control. The constructor lays out and connects
 * the control, then calls Form_Load, which sets the title and the control's modes before Init.
 * Form_Unload closes the control once, whether from a close or from the destructor. Addresses the
 * control asks to open go out through OuvrirURLExplorer, and the repeat that follows a replay is
 * skipped. F1 asks for this window's help topic.
 */
#include "FormHistorique.h"

#include "core/base/AppSettings.h"
#include "core/base/Dialogs.h"
#include "core/base/ErrorHandler.h"
#include "core/shell/UserSession.h"
#include "ui/base/KeyCodes.h"
#include "ui/base/KeyPreview.h"
#include "ui/history/HistoryCtl2.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <QWindow>

namespace keo {

FormHistorique::FormHistorique(ErrorHandler& errors, Dialogs& dialogs, AppSettings& settings,
                               UserSession& session, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowStaysOnTopHint),
      m_errors(errors), m_dialogs(dialogs), m_settings(settings), m_session(session),
      m_ctl(new HistoryCtl2(dialogs, settings, session, this))
{
    setObjectName(QStringLiteral("FormHistorique"));
    m_ctl->setObjectName(QStringLiteral("HistoryCtl21"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_ctl);
    resize(kTaille);
    connect(m_ctl, &HistoryCtl2::ReplayURL, this, &FormHistorique::HistoryCtl2_ReplayURL);
    connect(m_ctl, &HistoryCtl2::NavURLdistant, this, &FormHistorique::HistoryCtl2_NavURLdistant);
    connect(m_ctl, &HistoryCtl2::ErrorURL, this, &FormHistorique::HistoryCtl2_ErrorURL);
    // Form_KeyDown receives the window's keys through previewKeys.
    previewKeys(this, &FormHistorique::Form_KeyDown);
    // Runs last, once the control is in place and connected.
    Form_Load();
}

FormHistorique::~FormHistorique()
{
    Form_Unload();
}

void FormHistorique::Form_Load()
{
    Procedure proc(m_errors, "FormHistorique", "Form_Load");
    setWindowTitle(QStringLiteral("Historique - ") + m_session.CurrentUserName);
    m_ctl->NavLocale = false;
    m_ctl->ModeProf = m_session.ModeProf;
    // NavLocale and ModeProf are set before Init.
    m_ctl->Init();
}

void FormHistorique::Form_Unload()
{
    // Both closeEvent and the destructor call this; the flag makes CloseCtl run only once.
    if (m_decharge)
        return;
    m_decharge = true;
    Procedure proc(m_errors, "FormHistorique", "Form_Unload");
    m_ctl->CloseCtl();
}

void FormHistorique::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    QWidget::closeEvent(event);
    // closedByPerson is emitted only when the base handler leaves the close accepted.
    if (event->isAccepted())
        Q_EMIT closedByPerson();
}

void FormHistorique::HistoryCtl2_ReplayURL(const QString& adresse)
{
    // Kept so the NavURLdistant that follows for the same page can be recognised.
    m_adresseOuverte = adresse;
    Q_EMIT OuvrirURLExplorer(adresse);
}

void FormHistorique::HistoryCtl2_NavURLdistant(const QString& adresse)
{
    // "Afficher le document distant" raises ReplayURL, then NavURLdistant for the same page:
    // opened twice, it would be traced and added to the history twice.
    const bool dejaOuverte = m_adresseOuverte == adresse;
    // Cleared in every case, so only the call right after a replay is skipped. ReplayURL("a") then
    // NavURLdistant("a") opens "a" once; a later NavURLdistant("b") opens "b".
    m_adresseOuverte.reset();
    if (!dejaOuverte)
        Q_EMIT OuvrirURLExplorer(adresse);
}

void FormHistorique::HistoryCtl2_ErrorURL(int)
{
    // The error code is not used; every failure shows the same message.
    m_dialogs.okBox(QStringLiteral("La page n'a pas été téléchargée ..."));
}

void FormHistorique::Form_KeyDown(int keyCode, int shift, bool& handled)
{
    Procedure proc(m_errors, "FormHistorique", "Form_KeyDown",
                   {QString::number(keyCode), QString::number(shift)});
    if (keyCode == kKeyF1) {
        Q_EMIT helpRequested(kHelpTopic);
        // Marking the key handled stops its further processing.
        handled = true;
    }
}

} // namespace keo

/*
 * Builds the program-wide state in dependency order. The error handler comes first. Next come the
 * advertising filter, the same-action table and the address analysis, which the users folder,
 * recorder and analyser then receive by reference. The recorder and analyser reach the open user
 * only through lambdas that read CurrentUser at each call, so opening or closing a user needs no
 * rewiring. Each historyEvent the recorder emits is passed to the analyser's ProcessForHisto.
 */
#include "AppState.h"

#include "core/capture/AdvertisingFilter.h"
#include "core/capture/SameActionTable.h"
#include "core/capture/TraceRecorder.h"
#include "core/history/Analyse_URL.h"
#include "core/history/HistoryAnalyser.h"
#include "core/users/User.h"
#include "core/users/UsersFolder.h"

#include <utility>

namespace keo {

AppState::AppState(QString appFolder, Dialogs& dialogs, const Clock& clock,
                   std::function<void()> endProgram)
    : m_appFolder(std::move(appFolder)), m_dialogs(dialogs), m_clock(clock),
      m_errors(dialogs, clock, m_appFolder + QStringLiteral("/KEO_ERR.LOG"), std::move(endProgram)),
      m_pub(std::make_unique<AdvertisingFilter>()),
      m_sameActions(std::make_unique<SameActionTable>()), m_moteurs(std::make_unique<AnalyseURL>())
{
    m_usersFolder = std::make_unique<UsersFolder>(m_errors, m_dialogs, m_clock, settings,
                                                  m_appFolder, *m_moteurs, *m_pub);
    TraceRecorder::Target target{
        [this] { return CurrentUser ? CurrentUser->FileTraceName() : QString(); },
        [this] { return AdminMode || (CurrentUser && CurrentUser->ConsultationSeule); }};
    m_recorder = std::make_unique<TraceRecorder>(m_errors, *m_pub, *m_sameActions,
                                                 settings.TraceMode, std::move(target));
    m_analyser = std::make_unique<HistoryAnalyser>(m_errors, *m_moteurs, m_clock,
                                                   [this] { return CurrentHisto(); });
    QObject::connect(m_recorder.get(), &TraceRecorder::historyEvent, m_analyser.get(),
                     &HistoryAnalyser::ProcessForHisto);
}

// Defined here, where the owned types are complete, so the unique_ptr members can destroy them.
AppState::~AppState() = default;

Histo* AppState::CurrentHisto() const
{
    // The history belongs to the user, so this pointer is only good while the same CurrentUser
    // stays in place.
    return CurrentUser ? &CurrentUser->Historique() : nullptr;
}

QString AppState::inAppFolder(const QString& relative) const
{
    return m_appFolder + u'/' + relative;
}

} // namespace keo

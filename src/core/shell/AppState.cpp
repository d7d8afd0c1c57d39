#include "AppState.h"

#include <utility>

namespace keo {

AppState::AppState(QString appFolder, Dialogs& dialogs, const Clock& clock,
                   std::function<void()> endProgram)
    : m_appFolder(std::move(appFolder)), m_dialogs(dialogs), m_clock(clock),
      m_errors(dialogs, clock, m_appFolder + QStringLiteral("/KEO_ERR.LOG"), std::move(endProgram))
{
}

QString AppState::inAppFolder(const QString& relative) const
{
    return m_appFolder + u'/' + relative;
}

} // namespace keo

/*
 * Holds references to the shared services and settings. It owns only a copy of the program folder
 * path and its Groups.
 */
#include "UsersFolder.h"

#include <utility>

namespace keo {

UsersFolder::UsersFolder(ErrorHandler& errors, Dialogs& dialogs, const Clock& clock,
                         const AppSettings& settings, QString programFolder, AnalyseURL& engines,
                         AdvertisingFilter& pub)
    : m_errors(errors), m_dialogs(dialogs), m_clock(clock), m_settings(settings),
      m_programFolder(std::move(programFolder)), m_engines(engines), m_pub(pub)
{
}

} // namespace keo

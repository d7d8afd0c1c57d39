#pragma once

#include "core/base/AppSettings.h"
#include "core/users/Groupes.h"

#include <QString>

namespace keo {

class AdvertisingFilter;
class AnalyseURL;
class Clock;
class Dialogs;
class ErrorHandler;

// The users folder that the machines of a room share, as its users and groups are worked on:
// where it is, its groups, and the services the work reports through. The engines and the
// advertising list serve the rebuild of a history from its trace.
class UsersFolder
{
public:
    UsersFolder(ErrorHandler& errors, Dialogs& dialogs, const Clock& clock,
                const AppSettings& settings, QString programFolder, AnalyseURL& engines,
                AdvertisingFilter& pub);

    UsersFolder(const UsersFolder&) = delete;
    UsersFolder& operator=(const UsersFolder&) = delete;

    ErrorHandler& errors() const { return m_errors; }
    Dialogs& dialogs() const { return m_dialogs; }
    const Clock& clock() const { return m_clock; }
    // As the settings hold it now: the configuration may move it.
    const QString& path() const { return m_settings.UsersFolder; }
    // The folder of the program file, whose delivered files a user's history reads.
    const QString& programFolder() const { return m_programFolder; }
    AnalyseURL& engines() const { return m_engines; }
    AdvertisingFilter& pub() const { return m_pub; }
    // Whether a user is archived when his session closes.
    bool autoArchive() const { return m_settings.AutoArchive; }

    // Read from Groupes.txt with the list of users.
    Groupes Groups;

private:
    ErrorHandler& m_errors;
    Dialogs& m_dialogs;
    const Clock& m_clock;
    const AppSettings& m_settings;
    QString m_programFolder;
    AnalyseURL& m_engines;
    AdvertisingFilter& m_pub;
};

} // namespace keo

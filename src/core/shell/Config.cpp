#include "Config.h"

#include "core/shell/AppState.h"

namespace keo {

Config::Config(AppState& app) : m_app(app) {}

bool Config::GetPrivateIniString()
{
    return true;
}

void Config::Init_Default() {}

QString Config::ReadPrivateIniString()
{
    return QString();
}

void Config::Make_ConfigFile() {}

QString Config::Nom_de_Dossier(const QString&, const QString&, const QString&)
{
    return QString();
}

void Config::AssurePresenceDuDossier(const QString&) {}

void Config::MessageALert() {}

QString Config::iniPath() const
{
    return m_app.inAppFolder(QStringLiteral("KEO.ini"));
}

} // namespace keo

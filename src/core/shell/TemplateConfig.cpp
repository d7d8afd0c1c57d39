/*
 * Keeps a reference to the application state. Every template operation does nothing: the reads
 * return false and the description is empty.
 */
#include "TemplateConfig.h"

#include "core/shell/AppState.h"

namespace keo {

TemplateConfig::TemplateConfig(AppState& app) : m_app(app) {}

void TemplateConfig::ModeleDefault() {}

bool TemplateConfig::Read_Modele(const QString&)
{
    return false;
}

bool TemplateConfig::Read_File_Modele(const QString&)
{
    return false;
}

QString TemplateConfig::ReadDescriptionModele() const
{
    return QString();
}

} // namespace keo

#pragma once

#include "core/base/AppSettings.h"
#include "core/base/ProgramFolder.h"

#include <QString>
#include <utility>

namespace keo {

// Which template lays out the documents: the templates folder and the current template as the
// settings hold them, and the program folder that holds the delivered templates.
class TemplateChoice
{
public:
    TemplateChoice(AppSettings& settings, ProgramFolder program)
        : m_settings(settings), m_program(std::move(program))
    {
    }

    AppSettings& settings() const { return m_settings; }
    const QString& programFolder() const { return m_program.path(); }
    // The templates folder: the configured one, or "modeles" in the program folder.
    QString folder() const
    {
        return m_settings.TemplatesFolder.isEmpty() ? delivered(QStringLiteral("modeles"))
                                                    : m_settings.TemplatesFolder;
    }
    // A file the program folder holds.
    QString delivered(const QString& relative) const { return m_program.file(relative); }

private:
    AppSettings& m_settings;
    ProgramFolder m_program;
};

} // namespace keo

/*
 * Keeps the last report of the editing script, its per-command object and the font, size and
 * block, and answers command states from it.
 */
#include "CommandStates.h"

namespace keo {

bool CommandStates::read(const QJsonObject& report)
{
    if (report.isEmpty())
        return false;
    m_commands = report.value(QLatin1String("commands")).toObject();
    m_fontName = report.value(QLatin1String("fontName")).toString();
    m_fontSize = report.value(QLatin1String("fontSize")).toInt();
    m_block = report.value(QLatin1String("block")).toString();
    return true;
}

DecmdState CommandStates::status(Decmd command) const
{
    const QString name = scriptCommandName(command);
    // A command with no script name, or one the report omits, reads as not supported.
    if (name.isEmpty() || !m_commands.contains(name))
        return DECMDF_NOTSUPPORTED;
    return commandState(m_commands.value(name).toObject());
}

} // namespace keo

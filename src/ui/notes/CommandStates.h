#pragma once

#include "HtmlEditorCommands.h"

#include <QJsonObject>
#include <QString>

namespace keo {

// The states of the editing commands where the caret is, and the font, size and block there,
// as the editing script last reported them.
class CommandStates
{
public:
    // Takes a report of the script; false, and nothing changed, for an empty one.
    bool read(const QJsonObject& report);

    // Not supported for a command the report does not name.
    DecmdState status(Decmd command) const;
    QString fontName() const { return m_fontName; }
    int fontSize() const { return m_fontSize; }
    QString block() const { return m_block; }

private:
    QJsonObject m_commands;
    QString m_fontName;
    int m_fontSize = 0;
    QString m_block;
};

} // namespace keo

#pragma once

#include <QString>
#include <QStringList>
#include <QWebEngineScript>

namespace keo {

// The text of one of KEO's resource files; empty when it cannot be read.
QString resourceText(const QString& path);

// One of KEO's own scripts, made of resource files joined in order, run in KEO's script world.
QWebEngineScript keoScript(const QString& name, const QString& sourceCode, quint32 worldId,
                           QWebEngineScript::InjectionPoint injection, bool runsOnSubFrames);

// The web channel's client followed by a script of KEO's, for scripts that report to KEO.
QString withWebChannel(const QString& scriptText);

} // namespace keo

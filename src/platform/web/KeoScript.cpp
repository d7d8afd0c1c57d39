/*
 * Helpers for KEO's injected scripts. They read a resource's text, wrap source code as a
 * QWebEngineScript with its world, injection point and frame rule, and put the web channel's
 * client in front of a script.
 */
#include "KeoScript.h"

#include <QFile>

namespace keo {

QString resourceText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

QWebEngineScript keoScript(const QString& name, const QString& sourceCode, quint32 worldId,
                           QWebEngineScript::InjectionPoint injection, bool runsOnSubFrames)
{
    QWebEngineScript script;
    script.setName(name);
    script.setSourceCode(sourceCode);
    script.setInjectionPoint(injection);
    script.setWorldId(worldId);
    script.setRunsOnSubFrames(runsOnSubFrames);
    return script;
}

QString withWebChannel(const QString& scriptText)
{
    // The channel's client comes with the web channel module.
    return resourceText(QStringLiteral(":/qtwebchannel/qwebchannel.js")) + u'\n' + scriptText;
}

} // namespace keo

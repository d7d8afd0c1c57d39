#include "Users.h"

#include "core/base/TextFile.h"
#include "core/shell/AppState.h"

namespace keo {

Users::Users(AppState& app) : m_app(app) {}

QString Users::registryPath() const
{
    return m_app.settings.UsersFolder + QStringLiteral("/Users.txt");
}

QStringList Users::ReadUsers()
{
    QStringList names;
    const auto text = textfile::tryRead(registryPath());
    if (!text)
        return names;
    for (const QString& line : textfile::splitLines(*text)) {
        const QString name = line.trimmed();
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

} // namespace keo

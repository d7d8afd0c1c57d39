/*
 * Redirects the four XDG variables into a temporary folder while the object lives. On destruction
 * it restores each saved value, or unsets the variable if it was unset before.
 */
#include "IsolatedDesktop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace keo::test {
namespace {

constexpr const char* kVariables[] = {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME",
                                      "XDG_CONFIG_DIRS"};

} // namespace

IsolatedDesktop::IsolatedDesktop()
{
    // The system's mime folder is linked under kinds/, so file types still resolve once the system
    // data folders are no longer in XDG_DATA_DIRS.
    const QString kinds =
        QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("mime"),
                               QStandardPaths::LocateDirectory);
    QDir().mkpath(file(QStringLiteral("kinds")));
    QFile::link(kinds, file(QStringLiteral("kinds/mime")));
    for (const char* name : kVariables) {
        m_saved.emplace_back(name, qgetenv(name));
        qputenv(name, QFile::encodeName(file(QString::fromLatin1(name))));
    }
    // XDG_DATA_DIRS gets a second entry, kinds, after its own folder, so the mime link is
    // searched.
    qputenv("XDG_DATA_DIRS", QFile::encodeName(file(QStringLiteral("XDG_DATA_DIRS")) + u':' +
                                               file(QStringLiteral("kinds"))));
}

IsolatedDesktop::~IsolatedDesktop()
{
    for (const auto& [name, value] : m_saved)
        value.isNull() ? qunsetenv(name) : qputenv(name, value);
}

bool IsolatedDesktop::write(const QString& relative, const QByteArray& text) const
{
    const QString path = file(relative);
    QDir().mkpath(QFileInfo(path).path());
    QFile out(path);
    // Fails if the file cannot be opened or the write is short.
    return out.open(QIODevice::WriteOnly) && out.write(text) == text.size();
}

} // namespace keo::test

#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace keo::admin {

// The options every keo-admin command shares, and the command with its own arguments.
struct CommandLine
{
    QString appFolder;
    QString usersFolder;
    bool yes = false;
    std::optional<QString> code;
    QString command;
    QStringList arguments;      // the command's own words, options removed
    QStringList commandOptions; // options a command reads itself ("--delete", "--mode x")
    bool help = false;

    // Options that take a value, beyond the shared ones; a command declares its own.
    static CommandLine parse(const QStringList& words, const QString& defaultAppFolder,
                             QString* error);

    // The value of a command option, or nothing.
    std::optional<QString> option(const QString& name) const;
    bool flag(const QString& name) const;
};

} // namespace keo::admin

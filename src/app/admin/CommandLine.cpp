/*
 * Splits keo-admin's words in one left-to-right pass into the shared options, the command name,
 * its arguments and the options a command reads itself. option and flag then query those stored
 * command options.
 */
#include "CommandLine.h"

#include <QDir>

namespace keo::admin {
namespace {

// Command options that take a value; the others are flags.
const QStringList kValueOptions{QStringLiteral("--mode"), QStringLiteral("--comment")};

// Relative paths resolve against the current directory and are cleaned: "../x" from /home/a gives
// /home/x.
QString absoluteFolder(const QString& path)
{
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

} // namespace

CommandLine CommandLine::parse(const QStringList& words, const QString& defaultAppFolder,
                               QString* error)
{
    CommandLine line;
    line.appFolder = defaultAppFolder;
    for (int i = 0; i < words.size(); ++i) {
        const QString& w = words.at(i);
        // Consumes the next word by advancing i. When there is none, it writes error and parse
        // returns the line built so far; error is written only on this failure.
        auto value = [&](QString* out) {
            if (i + 1 >= words.size()) {
                *error = QStringLiteral("l'option %1 attend une valeur").arg(w);
                return false;
            }
            *out = words.at(++i);
            return true;
        };
        if (w == QLatin1String("--app-folder")) {
            QString v;
            if (!value(&v))
                return line;
            line.appFolder = absoluteFolder(v);
        } else if (w == QLatin1String("--users-folder")) {
            QString v;
            if (!value(&v))
                return line;
            line.usersFolder = absoluteFolder(v);
        } else if (w == QLatin1String("--code")) {
            QString v;
            if (!value(&v))
                return line;
            line.code = v;
        } else if (w == QLatin1String("--yes")) {
            line.yes = true;
        } else if (w == QLatin1String("--help") || w == QLatin1String("-h")) {
            line.help = true;
        } else if (w.startsWith(QLatin1String("--"))) {
            line.commandOptions.append(w);
            if (kValueOptions.contains(w)) {
                QString v;
                if (!value(&v))
                    return line;
                line.commandOptions.append(v);
            }
        } else if (line.command.isEmpty()) {
            line.command = w;
        } else {
            line.arguments.append(w);
        }
    }
    return line;
}

// Returns the stored word after the first occurrence of name, or nothing when name is absent or
// last. With [--mode, all], option("--mode") gives "all".
std::optional<QString> CommandLine::option(const QString& name) const
{
    const qsizetype at = commandOptions.indexOf(name);
    if (at < 0 || at + 1 >= commandOptions.size())
        return std::nullopt;
    return commandOptions.at(at + 1);
}

bool CommandLine::flag(const QString& name) const
{
    return commandOptions.contains(name);
}

} // namespace keo::admin

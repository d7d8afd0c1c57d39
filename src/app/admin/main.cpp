/*
 * Entry point of the administration tool. It parses the command line, and prints the usage on
 * request or on error. Otherwise it finds the command by name in the commands() table, checks the
 * argument count and the program folder, and runs the command with an AdminSession built from the
 * parsed line. The value returned is the exit code: Done, Usage or Refused from here, or whatever
 * the command itself returns.
 */
#include "AdminSession.h"
#include "CommandLine.h"
#include "Commands.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>
#include <csignal>
#include <cstdio>

using namespace keo::admin;

namespace {

void printUsage(QTextStream& stream)
{
    stream << "Utilisation : keo-admin COMMANDE [ARGUMENTS] [OPTIONS]\n\nCommandes :\n";
    // Each head is padded to 36 characters and followed by a space, so after the two-space indent
    // every summary starts after 39 characters. A head of 40 characters is printed alone, and its
    // summary follows on the next line after 39 spaces.
    for (const Command& c : commands()) {
        QString head = c.name;
        if (!c.synopsis.isEmpty())
            head += u' ' + c.synopsis;
        // A long synopsis gets its summary on the next line, in the same column.
        if (head.size() > 36)
            stream << "  " << head << '\n' << QString(39, u' ') << c.summary << '\n';
        else
            stream << "  " << head.leftJustified(36) << ' ' << c.summary << '\n';
    }
    stream << "\nOptions communes :\n"
              "  --app-folder DOSSIER   dossier du programme (par défaut celui de keo-admin)\n"
              "  --users-folder DOSSIER dossier des utilisateurs, à la place de celui de "
              "KEO.ini\n"
              "  --yes                  répond Oui / OK aux questions (sinon Non / Annuler)\n"
              "  --code TEXTE           réponse à la question du code d'accès au démarrage\n";
}

} // namespace

int main(int argc, char** argv)
{
    // A file grown past the size limit then fails like a full disk, and is reported, instead of
    // ending the program with a half-written file.
    std::signal(SIGXFSZ, SIG_IGN);
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("keo-admin"));
    QCoreApplication::setApplicationVersion(QStringLiteral("4.3.1"));

    QTextStream err(stderr);
    err.setEncoding(QStringConverter::Utf8);

    QString error;
    // The program's own name is dropped before parsing. The application folder is passed for the
    // parser to use when --app-folder is not given.
    const CommandLine line = CommandLine::parse(QCoreApplication::arguments().mid(1),
                                                QCoreApplication::applicationDirPath(), &error);
    // Help is honoured only when parsing succeeded. A parse error alongside --help still takes the
    // error path and returns Usage.
    if (line.help && error.isEmpty()) {
        QTextStream out(stdout);
        out.setEncoding(QStringConverter::Utf8);
        printUsage(out);
        return Done;
    }
    // An empty command with no parse error gets the usage alone, without an error line.
    if (!error.isEmpty() || line.command.isEmpty()) {
        if (!error.isEmpty())
            err << "keo-admin : " << error << "\n\n";
        printUsage(err);
        return Usage;
    }
    for (const Command& c : commands()) {
        if (c.name != line.command)
            continue;
        const int n = static_cast<int>(line.arguments.size());
        // A negative maxArguments means no upper limit: with a minimum of 1 and a maximum of -1,
        // any count from 1 up is accepted.
        if (n < c.minArguments || (c.maxArguments >= 0 && n > c.maxArguments)) {
            err << "keo-admin : arguments incorrects pour « " << c.name << " »\n";
            err << "Utilisation : keo-admin " << c.name
                << (c.synopsis.isEmpty() ? QString() : u' ' + c.synopsis) << '\n';
            return Usage;
        }
        // The program folder is checked only after a known command has passed its argument check.
        // A missing folder gives Refused rather than Usage.
        if (!QFileInfo(line.appFolder).isDir()) {
            err << "keo-admin : le dossier du programme n'existe pas : " << line.appFolder << '\n';
            return Refused;
        }
        AdminSession session(line);
        return c.run(session);
    }
    // Reached when no table entry has exactly this name; the comparison is case-sensitive.
    err << "keo-admin : commande inconnue « " << line.command << " »\n\n";
    printUsage(err);
    return Usage;
}

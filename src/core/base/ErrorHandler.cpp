/*
 * Turns a failed step into a log record and a question to the person. Procedure builds a label
 * from module, name, arguments and accessor, and pushes it on the handler's call stack at entry.
 * Procedure::step runs a body and, on a KeoError, calls handle. handle writes the report and the
 * stacked labels to the log through dumpStack, which empties the stack, then shows the abort,
 * retry or ignore box and logs the choice. logReport and note write to the same log without asking
 * anything, and every writer returns the log's own failure instead of throwing it.
 */
#include "ErrorHandler.h"

#include "core/base/Clock.h"
#include "core/base/Dialogs.h"
#include "core/base/FrenchDate.h"
#include "core/base/TextFile.h"

#include <QFileInfo>
#include <utility>

namespace keo {
namespace {

const QString kStackHeader = QStringLiteral("==================Pile des appels=================");
constexpr int kPrintZone = 14;

// The box is titled with the label, without an accessor prefix.
QString withoutAccessor(const QString& label)
{
    // Each prefix is five characters long, hence mid(5): "(Get)TraceEvents.Count()" is titled
    // "TraceEvents.Count()".
    for (const char* prefix : {"(Get)", "(Let)", "(Set)"}) {
        if (label.startsWith(QLatin1String(prefix)))
            return label.mid(5);
    }
    return label;
}

// The date a log record begins with, padded to the next print zone.
QString stampOf(const Clock& clock)
{
    const QString stamp = frenchdate::dateTime(clock.now());
    // Pads to the next multiple of kPrintZone above the length, never to the length itself. A
    // 19-character "dd/MM/yyyy HH:mm:ss" stamp becomes 28 wide, so nine spaces come before the
    // report; a stamp of exactly 28 would be padded to 42.
    const int padded = (static_cast<int>(stamp.size()) / kPrintZone + 1) * kPrintZone;
    return stamp.leftJustified(padded, u' ');
}

} // namespace

ErrorHandler::ErrorHandler(Dialogs& dialogs, const Clock& clock, QString logPath,
                           std::function<void()> endProgram)
    : m_dialogs(dialogs), m_clock(clock), m_logPath(std::move(logPath)),
      m_endProgram(std::move(endProgram))
{
}

QString ErrorHandler::reportText(const QString& qualifiedName, int number, int step,
                                 const QString& description)
{
    return QStringLiteral("Erreur %1 dans (%2) à la ligne %3 : %4")
        .arg(number)
        .arg(qualifiedName)
        .arg(step)
        .arg(description);
}

QString ErrorHandler::boxText(int number, int step, const QString& description)
{
    return QStringLiteral("Erreur %1 à la ligne %2.").arg(number).arg(step) + kCrLf + description;
}

std::optional<KeoError> ErrorHandler::log(const QStringList& lines)
{
    // A log that cannot be written does not go through the handler again: the box says so.
    try {
        textfile::appendLines(m_logPath, lines);
    } catch (const KeoError& error) {
        return error;
    }
    return std::nullopt;
}

std::optional<KeoError> ErrorHandler::dumpStack(const QString& report)
{
    QStringList lines{stampOf(m_clock) + report, kStackHeader};
    // A label holds its procedure's arguments, a page's address or title among them: each
    // stays one line of the log.
    for (const QString& label : m_stack.newestFirst())
        lines += textfile::oneLine(label);
    // The stack is emptied whether or not the write below succeeds, so the next record starts from
    // an empty stack.
    m_stack.clear();
    return log(lines);
}

std::optional<KeoError> ErrorHandler::note(const QString& text)
{
    return log({stampOf(m_clock) + text});
}

std::optional<KeoError> ErrorHandler::logReport(const QString& qualifiedName, const KeoError& error,
                                                int step)
{
    return dumpStack(reportText(qualifiedName, error.number(), step, error.description()));
}

ErrorHandler::Decision ErrorHandler::handle(const QString& label, const QString& qualifiedName,
                                            const KeoError& error, int step)
{
    const std::optional<KeoError> unlogged =
        dumpStack(reportText(qualifiedName, error.number(), step, error.description()));

    QString text = boxText(error.number(), step, error.description());
    // When the record could not be written, the box adds the log's file name and the write
    // failure, since nothing else reports it.
    if (unlogged)
        text += kCrLf + kCrLf + QStringLiteral("Ce rapport n'a pas pu être écrit dans ") +
                QFileInfo(m_logPath).fileName() + QStringLiteral(" : ") + unlogged->description();
    const DialogAnswer answer =
        m_dialogs.message({withoutAccessor(label), text, DialogIcon::Question,
                           DialogButtons::AbortRetryIgnore, DialogAnswer::Abort});
    switch (answer) {
    case DialogAnswer::Ignore:
        log({QStringLiteral("+++ IGNORER +++")});
        return Decision::Ignore;
    case DialogAnswer::Abort: {
        const DialogAnswer confirm = m_dialogs.message(
            {QStringLiteral("Attention"),
             QStringLiteral(
                 "Ceci va interrompre le programme. Etes-vous sûr de vouloir poursuivre ?"),
             DialogIcon::Critical, DialogButtons::OkCancel, DialogAnswer::Ok});
        if (confirm == DialogAnswer::Ok) {
            log({QStringLiteral("+++ FERMETURE +++")});
            m_endProgram();
            return Decision::Ignore; // only reached when ending was not possible
        }
        // Refusing the confirmation runs the step again rather than ignoring it.
        log({QStringLiteral("+++ REESSAYER après refus de fermeture +++")});
        return Decision::Retry;
    }
    // Retry, and any other answer the dialog gives, run the step again.
    default:
        log({QStringLiteral("+++ REESSAYER +++")});
        return Decision::Retry;
    }
}

Procedure::Procedure(ErrorHandler& handler, const char* module, const char* name,
                     const QStringList& arguments, Accessor accessor)
    : m_handler(handler), m_qualifiedName(QLatin1String(module) + u'.' + QString::fromUtf8(name))
{
    // Indexed by the Accessor value, so this order must follow the enum: None, Get, Let, Set.
    static const char* const prefixes[] = {"", "(Get)", "(Let)", "(Set)"};
    // Module "TraceEvents", name "Count", no arguments and Accessor::Get give
    // "(Get)TraceEvents.Count()".
    m_label = QLatin1String(prefixes[static_cast<int>(accessor)]) + m_qualifiedName + u'(' +
              arguments.join(QStringLiteral(", ")) + u')';
    m_handler.callStack().push(m_label);
}

} // namespace keo

/*
 * Turns one trace event into a line of the trace file and back, and builds and splits the contents
 * of navigation and mouse events. Navigation events (DNav, PostTrace) carry three ;-separated
 * parts and mouse events (MOver, MDown) carry two. WriteEvtToFile writes those parts as separate
 * items after the day, time, code, code name and window. ReadEvtFromFile joins the same items back
 * into one content, so a written event reads back equal. CreateEventTrace stamps a new event with
 * the clock's day and time.
 */
#include "TraceEvent.h"

#include "core/base/Clock.h"
#include "core/base/ErrorHandler.h"
#include "core/base/FrenchDate.h"
#include "core/base/ItemReader.h"
#include "core/base/KeoError.h"
#include "core/base/TextFile.h"

#include <QStringList>

namespace keo {
namespace {

bool isNavigation(int code)
{
    return code == TraceCode::DNav || code == TraceCode::PostTrace;
}

bool isMouse(int code)
{
    return code == TraceCode::MOver || code == TraceCode::MDown;
}

QString itemAt(const QStringList& items, qsizetype index)
{
    // A missing item reads as empty, so a short line still gives an event.
    return index < items.size() ? items.at(index) : QString();
}

// The items of the line at the reader's position; the reader ends up on the next line.
QStringList itemsOfLine(ItemReader& reader)
{
    QStringList items;
    if (reader.atEnd())
        return items;
    // At least one item is read, so even a blank line moves the reader on. Reading stops at the
    // item that ended the line.
    do {
        items.append(reader.next());
    } while (!reader.lastEndedLine() && !reader.atEnd());
    return items;
}

// A part of a content that a ";" ends.
QString leadingPart(const QString& text)
{
    QString part = textfile::oneLine(text);
    // For example, an origin "a;b" becomes "a,b", which keeps the count of separators that the
    // splitting functions rely on.
    part.replace(u';', u',');
    return part;
}

} // namespace

QString TraceEvent::evtString(int code)
{
    // The result is written as the fourth item of each line, but reading ignores that item and
    // takes the code number instead.
    switch (code) {
    case TraceCode::OSess:
        return QStringLiteral("OSess");
    case TraceCode::FSess:
        return QStringLiteral("FSess");
    case TraceCode::ONavig:
        return QStringLiteral("ONavig");
    case TraceCode::FNavig:
        return QStringLiteral("FNavig");
    case TraceCode::ONotes:
        return QStringLiteral("ONotes");
    case TraceCode::FNotes:
        return QStringLiteral("FNotes");
    case TraceCode::DNav:
        return QStringLiteral("DNav");
    case TraceCode::DCharg:
        return QStringLiteral("DCharg");
    case TraceCode::FCharg:
        return QStringLiteral("FCharg");
    case TraceCode::FNav:
        return QStringLiteral("FNav");
    case TraceCode::PostTrace:
        return QStringLiteral("PostTrace");
    case TraceCode::Titre:
        return QStringLiteral("Titre");
    case TraceCode::OFen:
        return QStringLiteral("OFen");
    case TraceCode::NouvLiaison:
        return QStringLiteral("NouvLiaison");
    case TraceCode::FFen:
        return QStringLiteral("FFen");
    case TraceCode::MOver:
        return QStringLiteral("MOver");
    case TraceCode::MDown:
        return QStringLiteral("MDown");
    default:
        return QString();
    }
}

QString TraceEvent::OrigineDNav(const QString& content)
{
    return content.section(u';', 0, 0);
}

QString TraceEvent::CadreDNav(const QString& content)
{
    return content.section(u';', 1, 1);
}

QString TraceEvent::URLDNav(const QString& content)
{
    return content.section(u';', 2);
}

bool TraceEvent::hasNavigationParts(const QString& content)
{
    // Two separators make three parts; with fewer, splitting would lose the address.
    return content.count(u';') >= 2;
}

QString TraceEvent::TagMevt(const QString& content)
{
    return content.section(u';', 0, 0);
}

QString TraceEvent::URLMevt(const QString& content)
{
    // The address is everything after the first ";", so it may contain ";" itself.
    return content.section(u';', 1);
}

QString TraceEvent::navigationContent(const QString& origin, const QString& frame,
                                      const QString& address)
{
    return leadingPart(origin) + u';' + leadingPart(frame) + u';' + textfile::oneLine(address);
}

QString TraceEvent::mouseContent(const QString& tag, const QString& address)
{
    return leadingPart(tag) + u';' + textfile::oneLine(address);
}

bool TraceEvent::Filtre_Trace(int code, const QString& traceMode)
{
    // True means the event is dropped. Mode names must match exactly; any other mode, or an empty
    // one, keeps every code.
    if (traceMode == QStringLiteral("Intermédiaire"))
        return code == TraceCode::DCharg || code == TraceCode::FCharg || code == TraceCode::MOver;
    if (traceMode == QStringLiteral("Minimum"))
        return code == TraceCode::DCharg || code == TraceCode::FCharg || code == TraceCode::FNav ||
               code == TraceCode::MOver;
    return false;
}

std::optional<QString> TraceEvent::WriteEvtToFile(ErrorHandler& errors)
{
    Procedure proc(errors, "TraceEvent", "WriteEvtToFile");
    // The quotes are replaced on the member before the line is built, so a caller that keeps the
    // event after writing it holds the same text as the file.
    Contenu.replace(u'"', u'\'');

    RecordWriter writer;
    // The day, time, code, code name and window are always the first five items, and
    // ReadEvtFromFile reads the content from item 5 on.
    writer.text(Jour).text(Heure).number(CodeAction).text(evtString(CodeAction)).number(NumFen);

    QStringList fields;
    const bool split = proc.step(2, [&] {
        if (isNavigation(CodeAction)) {
            if (!hasNavigationParts(Contenu))
                throw KeoError(ErrorNumber::InvalidArgument,
                               errorDescription(ErrorNumber::InvalidArgument));
            fields = {OrigineDNav(Contenu), CadreDNav(Contenu), URLDNav(Contenu)};
        } else if (isMouse(CodeAction)) {
            fields = {TagMevt(Contenu), URLMevt(Contenu)};
        } else {
            fields = {Contenu};
        }
    });
    // When the step does not complete, no line is returned, so no partial line is ever written.
    if (!split)
        return std::nullopt;
    for (const QString& field : fields)
        writer.text(field);
    return writer.line();
}

bool TraceEvent::ReadEvtFromFile(ItemReader& reader)
{
    const QStringList items = itemsOfLine(reader);
    if (items.size() <= 1 && itemAt(items, 0).trimmed().isEmpty())
        return false;

    Jour = itemAt(items, 0);
    Heure = itemAt(items, 1);
    // Item 3, the code's name, is skipped because the code number decides. A code that is not a
    // number reads as 0.
    CodeAction = itemAt(items, 2).trimmed().toInt();
    NumFen = itemAt(items, 4).trimmed().toShort();
    // The parts are joined back with ";" exactly as they were split when written. For example,
    // mouse items "a" and "b" read back as the content "a;b".
    if (isNavigation(CodeAction))
        Contenu = itemAt(items, 5) + u';' + itemAt(items, 6) + u';' + itemAt(items, 7);
    else if (isMouse(CodeAction))
        Contenu = itemAt(items, 5) + u';' + itemAt(items, 6);
    else
        Contenu = itemAt(items, 5);
    return true;
}

bool operator==(const TraceEvent& a, const TraceEvent& b)
{
    // redirect is not compared, because the trace line never holds it.
    return a.Jour == b.Jour && a.Heure == b.Heure && a.CodeAction == b.CodeAction &&
           a.NumFen == b.NumFen && a.Contenu == b.Contenu;
}

TraceEvent CreateEventTrace(ErrorHandler& errors, const Clock& clock, int code, qint16 window,
                            const QString& content)
{
    Procedure proc(errors, "TraceEvent", "CreateEventTrace",
                   {QString::number(code), QString::number(window), content});
    // One reading of the clock gives both the day and the time, so the two cannot straddle
    // midnight.
    const QDateTime now = clock.now();
    TraceEvent event;
    event.CodeAction = code;
    event.Jour = frenchdate::day(now.date());
    event.Heure = frenchdate::time(now.time());
    event.NumFen = window;
    event.Contenu = textfile::oneLine(content);
    return event;
}

} // namespace keo

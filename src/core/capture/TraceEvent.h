#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

namespace keo {

class Clock;
class ErrorHandler;
class ItemReader;

// The event codes of the trace file.
namespace TraceCode {
constexpr int OSess = 1;
constexpr int FSess = 2;
constexpr int ONavig = 3;
constexpr int FNavig = 4;
constexpr int ONotes = 5;
constexpr int FNotes = 6;
constexpr int DNav = 10;
constexpr int DCharg = 11;
constexpr int FCharg = 12;
constexpr int FNav = 13;
constexpr int PostTrace = 14;
constexpr int Titre = 20;
constexpr int OFen = 30;
constexpr int NouvLiaison = 31;
constexpr int FFen = 32;
constexpr int MOver = 40;
constexpr int MDown = 41;
} // namespace TraceCode

// One event of a pupil's navigation, as traced in his trace file. A plain value: the trace
// collection keeps copies.
class TraceEvent
{
public:
    QString Jour;  // dd/MM/yyyy
    QString Heure; // HH:mm:ss
    int CodeAction = 0;
    qint16 NumFen = 0;
    QString Contenu;
    // A navigation the browser was sent on by the address before it (a redirection): its page
    // is the copy of that one. Known while the event is processed; the trace line does not
    // hold it.
    bool redirect = false;

    // The name of a code; empty for a code KEO does not know.
    static QString evtString(int code);

    // Navigation contents (codes 10 and 14): origin ";" frame ";" address, the address
    // possibly holding ";" itself. A missing part reads as empty.
    static QString OrigineDNav(const QString& content);
    static QString CadreDNav(const QString& content);
    static QString URLDNav(const QString& content);
    // Whether a navigation content has both separators and can be written.
    static bool hasNavigationParts(const QString& content);

    // Mouse contents (codes 40 and 41): tag ";" address.
    static QString TagMevt(const QString& content);
    static QString URLMevt(const QString& content);

    // The contents from their parts, as the producers build them. A page names its frames and
    // links as it likes: a ";" of a part before the address becomes ",", so that the address
    // stays the address, and no part holds a line end.
    static QString navigationContent(const QString& origin, const QString& frame,
                                     const QString& address);
    static QString mouseContent(const QString& tag, const QString& address);

    // Whether the trace mode drops this code.
    static bool Filtre_Trace(int code, const QString& traceMode);

    // The event's line, without its line end (the trace file's writer adds CR LF). Double
    // quotes of the content become apostrophes, in the event too. A navigation content that
    // cannot be split goes to the uniform handler; when the person ignores it there is no
    // line at all, never half of one.
    std::optional<QString> WriteEvtToFile(ErrorHandler& errors);

    // Reads the event of the line at the reader's position and moves the reader to the next
    // line. Missing items read as empty, items beyond the event's are skipped. False when the
    // line is blank.
    bool ReadEvtFromFile(ItemReader& reader);
};

bool operator==(const TraceEvent& a, const TraceEvent& b);
inline bool operator!=(const TraceEvent& a, const TraceEvent& b)
{
    return !(a == b);
}

// A new event dated now, as every producer creates it. The content is made one line
// (textfile::oneLine): a title or an address of a page cannot cut the event's line.
TraceEvent CreateEventTrace(ErrorHandler& errors, const Clock& clock, int code, qint16 window,
                            const QString& content);

} // namespace keo

/*
 * Synthesizes a reproducible trace of a pupil's browsing and turns traces into file text and into
 * a history. Generator keeps a simulated clock, a seeded random source and 2500 invented hosts.
 * Each session() emits opening events, searches or direct visits, and closing events, and random
 * waits move the clock forward; run() keeps adding sessions until the target count is reached and
 * then truncates. historyOf replays only session openings, navigation starts and late traces
 * through ProcessEvtForHisto with the clock set to each event. traceFileText and historyFileText
 * write two header lines followed by one line per event or history line, encoded as Windows-1252.
 */
#include "HistoryTraceGenerator.h"

#include "core/base/Clock.h"
#include "core/base/FrenchDate.h"
#include "core/base/TextFile.h"
#include "core/base/Windows1252.h"
#include "core/history/Histo.h"
#include "core/history/HistoFile.h"
#include "core/history/ProcessEvtForHisto.h"
#include "core/shell/ProgramServices.h"

#include <QDateTime>
#include <QSignalBlocker>
#include <QUrl>
#include <random>

namespace keo::bench {
namespace {

// Thirty queries, several of them accented, so the query encoding and the Windows-1252 output are
// exercised. search() picks among exactly 30 entries.
const char* const kWords[] = {
    "éléphant",        "savane",       "volcan",    "Révolution française",
    "photosynthèse",   "château fort", "pyramide",  "Égypte",
    "climat",          "océan",        "dinosaure", "Moyen Âge",
    "planète",         "Jupiter",      "forêt",     "abeille",
    "énergie solaire", "Louis XIV",    "Gaulois",   "mammouth",
    "glacier",         "désert",       "Napoléon",  "baleine",
    "séisme",          "recyclage",    "Rome",      "chevalier",
    "tortue marine",   "cathédrale",
};

// Exactly ten topics: host names use i % 10 and page paths use pick(10).
const char* const kTopics[] = {"animaux", "histoire", "sciences", "geographie", "nature",
                               "espace",  "dossiers", "articles", "fiches",     "wiki"};

// The pieces of one engine's addresses. The next-page number is the page index times `step`: with
// step 10, page index 2 appends "&start=20".
struct Engine
{
    const char* home;
    const char* search; // the query is appended, percent-encoded
    const char* next;   // appended to a search for the next result pages, with the number
    int step;
    const char* suffix;
};

// search() picks among exactly 7 engines.
const Engine kEngines[] = {
    {"https://www.google.fr/", "https://www.google.fr/search?q=", "&start=", 10, ""},
    {"https://www.google.fr/", "https://www.google.fr/search?q=", "&start=", 10, "&udm=2"},
    {"https://www.qwant.com/", "https://www.qwant.com/?q=", "&p=", 1, "&t=web"},
    {"https://www.bing.com/", "https://www.bing.com/search?q=", "&first=", 10, ""},
    {"https://fr.wikipedia.org/", "https://fr.wikipedia.org/w/index.php?search=", "&offset=", 20,
     ""},
    {"https://duckduckgo.com/", "https://duckduckgo.com/?q=", "&s=", 30, ""},
    {"https://www.ecosia.org/", "https://www.ecosia.org/search?q=", "&p=", 1, ""},
};

QString encoded(const QString& text)
{
    // Everything but the space is percent-encoded as UTF-8, then each space becomes '+': "Moyen
    // Âge" gives "Moyen+%C3%82ge".
    return QString::fromLatin1(QUrl::toPercentEncoding(text, " ")).replace(u' ', u'+');
}

class Generator
{
public:
    Generator(int events, unsigned seed) : m_target(events), m_random(seed)
    {
        m_now = QDateTime(QDate(2025, 9, 1), QTime(8, 30, 0));
        for (int i = 0; i < 2500; ++i) {
            const char* tld = i % 3 == 0 ? "com" : (i % 3 == 1 ? "fr" : "org");
            m_hosts << QStringLiteral("www.site%1-%2.%3")
                           .arg(i)
                           .arg(QString::fromLatin1(kTopics[i % 10]), QString::fromLatin1(tld));
        }
    }

    std::vector<TraceEvent> run()
    {
        // Whole sessions overshoot the target. The resize cuts the trace to exactly `events`, so
        // the trace may end in the middle of a session with no closing events.
        while (static_cast<int>(m_events.size()) < m_target)
            session();
        m_events.resize(static_cast<std::size_t>(m_target));
        return std::move(m_events);
    }

private:
    // Returns a value from 0 to n - 1 inclusive, so n must be at least 1.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }
    bool chance(int percent) { return pick(100) < percent; }
    // Moves the clock forward by `from` to `to` seconds inclusive: wait(10, 120) adds between 10
    // and 120 s.
    void wait(int from, int to) { m_now = m_now.addSecs(from + pick(to - from + 1)); }

    void add(int code, qint16 window, const QString& content)
    {
        TraceEvent e;
        e.Jour = frenchdate::day(m_now.date());
        e.Heure = frenchdate::time(m_now.time());
        e.CodeAction = code;
        e.NumFen = window;
        e.Contenu = content;
        m_events.push_back(std::move(e));
    }

    void navigate(const QString& origin, const QString& address, const QString& title,
                  const QString& frame = QStringLiteral("vers cadre : - "))
    {
        // Now and then the start of a navigation is not seen: the page is traced when its copy
        // is asked for.
        const bool seen = !chance(8);
        // In 8% of navigations the start event is missing, and a PostTrace after the title is the
        // only trace of the page.
        if (seen)
            add(TraceCode::DNav, 1, origin + u';' + frame + u';' + address);
        wait(0, 2);
        add(TraceCode::FNav, 1, QStringLiteral(";vers cadre : - ;") + address);
        add(TraceCode::Titre, 1, title);
        if (!seen)
            add(TraceCode::PostTrace, 1, QStringLiteral(";;") + address);
    }

    void mouse(const QString& address)
    {
        // One to five mouse passes over the link, then the press on it.
        const int overs = 1 + pick(5);
        for (int i = 0; i < overs; ++i) {
            wait(0, 3);
            add(TraceCode::MOver, 1, QStringLiteral("A ;") + address);
        }
        add(TraceCode::MDown, 1, QStringLiteral("A ;") + address);
    }

    QString pageOf(const QString& host)
    {
        return QStringLiteral("https://") + host + u'/' + QString::fromLatin1(kTopics[pick(10)]) +
               u'/' + QStringLiteral("page-%1.html").arg(pick(400));
    }

    void visitSite(const QString& host)
    {
        QString address = pageOf(host);
        mouse(address);
        navigate(QStringLiteral("origine : lien"), address, QStringLiteral("Page de ") + host);
        if (chance(15)) {
            wait(1, 3);
            navigate(QStringLiteral("origine : page courante"),
                     QStringLiteral("https://") + host + QStringLiteral("/menu.html"),
                     QStringLiteral("Menu"), QStringLiteral("vers cadre : menu"));
        }
        // A start on a blank page in the pub frame, with no end event after it.
        if (chance(5))
            add(TraceCode::DNav, 1,
                QStringLiteral("origine : page courante;vers cadre : pub;"
                               "about:blank"));
        // Zero to three further pages on the same site. One in five repeats the current address.
        const int inside = pick(4);
        for (int i = 0; i < inside; ++i) {
            wait(10, 120);
            address = chance(20) ? address : pageOf(host);
            mouse(address);
            navigate(QStringLiteral("origine : lien"), address, QStringLiteral("Suite"));
        }
        wait(10, 180);
    }

    void search()
    {
        const Engine& engine = kEngines[pick(7)];
        QString query = QString::fromUtf8(kWords[pick(30)]);
        if (chance(40))
            query += u' ' + QString::fromUtf8(kWords[pick(30)]);
        if (chance(30)) {
            navigate(QString(), QString::fromLatin1(engine.home), QStringLiteral("Accueil"));
            wait(3, 20);
        }
        const QString base = QString::fromLatin1(engine.search) + encoded(query);
        const QString first = base + QString::fromLatin1(engine.suffix);
        navigate(QStringLiteral("origine : formulaire"), first,
                 query + QStringLiteral(" - Recherche"));
        wait(3, 30);
        // Three times in four only the first result page is shown; otherwise 2 to 4 pages.
        const int pages = 1 + (chance(25) ? 1 + pick(3) : 0);
        for (int p = 0; p < pages; ++p) {
            if (p > 0) {
                // The page index times the step: for an engine with step 30, p = 1 appends
                // "&s=30".
                const QString next = base + QString::fromLatin1(engine.next) +
                                     QString::number(p * engine.step) +
                                     QString::fromLatin1(engine.suffix);
                mouse(next);
                navigate(QStringLiteral("origine : lien"), next, query);
                wait(3, 30);
            }
            const int results = 1 + pick(4);
            for (int r = 0; r < results; ++r) {
                // Result sites: mostly from a few hundred popular ones, now and then any.
                const int host = chance(70) ? pick(300) : pick(m_hosts.size());
                visitSite(m_hosts.at(host));
                if (chance(60)) {
                    // Back to the result page.
                    navigate(QStringLiteral("origine : page courante"), first, query);
                    wait(2, 20);
                }
            }
        }
    }

    void session()
    {
        // Two or three sessions a school day, a day off now and then.
        if (m_now.time().hour() >= 16) {
            m_now = QDateTime(m_now.date().addDays(chance(30) ? 2 : 1), QTime(8, 30 + pick(20)));
        }
        // The session and browser events use window 0, and the browser window's own events use
        // window 1.
        add(TraceCode::OSess, 0, QString());
        wait(1, 5);
        add(TraceCode::ONavig, 0, QString());
        add(TraceCode::OFen, 1, QString());
        // Three to twelve actions per session, each one a search four times in five.
        const int actions = 3 + pick(10);
        for (int a = 0; a < actions; ++a) {
            if (chance(80)) {
                search();
            } else {
                const QString host = m_hosts.at(pick(m_hosts.size()));
                navigate(QString(), pageOf(host), host);
                wait(10, 120);
            }
        }
        add(TraceCode::FFen, 1, QString());
        add(TraceCode::FNavig, 0, QString());
        wait(1, 3);
        add(TraceCode::FSess, 0, QString());
        // Between 1800 and 8999 seconds pass before the next session.
        m_now = m_now.addSecs(1800 + pick(7200));
    }

    int m_target;
    std::mt19937 m_random;
    QDateTime m_now;
    QStringList m_hosts;
    std::vector<TraceEvent> m_events;
};

} // namespace

std::vector<TraceEvent> generateTrace(int events, unsigned seed)
{
    // The generator is seeded, so one seed gives the same trace each time with the same standard
    // library.
    return Generator(events, seed).run();
}

QByteArray traceFileText(ProgramServices& app, const QString& name, std::vector<TraceEvent> events)
{
    QString text = QStringLiteral("version 4.3") + kCrLf + name + kCrLf;
    for (TraceEvent& event : events) {
        // Events for which WriteEvtToFile gives no line are left out of the file.
        if (const std::optional<QString> line = event.WriteEvtToFile(app.errors))
            text += *line + kCrLf;
    }
    return encodeWindows1252(text);
}

void historyOf(ProgramServices& app, FixedClock& clock, const std::vector<TraceEvent>& events,
               Histo& histo)
{
    // The copy names come from the clock at each event, as they did live.
    const QSignalBlocker quiet(histo);
    for (TraceEvent event : events) {
        if (event.CodeAction == TraceCode::OSess)
            event.Contenu = TraceEvent::evtString(TraceCode::OSess);
        else if (event.CodeAction != TraceCode::DNav && event.CodeAction != TraceCode::PostTrace)
            continue;
        // The clock is set before each event is processed, because the local copy names are taken
        // from the clock.
        clock.set(QDateTime(frenchdate::parseDay(event.Jour), frenchdate::parseTime(event.Heure)));
        ProcessEvtForHisto(app.errors, app.engines, app.clock, event, histo, false);
    }
}

QByteArray historyFileText(const QString& name, const Histo& histo, int lines)
{
    QString text = QStringLiteral("version 4.3") + kCrLf + name + kCrLf;
    for (const auto& line : histo) {
        // With the default -1 the count never reaches 0, so every line is written. With lines = 3,
        // three records are written.
        if (lines-- == 0)
            break;
        text += histofile::record(*line);
        text += kCrLf;
    }
    return encodeWindows1252(text);
}

} // namespace keo::bench

#include "CrashLog.h"

#include "CallStack.h"
#include "TextFile.h"
#include "Windows1252.h"

#include <QDateTime>
#include <QFile>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <exception>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace keo::crashlog {
namespace {

constexpr std::array<int, 5> kSignals = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr int kFrames = 64;
constexpr int kPrintZone = 14;
const char* const kStackHeader = "==================Pile des appels=================";
const char* const kNativeHeader = "==================Pile native=====================";
const char* const kEndLine = "+++ ARRET INATTENDU +++";

// Everything the report needs, made once by install(). A signal handler has no other way to
// reach it than this one pointer, set once and never freed.
struct Prepared
{
    QByteArray logPath;
    const CallStack* stack = nullptr;
    std::array<QByteArray, kSignals.size()> causes;
    // Closed in the handler, so that a program out of descriptors can still open the log.
    int reserveFd = -1;
    // The native stack's lines come back through it, so that they end with CR LF.
    int symbols[2] = {-1, -1};
    long utcOffset = 0; // seconds, as at the start
};

const Prepared* g_prepared = nullptr;
std::atomic<bool> g_reporting{false};
alignas(16) char g_alternateStack[64 * 1024];

// Appends to the log with write(2) alone.
class RawLog
{
public:
    explicit RawLog(int fd) : m_fd(fd) {}

    void bytes(const char* data, std::size_t size)
    {
        while (size > 0) {
            const ssize_t written = ::write(m_fd, data, size);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return;
            data += written;
            size -= static_cast<std::size_t>(written);
        }
    }
    void line(const char* text)
    {
        bytes(text, std::strlen(text));
        bytes("\r\n", 2);
    }
    // A label, one line in Windows-1252 as the handler writes it (textfile::oneLine).
    void label(const QString& text)
    {
        char buffer[256];
        std::size_t used = 0;
        bool inRun = false;
        for (const QChar c : text) {
            const bool breaks = textfile::breaksLine(c);
            if (breaks && inRun)
                continue;
            inRun = breaks;
            buffer[used++] = breaks ? ' ' : windows1252Byte(c.unicode());
            if (used == sizeof buffer) {
                bytes(buffer, used);
                used = 0;
            }
        }
        bytes(buffer, used);
        bytes("\r\n", 2);
    }
    int fd() const { return m_fd; }

private:
    int m_fd;
};

void twoDigits(char* out, unsigned value)
{
    out[0] = static_cast<char>('0' + value / 10 % 10);
    out[1] = static_cast<char>('0' + value % 10);
}

// "dd/MM/yyyy HH:mm:ss" padded as the handler pads it, from the clock and the offset of the
// start: localtime_r may take a lock.
void writeStamp(RawLog& log, long utcOffset)
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const long long local = static_cast<long long>(now.tv_sec) + utcOffset;
    long long days = local / 86400;
    long long seconds = local % 86400;
    if (seconds < 0) {
        seconds += 86400;
        --days;
    }
    // Days since 1970-01-01 to the civil date (H. Hinnant's algorithm).
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned shiftedMonth = (5 * dayOfYear + 2) / 153;
    const unsigned day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
    const unsigned month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    const auto year = static_cast<unsigned>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));

    char stamp[] = "dd/MM/yyyy HH:mm:ss";
    twoDigits(stamp, day);
    twoDigits(stamp + 3, month);
    twoDigits(stamp + 6, year / 100);
    twoDigits(stamp + 8, year);
    twoDigits(stamp + 11, static_cast<unsigned>(seconds / 3600));
    twoDigits(stamp + 14, static_cast<unsigned>(seconds / 60 % 60));
    twoDigits(stamp + 17, static_cast<unsigned>(seconds % 60));
    const std::size_t size = sizeof stamp - 1;
    log.bytes(stamp, size);
    const std::size_t padded = (size / kPrintZone + 1) * kPrintZone;
    for (std::size_t i = size; i < padded; ++i)
        log.bytes(" ", 1);
}

// One frame of the native stack on a line of its own.
void writeFrame(RawLog& log, void* frame, const int symbols[2])
{
    if (symbols[0] < 0) {
        ::backtrace_symbols_fd(&frame, 1, log.fd());
        return;
    }
    ::backtrace_symbols_fd(&frame, 1, symbols[1]);
    char buffer[512];
    for (;;) {
        const ssize_t count = ::read(symbols[0], buffer, sizeof buffer);
        if (count <= 0)
            break;
        const bool lineEnd = buffer[count - 1] == '\n';
        log.bytes(buffer, static_cast<std::size_t>(lineEnd ? count - 1 : count));
        if (lineEnd)
            break;
    }
    log.bytes("\r\n", 2);
}

void writeReport(const char* cause, std::size_t causeSize)
{
    const Prepared& prepared = *g_prepared;
    if (prepared.reserveFd >= 0)
        ::close(prepared.reserveFd);
    const int fd =
        ::open(prepared.logPath.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return;
    RawLog log(fd);
    writeStamp(log, prepared.utcOffset);
    log.bytes(cause, causeSize);
    log.bytes("\r\n", 2);
    log.line(kStackHeader);
    for (int k = 0; k < prepared.stack->size(); ++k)
        log.label(prepared.stack->newest(k));
    log.line(kNativeHeader);
    void* frames[kFrames];
    const int count = ::backtrace(frames, kFrames);
    for (int i = 0; i < count; ++i)
        writeFrame(log, frames[i], prepared.symbols);
    log.line(kEndLine);
    ::close(fd);
}

// Ends the program as the signal ends it by default, core file included.
[[noreturn]] void endBy(int signalNumber)
{
    ::signal(signalNumber, SIG_DFL);
    ::raise(signalNumber);
    // A signal the thread blocks still ends it once unblocked; nothing else may run meanwhile.
    sigset_t unblocked;
    sigemptyset(&unblocked);
    sigaddset(&unblocked, signalNumber);
    ::pthread_sigmask(SIG_UNBLOCK, &unblocked, nullptr);
    ::_exit(128 + signalNumber);
}

// Another thread's report is written meanwhile: it ends the program.
void waitForTheReport()
{
    timespec pause{10, 0};
    while (::nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
}

void onFatalSignal(int signalNumber)
{
    if (g_reporting.exchange(true)) {
        waitForTheReport();
    } else {
        for (std::size_t i = 0; i < kSignals.size(); ++i) {
            if (kSignals[i] == signalNumber) {
                const QByteArray& cause = g_prepared->causes[i];
                writeReport(cause.constData(), static_cast<std::size_t>(cause.size()));
            }
        }
    }
    endBy(signalNumber);
}

[[noreturn]] void onTerminate()
{
    QString what;
    if (const std::exception_ptr exception = std::current_exception()) {
        try {
            std::rethrow_exception(exception);
        } catch (const std::exception& e) {
            what = QString::fromUtf8(e.what());
        } catch (...) {
        }
    }
    if (!g_reporting.exchange(true)) {
        const QByteArray cause = exceptionCause(what);
        writeReport(cause.constData(), static_cast<std::size_t>(cause.size()));
    }
    endBy(SIGABRT);
}

const char* signalName(int signalNumber)
{
    switch (signalNumber) {
    case SIGSEGV:
        return "SIGSEGV, accès mémoire invalide";
    case SIGABRT:
        return "SIGABRT, arrêt demandé par le programme";
    case SIGBUS:
        return "SIGBUS, erreur de bus";
    case SIGFPE:
        return "SIGFPE, erreur de calcul";
    case SIGILL:
        return "SIGILL, instruction illégale";
    default:
        return "";
    }
}

void installHandlers()
{
    stack_t alternate{};
    alternate.ss_sp = g_alternateStack;
    alternate.ss_size = sizeof g_alternateStack;
    // A stack overflow leaves no stack to report on but this one.
    ::sigaltstack(&alternate, nullptr);
    struct sigaction action
    {
    };
    action.sa_handler = onFatalSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_ONSTACK;
    for (const int signalNumber : kSignals)
        ::sigaction(signalNumber, &action, nullptr);
    std::set_terminate(onTerminate);
}

} // namespace

QByteArray signalCause(int signalNumber)
{
    return encodeWindows1252(QStringLiteral("Arrêt inattendu de KEO : signal %1 (%2)")
                                 .arg(signalNumber)
                                 .arg(QString::fromUtf8(signalName(signalNumber))));
}

QByteArray exceptionCause(const QString& what)
{
    QString cause = QStringLiteral("Arrêt inattendu de KEO : exception non traitée");
    if (!what.isEmpty())
        cause += QStringLiteral(" : ") + textfile::oneLine(what);
    return encodeWindows1252(cause);
}

void install(const QString& logPath, const CallStack& stack)
{
    static Prepared prepared;
    prepared.logPath = QFile::encodeName(logPath);
    prepared.stack = &stack;
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        prepared.causes[i] = signalCause(kSignals[i]);
    prepared.utcOffset = QDateTime::currentDateTime().offsetFromUtc();
    prepared.reserveFd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (::pipe2(prepared.symbols, O_CLOEXEC | O_NONBLOCK) != 0)
        prepared.symbols[0] = prepared.symbols[1] = -1;
    // The first call loads the unwinder, which allocates: done now, not in the handler.
    void* warm[1];
    ::backtrace(warm, 1);
    g_prepared = &prepared;
    installHandlers();
}

} // namespace keo::crashlog

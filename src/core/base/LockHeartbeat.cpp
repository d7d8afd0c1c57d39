#include "LockHeartbeat.h"

#include "LockFile.h"
#include "LockOwner.h"

#include <QFile>
#include <chrono>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <pthread.h>
#include <sys/stat.h>
#include <thread>

namespace keo::lockheartbeat {
namespace {

class Heartbeat;
Heartbeat& heartbeat();

class Heartbeat
{
public:
    Heartbeat()
    {
        // A child made by fork has no beating thread and must not inherit a taken mutex.
        ::pthread_atfork([] { heartbeat().m_mutex.lock(); }, [] { heartbeat().m_mutex.unlock(); },
                         [] {
                             heartbeat().m_mutex.unlock();
                             heartbeat().m_started = false;
                             heartbeat().m_held.clear();
                         });
    }

    void add(const QString& path, const QByteArray& token)
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_held[path] = token;
        if (!m_started) {
            // Never joined: it sleeps most of the time and ends with the program.
            std::thread([this] { run(); }).detach();
            m_started = true;
        }
    }

    void remove(const QString& path)
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_held.erase(path);
    }

private:
    [[noreturn]] void run()
    {
        auto lastBeat = std::chrono::steady_clock::now();
        for (;;) {
            // Short naps: a limit changed meanwhile is followed at once.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            // Several beats within the time a still lock takes to be left over.
            const auto beat = std::chrono::milliseconds(LockFile::staleMilliseconds / 4);
            if (std::chrono::steady_clock::now() - lastBeat < beat)
                continue;
            lastBeat = std::chrono::steady_clock::now();
            std::map<QString, QByteArray> held;
            {
                std::lock_guard<std::mutex> guard(m_mutex);
                held = m_held;
            }
            for (const auto& [path, token] : held)
                refresh(path, token);
        }
    }

    friend Heartbeat& heartbeat();

    std::mutex m_mutex;
    std::map<QString, QByteArray> m_held;
    bool m_started = false;
};

// Left alive to the end: a program's exit never waits for its thread.
Heartbeat& heartbeat()
{
    static auto* beat = new Heartbeat;
    return *beat;
}

} // namespace

void add(const QString& path, const QByteArray& token)
{
    heartbeat().add(path, token);
}

void remove(const QString& path)
{
    heartbeat().remove(path);
}

bool refresh(const QString& path, const QByteArray& token)
{
    const std::optional<LockOwner> owner = LockFile::read(path);
    if (!owner || owner->token != token)
        return false;
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), nullptr, 0) == 0;
}

} // namespace keo::lockheartbeat

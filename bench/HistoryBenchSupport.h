#pragma once

#include "core/base/Clock.h"
#include "core/base/Dialogs.h"
#include "core/shell/ProgramServices.h"
#include "core/users/UsersFolder.h"

#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace keo::bench {

// Boxes take their default answer; the benchmarks count on none but the expected ones.
class QuietDialogs final : public Dialogs
{
public:
    void beep() override {}
    int shown = 0;

protected:
    DialogAnswer showMessage(const MessageBox& box) override
    {
        ++shown;
        return box.defaultAnswer;
    }
    QString askInput(const InputBox&) override { return QString(); }
};

// A program folder with the delivered engine definitions and advertising list, read as at
// start-up, and an empty users folder.
class BenchProgram
{
public:
    BenchProgram();

    ProgramServices& app() { return *m_app; }
    FixedClock& clock() { return m_clock; }
    QuietDialogs& dialogs() { return m_dialogs; }
    QString usersFolder() const { return m_dir.filePath(QStringLiteral("Users")); }

    // The user's folder and html folder, and the user made current without reading anything.
    User& makeCurrentUser(const QString& name);

private:
    QTemporaryDir m_dir;
    QuietDialogs m_dialogs;
    FixedClock m_clock{QDateTime(QDate(2026, 3, 2), QTime(9, 0))};
    std::unique_ptr<ProgramServices> m_app;
};

double seconds(const std::function<void()>& run);

// Bytes allocated on the heap and not freed.
std::size_t heapInUse();

// Writes a file whole; throws on failure.
void writeFile(const QString& path, const QByteArray& bytes);

// The one result line of a benchmark.
void report(const QString& measure, const QString& value, const QString& target, bool met);

// Runs the measure; a failure is printed and gives the exit status 1.
int runGuarded(const std::function<int()>& measure);

// The body of a benchmark program: runs the measure with a core application around it.
int runBenchmark(int argc, char** argv, const std::function<int()>& measure);

} // namespace keo::bench

#pragma once

#include "TestProgram.h"
#include "core/base/Clock.h"
#include "core/capture/TraceEvent.h"
#include "core/shell/ProgramServices.h"

#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace keo {
class BrowserWindow;
class FormBar;
class WebSinkCtl;
} // namespace keo

namespace keo::test {

// One traced event as the trace file holds it, without its date and time.
struct LigneTrace
{
    int code = 0;
    int fenetre = 0;
    QString contenu;
    bool operator==(const LigneTrace& other) const
    {
        return code == other.code && fenetre == other.fenetre && contenu == other.contenu;
    }
};
void PrintTo(const LigneTrace& ligne, std::ostream* out);

// A program folder with the delivered files, the test engine and advertising list, and a
// users folder where "anne" is registered and open, her session begun.
// The program runs on the machine's clock, as the web engine's pages and files do.
class NavigationFixture : public ::testing::Test, public keo::test::TestProgramOn<keo::SystemClock>
{
protected:
    NavigationFixture()
        : TestProgramOn([this] { finAbandon(); }, keo::test::TempProgramFolder::WithDeliveredFiles)
    {
    }

    void SetUp() override;
    void TearDown() override;

    // The navigation bar, loaded as the main window's Naviguer loads it.
    FormBar* openBar();
    // Opens a window on the address and waits for its page to be fully loaded.
    BrowserWindow* ouvreFenetre(const QString& address);
    BrowserWindow* fenetre(int number) const;

    // The lines of anne's trace file, read again now.
    std::vector<LigneTrace> trace() const;
    // Lines with this code, in order.
    std::vector<LigneTrace> trace(int code) const;
    // Whether the trace holds this line.
    bool traced(int code, const QString& content, int window = 1) const;
    QStringList histoLines() const;
    QString htmlFolder() const;
    // The copy recorded in the history for the address (normalised), or empty.
    QString copie(const QString& address) const;
    // Waits until the copy of the address is written, and returns its full path.
    QString attendCopie(const QString& address, int timeoutMs = 15000) const;

    QTemporaryDir usersFolder;
    // Where anne's downloads go.
    QString downloadFolder() const;
    // An error box answered Abort: the test fails with what the box said.
    [[noreturn]] void finAbandon();
    QPointer<FormBar> bar;
};

// Waits for the condition while the events run; false after the time.
bool attends(const std::function<bool()>& condition, int timeoutMs = 15000);

} // namespace keo::test

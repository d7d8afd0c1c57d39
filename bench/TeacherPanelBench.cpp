// The administration panel opened on a users folder of 1 000 registered pupils and 100 groups:
// from the click to the first paint of the window, the registered users listed.

#include "HistoryBenchSupport.h"
#include "WindowBenchSupport.h"
#include "core/base/TextFile.h"
#include "core/users/Groupes.h"
#include "core/users/UsersFolder.h"
#include "ui/users/FormTeacher.h"
#include "ui/users/TeacherCtl.h"
#include "ui/users/UsersListCtl.h"

#include <QApplication>
#include <QDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace keo;
using namespace keo::bench;

namespace {

// 1000 pupil folders and 100 groups of 5; group g takes pupils 5g to 5g+4, so pupils 0 to 499 each
// belong to exactly one group.
constexpr int kPupils = 1000;
constexpr int kGroups = 100;
constexpr int kMembersPerGroup = 5;
constexpr int kOpenings = 5;
constexpr double kTargetMs = 500.0;

// i = 10 gives "Élève-0010" and i = 7 gives "eleve-0007"; the number is zero-padded to four
// digits.
QString pupil(int i)
{
    // A name in ten with the accents of a French class.
    return (i % 10 == 0 ? QStringLiteral("Élève-%1") : QStringLiteral("eleve-%1"))
        .arg(i, 4, 10, QLatin1Char('0'));
}

// Creates one folder per pupil and per group. Users.txt lists the 1000 pupils and then the 100
// group names, 1100 lines in all. Groupes.txt concatenates each group's WriteGroup text.
void writeUsersFolder(const QString& folder)
{
    QDir().mkpath(folder);
    QStringList names;
    for (int i = 0; i < kPupils; ++i) {
        names << pupil(i);
        QDir(folder).mkdir(pupil(i));
    }
    QString groups;
    for (int g = 0; g < kGroups; ++g) {
        Groupe groupe;
        groupe.GroupName = QStringLiteral("groupe-%1").arg(g, 3, 10, QLatin1Char('0'));
        groupe.GroupComment = QStringLiteral("Exposé n° %1").arg(g);
        for (int m = 0; m < kMembersPerGroup; ++m)
            groupe.members << pupil((g * kMembersPerGroup + m) % kPupils);
        groups += groupe.WriteGroup();
        names << groupe.GroupName;
        QDir(folder).mkdir(groupe.GroupName);
    }
    textfile::writeWhole(folder + QStringLiteral("/Users.txt"), textfile::joinLines(names));
    textfile::writeWhole(folder + QStringLiteral("/Groupes.txt"), groups);
}

int run()
{
    BenchProgram program;
    ProgramServices& app = program.app();
    writeUsersFolder(program.usersFolder());
    app.settings.UsersFolder = program.usersFolder();

    std::vector<double> times;
    int listed = 0;
    for (int i = 0; i < kOpenings; ++i) {
        FormTeacher* panel = nullptr;
        // The timed span covers construction, show and one pass of event processing; the result of
        // seconds is multiplied by 1000 and reported as milliseconds.
        times.push_back(1000.0 * seconds([&] {
                            panel = new FormTeacher(app.errors, app.dialogs, app.settings,
                                                    app.program, app.users, app.session);
                            panel->show();
                            QApplication::processEvents();
                        }));
        // Read after every opening, but only the last count is printed.
        listed = panel->teacherCtl()->usersList()->count();
        panel->setAttribute(Qt::WA_DeleteOnClose, false);
        delete panel;
    }
    std::sort(times.begin(), times.end());
    // With five sorted times, index 5 / 2 = 2 is the third, the median.
    const double median = times.at(times.size() / 2);
    std::printf("%d pupils and %d groups registered, %d names listed; openings in ms:", kPupils,
                kGroups, listed);
    for (double t : times)
        std::printf(" %.1f", t);
    std::printf("\n");
    report(QStringLiteral("administration panel opening, median of %1").arg(kOpenings),
           QStringLiteral("%1 ms").arg(median, 0, 'f', 1),
           QStringLiteral("< %1 ms").arg(kTargetMs, 0, 'f', 0), median < kTargetMs);
    // The exit status mirrors the reported verdict: 0 under 500 ms, 1 otherwise.
    return median < kTargetMs ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    return keo::bench::runWindowBenchmark(argc, argv, run);
}

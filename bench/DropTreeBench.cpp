// The notes tree control: built from a fragments.txt of 200 documents and 2 000 fragments
// until its first paint, then a selection change until painted (a document, with its listing
// and its pane, or a fragment); then a tree of 5 000 nodes, all open, scrolled and selected
// page by page.

#include "HistoryBenchSupport.h"
#include "WindowBenchSupport.h"
#include "core/base/Windows1252.h"
#include "core/notes/FragmentsFile.h"
#include "core/notes/NotesTree.h"
#include "core/users/User.h"
#include "ui/notes/DropTree.h"
#include "ui/notes/DropTreeView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <vector>

using namespace keo;
using namespace keo::bench;

namespace {

// The building time includes construction, show, Init, the rebuild and one round of events.
constexpr double kTargetBuildMs = 300.0;
// Held by the 95th percentile of each series, not by its worst step.
constexpr double kTargetSelectMs = 20.0;

// Documents of `perDocument` fragments each, every fifth holding a sub-document of two.
QString notesText(int documents, int perDocument)
{
    QString text;
    int fragment = 0;
    const auto addFragment = [&] {
        ++fragment;
        // Fragments are numbered across the whole text: fragment 7 gets the file 00000007.frg and
        // the page number 000007, the page number taken modulo 240000.
        text += QStringLiteral("<Fragment>\r\nExtrait %1\r\n%2.frg\r\n260301_%3.htm\r\n"
                               "http://exemple.fr/page%1.htm\r\n</Fragment>\r\n")
                    .arg(fragment)
                    .arg(fragment, 8, 10, QLatin1Char('0'))
                    .arg(fragment % 240000, 6, 10, QLatin1Char('0'));
    };
    for (int d = 0; d < documents; ++d) {
        text += QStringLiteral("<Document>\r\nDocument %1\r\n").arg(d + 1);
        // Every fifth document (d = 4, 9, 14 and so on) takes its last two fragments in a
        // sub-document; with two fragments or fewer it has none. notesText(200, 10) thus gives 40
        // sub-documents and 2 000 fragments.
        const bool withSub = d % 5 == 4 && perDocument > 2;
        for (int f = 0; f < perDocument - (withSub ? 2 : 0); ++f)
            addFragment();
        if (withSub) {
            text += QStringLiteral("<Document>\r\nPartie %1\r\n").arg(d + 1);
            addFragment();
            addFragment();
            text += QStringLiteral("</Document>\r\n");
        }
        text += QStringLiteral("</Document>\r\n");
    }
    return text;
}

// The tree asks for the user's folders through signals with a reference argument; these fill it
// with the save folders plus a trailing slash. The user is held by reference, so it must outlive
// the tree.
void answerAsTheWindow(DropTree& tree, const User& user)
{
    QObject::connect(&tree, &DropTree::GetUserPath,
                     [&user](QString& path) { path = user.SavePath() + u'/'; });
    QObject::connect(&tree, &DropTree::GetUserPathHTML,
                     [&user](QString& path) { path = user.SavePathHtml() + u'/'; });
}

// The machine may be busy with other work: the 95th percentile is judged, the worst shown.
struct Times
{
    double mean = 0;
    double p95 = 0;
    double max = 0;

    QString text() const
    {
        return QStringLiteral("mean %1 ms, 95 % under %2 ms, max %3 ms")
            .arg(mean, 0, 'f', 3)
            .arg(p95, 0, 'f', 3)
            .arg(max, 0, 'f', 3);
    }
};

// Each step is followed by a round of events, so the repaint it causes is counted. The 95th
// percentile is the sorted time at index count × 95 / 100: for 400 steps, index 380. count must be
// at least 1.
Times measureEach(int count, const std::function<void(int)>& step)
{
    std::vector<qint64> times;
    for (int i = 0; i < count; ++i) {
        QElapsedTimer timer;
        timer.start();
        step(i);
        QApplication::processEvents();
        times.push_back(timer.nsecsElapsed());
    }
    double total = 0;
    for (const qint64 t : times)
        total += static_cast<double>(t);
    std::sort(times.begin(), times.end());
    const auto ms = [](qint64 ns) { return static_cast<double>(ns) / 1e6; };
    return {total / static_cast<double>(times.size()) / 1e6, ms(times.at(times.size() * 95 / 100)),
            ms(times.back())};
}

int run()
{
    BenchProgram program;
    ProgramServices& app = program.app();
    User& user = program.makeCurrentUser(QStringLiteral("lea"));
    const QString notes = notesText(200, 10);
    writeFile(user.SavePathHtml() + QStringLiteral("/fragments.txt"), encodeWindows1252(notes));

    std::unique_ptr<DropTree> tree;
    int nodes = 0;
    // Multiplied by 1000 to give milliseconds.
    const double building = seconds([&] {
                                tree = std::make_unique<DropTree>(app.errors, app.dialogs);
                                answerAsTheWindow(*tree, user);
                                tree->resize(300, 700);
                                tree->show();
                                tree->Init();
                                tree->RebuildFragsTree(LoadFragmentsFile(app.errors, user.files()));
                                QApplication::processEvents();
                            }) *
                            1000;
    // Walks the whole tree depth first, putting a node's children before the rest of the pending
    // keys, and counts each key it takes.
    for (QStringList pending = tree->GetNodes().childKeys(); !pending.isEmpty(); ++nodes) {
        const QString key = pending.takeFirst();
        pending = tree->GetNodes().childKeys(key) + pending;
    }
    report(QStringLiteral("notes tree built from fragments.txt"),
           QStringLiteral("%1 documents at the root, %2 fragments, %3 nodes, %4 ms")
               .arg(tree->GetNodes().childKeys().size())
               .arg(tree->GetNodes().recordCount())
               .arg(nodes)
               .arg(building, 0, 'f', 1),
           QStringLiteral("< %1 ms").arg(kTargetBuildMs), building < kTargetBuildMs);

    // The pupil goes from document to fragment and back, across the whole tree.
    NotesTree& model = tree->GetNodes();
    DropTreeView* view = tree->TreeView1();
    const QStringList roots = model.childKeys();
    const Times selecting = measureEach(400, [&](int i) {
        // Stepping by 37 modulo the root count spreads the selections across the tree instead of
        // moving to the next row.
        const QString document = roots.at((i * 37) % roots.size());
        // Even steps select a document, odd steps one of its first eight children; every document
        // of notesText(200, 10) has at least nine children.
        const QString key = i % 2 == 0 ? document : model.childKeys(document).at(i % 8);
        view->setCurrentIndex(model.indexOfKey(key));
    });
    report(QStringLiteral("notes tree selection change"),
           QStringLiteral("400 selections, ") + selecting.text(),
           QStringLiteral("< %1 ms, 95 % of them").arg(kTargetSelectMs),
           selecting.p95 < kTargetSelectMs);

    // 100 documents of 49 fragments and a sub-document of two: 5 200 nodes, all open.
    tree->RebuildFragsTree(notesText(100, 50));
    view->expandAll();
    QApplication::processEvents();
    // One hundred Page Down presses, then one hundred Page Up back toward the top.
    const Times paging = measureEach(
        200, [&](int i) { QTest::keyClick(view, i < 100 ? Qt::Key_PageDown : Qt::Key_PageUp); });
    const QStringList bigRoots = model.childKeys();
    const Times jumping = measureEach(200, [&](int i) {
        const QString document = bigRoots.at((i * 53) % bigRoots.size());
        // Selection goes through the model's NodeClick rather than the view; child index (i × 7) %
        // 40 stays below 40, and every document here has more children than that.
        model.NodeClick(model.childKeys(document).at((i * 7) % 40));
    });
    report(QStringLiteral("notes tree of 5 200 open nodes"),
           QStringLiteral("page by page ") + paging.text() +
               QStringLiteral("; selection anywhere ") + jumping.text(),
           QStringLiteral("< %1 ms, 95 % of them").arg(kTargetSelectMs),
           std::max(paging.p95, jumping.p95) < kTargetSelectMs);
    tree.reset();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return keo::bench::runWindowBenchmark(argc, argv, run);
}

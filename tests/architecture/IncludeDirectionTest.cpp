// The direction of the house: layers point down (app → ui → platform → core) and, inside
// core, each subsystem includes only those below it. Reading the includes is enough.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <map>

namespace {

// Scans every .h and .cpp file under the source root for quoted include directives and checks
// three rules on them. Each layer may include only its own rank or lower. Each core subsystem may
// include only subsystems ranked strictly below it. Only the app layer may include the
// whole-program services header. includesUnder gathers (file, target) pairs, and each rule
// function turns them into lines, empty when the rule holds. The last two tests feed hand-made
// pairs to the same functions, so a rule that stops catching anything fails too.
const QString kSourceDir = QStringLiteral(KEO_SOURCE_DIR);

// A layer may include itself and the layers below it.
const std::map<QString, int> kLayerRank = {
    {QStringLiteral("core"), 0},
    {QStringLiteral("platform"), 1},
    {QStringLiteral("ui"), 2},
    {QStringLiteral("app"), 3},
};

// base ← capture ← history ← notes ← users ← shell; help stands beside capture, on base alone.
const std::map<QString, int> kCoreRank = {
    {QStringLiteral("base"), 0},    {QStringLiteral("capture"), 1}, {QStringLiteral("help"), 1},
    {QStringLiteral("history"), 2}, {QStringLiteral("notes"), 3},   {QStringLiteral("users"), 4},
    {QStringLiteral("shell"), 5},
};

// One quoted include: the file holding it relative to the source root, and its target exactly as
// written, so targets are compared as root-relative paths such as core/base/X.h.
struct Include
{
    QString file;   // relative to src
    QString target; // as written
};

// Walks the folder recursively below the source root and collects each quoted include in .h and
// .cpp files; angle-bracket includes never match, so library headers never reach the rules. With
// the multiline option, ^ anchors at each line start, so indented includes and "#  include" count
// but a commented-out one does not. An unreadable file is recorded as a failure and scanning goes
// on; its empty read adds nothing.
std::vector<Include> includesUnder(const QString& folder)
{
    static const QRegularExpression directive(QStringLiteral("^\\s*#\\s*include\\s+\"([^\"]+)\""),
                                              QRegularExpression::MultilineOption);
    std::vector<Include> found;
    QDirIterator it(kSourceDir + u'/' + folder, {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            ADD_FAILURE() << "cannot read " << path.toStdString();
        const QString text = QString::fromUtf8(file.readAll());
        // Drops the root and the slash after it, so <root>/core/base/Clock.cpp becomes
        // core/base/Clock.cpp, where part 0 is the layer and part 1 the subsystem.
        const QString relative = path.mid(kSourceDir.size() + 1);
        auto matches = directive.globalMatch(text);
        while (matches.hasNext())
            found.push_back({relative, matches.next().captured(1)});
    }
    return found;
}

// The index-th slash-separated segment, counting from 0; it is empty when the path has fewer
// segments, so part("D.h", 1) is empty.
QString part(const QString& path, int index)
{
    return path.section(u'/', index, index);
}

std::string describe(const QStringList& lines)
{
    return lines.join(u'\n').toStdString();
}

// What a test sees when the rules of the house are broken.
QStringList layerBreaches(const std::vector<Include>& includes)
{
    QStringList breaches;
    for (const Include& include : includes) {
        // A target whose first segment is no layer name, such as "D.h", is skipped.
        const auto target = kLayerRank.find(part(include.target, 0));
        if (target == kLayerRank.end())
            continue; // a file of the same folder, or a generated one
        // kLayerRank.at would throw for a file outside the four layer folders; scanned files and
        // the samples all lie inside them.
        const QString layer = part(include.file, 0);
        const bool admin = include.file.startsWith(QStringLiteral("app/admin/"));
        // keo-admin stands on core alone, which proves core stands by itself.
        const bool allowed = admin ? (target->first == QStringLiteral("core") ||
                                      include.target.startsWith(QStringLiteral("app/admin/")))
                                   : target->second <= kLayerRank.at(layer);
        if (!allowed)
            breaches << include.file + QStringLiteral(" -> ") + include.target;
    }
    return breaches;
}

QStringList backwardCoreIncludes(const std::vector<Include>& includes)
{
    QStringList backward;
    for (const Include& include : includes) {
        if (part(include.target, 0) != QStringLiteral("core"))
            continue;
        // Subsystem of the including file; a file placed directly in core yields its file name
        // here and is reported as an unknown subsystem.
        const QString from = part(include.file, 1);
        const QString to = part(include.target, 1);
        // Includes within one subsystem are allowed in any direction.
        if (from == to)
            continue;
        // A folder missing from kCoreRank is reported rather than skipped, so a new subsystem
        // needs a rank before it may include across subsystems.
        if (!kCoreRank.count(from) || !kCoreRank.count(to)) {
            backward << include.file + QStringLiteral(" -> ") + include.target +
                            QStringLiteral(" (unknown subsystem)");
            continue;
        }
        // Equal ranks count as backward: help (1) may not include capture (1), while history (2)
        // including capture (1) passes.
        if (kCoreRank.at(to) >= kCoreRank.at(from))
            backward << include.file + QStringLiteral(" -> ") + include.target;
    }
    return backward;
}

// The services of a whole program are put together only where a program starts (app); every
// piece below receives the few it uses.
QStringList wholeProgramIncludes(const std::vector<Include>& includes)
{
    const QString services = QStringLiteral("core/shell/ProgramServices.h");
    QStringList found;
    for (const Include& include : includes) {
        // The header's own .h and .cpp are exempt; the trailing dot keeps a longer name starting
        // with ProgramServices out of the exemption.
        const bool itself = include.file.startsWith(QStringLiteral("core/shell/ProgramServices."));
        // Compared on the target text, so only that exact spelling of the path is matched.
        if (include.target == services && !itself && part(include.file, 0) != QStringLiteral("app"))
            found << include.file;
    }
    return found;
}

} // namespace

TEST(IncludeDirectionTest, LayersPointDown)
{
    std::vector<Include> all;
    for (const auto& [layer, rank] : kLayerRank) {
        const std::vector<Include> some = includesUnder(layer);
        all.insert(all.end(), some.begin(), some.end());
    }
    // With no files found every rule would report nothing, so an empty scan fails on its own.
    ASSERT_FALSE(all.empty()) << "no source under " << kSourceDir.toStdString();
    const QStringList breaches = layerBreaches(all);
    EXPECT_TRUE(breaches.isEmpty()) << describe(breaches);
}

TEST(IncludeDirectionTest, CoreSubsystemsPointOneWay)
{
    const std::vector<Include> core = includesUnder(QStringLiteral("core"));
    ASSERT_FALSE(core.empty()) << "no source under " << kSourceDir.toStdString();
    const QStringList backward = backwardCoreIncludes(core);
    EXPECT_TRUE(backward.isEmpty()) << "backward includes:\n" << describe(backward);
}

TEST(IncludeDirectionTest, OnlyProgramsHoldAllTheServices)
{
    std::vector<Include> all;
    for (const auto& [layer, rank] : kLayerRank) {
        const std::vector<Include> some = includesUnder(layer);
        all.insert(all.end(), some.begin(), some.end());
    }
    const QStringList found = wholeProgramIncludes(all);
    EXPECT_TRUE(found.isEmpty()) << "pieces that take the whole program:\n" << describe(found);

    // Proves the rule still bites: the ui file is caught, while the app file and the header's own
    // .cpp pass.
    const std::vector<Include> sample = {
        {QStringLiteral("ui/capture/FormBar.cpp"), QStringLiteral("core/shell/ProgramServices.h")},
        {QStringLiteral("app/keo/main.cpp"), QStringLiteral("core/shell/ProgramServices.h")},
        {QStringLiteral("core/shell/ProgramServices.cpp"),
         QStringLiteral("core/shell/ProgramServices.h")},
    };
    EXPECT_EQ(wholeProgramIncludes(sample), QStringList{QStringLiteral("ui/capture/FormBar.cpp")});
}

TEST(IncludeDirectionTest, TheRulesCatchABackwardInclude)
{
    // A (capture 1 -> history 2) and C (help 1 -> capture 1) are backward; B goes down and passes;
    // D's target "D.h" is not under core and is skipped.
    const std::vector<Include> sample = {
        {QStringLiteral("core/capture/A.cpp"), QStringLiteral("core/history/Histo.h")},
        {QStringLiteral("core/history/B.cpp"), QStringLiteral("core/capture/TraceEvent.h")},
        {QStringLiteral("core/help/C.cpp"), QStringLiteral("core/capture/LocalCopy.h")},
        {QStringLiteral("core/base/D.cpp"), QStringLiteral("D.h")},
    };
    EXPECT_EQ(backwardCoreIncludes(sample),
              QStringList({QStringLiteral("core/capture/A.cpp -> core/history/Histo.h"),
                           QStringLiteral("core/help/C.cpp -> core/capture/LocalCopy.h")}));

    // core -> ui and app/admin -> ui are breaches; platform -> core and app/keo -> ui point down
    // and pass.
    const std::vector<Include> layers = {
        {QStringLiteral("core/base/A.cpp"), QStringLiteral("ui/shell/FormUsers.h")},
        {QStringLiteral("platform/web/B.cpp"), QStringLiteral("core/base/Dialogs.h")},
        {QStringLiteral("app/admin/C.cpp"), QStringLiteral("ui/shell/FormUsers.h")},
        {QStringLiteral("app/keo/main.cpp"), QStringLiteral("ui/shell/FormUsers.h")},
    };
    EXPECT_EQ(layerBreaches(layers),
              QStringList({QStringLiteral("core/base/A.cpp -> ui/shell/FormUsers.h"),
                           QStringLiteral("app/admin/C.cpp -> ui/shell/FormUsers.h")}));
}

#include "NavigationFixture.h"
#include "PageDriver.h"
#include "core/capture/TraceEvent.h"
#include "platform/web/BrowserWindow.h"
#include "support/E2eEnvironment.h"
#include "ui/capture/FormBar.h"

#include <QDir>
#include <QSet>
#include <algorithm>

namespace keo::test {
namespace {

const QString kLiensMorts = QStringLiteral("http://hostile.test/liens-morts.html");
const QString kErrorPage = QStringLiteral("chrome-error://chromewebdata/");

using FailedLoadTest = NavigationFixture;

// The fields of a history line, without their quotes (the lines here hold no comma).
QStringList fields(const QString& line)
{
    QStringList parts = line.split(u',');
    for (QString& part : parts)
        part = part.mid(1, part.size() - 2);
    return parts;
}

// A page that does not load is traced as the navigation it was, completed by the engine's
// error page, which has no title of the site's. The history holds the navigation as the pupil
// asked for it, and the page has no copy: the copies folder holds only the pages that loaded.
TEST_F(FailedLoadTest, APageThatDoesNotLoadHasNoCopyNorTitle)
{
    struct Case
    {
        const char* name;
        QString address;
        bool typed;
        QString origin;
        QStringList historyFields; // type, host, rest, frame, address
    };
    const QString unknown = QStringLiteral("http://%1/").arg(QLatin1String(kUnknownHost));
    // Not a link of the page: typed.
    const QString refused = QStringLiteral("http://%1/autre.html").arg(QLatin1String(kClosedHost));
    const std::vector<Case> cases{
        {"a link to a host resolved nowhere",
         unknown,
         false,
         "origine : page courante",
         {"S", kUnknownHost, "/", "vers cadre : - ", unknown}},
        {"a typed address whose port refuses",
         refused,
         true,
         "origine : inconnue",
         {"S", kClosedHost, "/autre.html", "vers cadre : - ", refused}},
    };
    openBar();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BrowserWindow* window = ouvreFenetre(kLiensMorts);
        ASSERT_NE(window, nullptr);
        ASSERT_FALSE(attendCopie(kLiensMorts).isEmpty());
        const std::size_t before = trace().size();
        if (c.typed)
            tapeAdresse(window, c.address);
        else
            ASSERT_TRUE(clique(window, QStringLiteral("a[href='%1']").arg(c.address)));
        ASSERT_TRUE(attends([&] {
            const auto lines = trace();
            return lines.size() > before &&
                   lines.back() == LigneTrace{12, bar->WindowCounter(), ""};
        }));
        // A title would come after the load's end: time for it to come.
        attends([] { return false; }, 1000);

        const int w = bar->WindowCounter();
        auto lines = trace();
        lines.erase(lines.begin(), lines.begin() + qsizetype(before));
        lines.erase(std::remove_if(lines.begin(), lines.end(),
                                   [](const LigneTrace& l) {
                                       return l.code == TraceCode::MOver ||
                                              l.code == TraceCode::MDown;
                                   }),
                    lines.end());
        EXPECT_EQ(lines, (std::vector<LigneTrace>{
                             {10, w, c.origin + ";vers cadre : - ;" + c.address},
                             {11, w, ""},
                             {13, w, kErrorPage},
                             {12, w, ""},
                         }));
        const QStringList history = fields(histoLines().constLast());
        ASSERT_EQ(history.size(), 9) << qPrintable(histoLines().constLast());
        EXPECT_EQ(history.mid(1, 5), c.historyFields);
        EXPECT_FALSE(QFileInfo::exists(QDir(htmlFolder()).filePath(history.at(8))));
    }

    // Every file of the copies folder is the copy of a page that loaded.
    QSet<QString> loaded;
    for (const QString& line : histoLines())
        if (line.contains(u'"' + kLiensMorts + u'"'))
            loaded.insert(fields(line).at(8));
    const QStringList files =
        QDir(htmlFolder()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    EXPECT_EQ(QSet<QString>(files.begin(), files.end()), loaded);
    EXPECT_EQ(files.size(), 2);
}

// A frame that does not load is the engine's error page, in the trace as in the history, where
// it takes no place in the tree; the page that holds it is copied, and nothing of the frame.
TEST_F(FailedLoadTest, AFrameThatDoesNotLoadHasNoCopy)
{
    const QString page = QStringLiteral("http://hostile.test/cadre-mort.html");
    BrowserWindow* window = ouvreFenetre(page);
    ASSERT_NE(window, nullptr);
    const QString copy = attendCopie(page);
    ASSERT_FALSE(copy.isEmpty());
    ASSERT_TRUE(attends([&] { return traced(TraceCode::FNav, kErrorPage); }));
    EXPECT_TRUE(traced(TraceCode::DNav, "origine : inconnue;vers cadre : mort;" + kErrorPage));
    const QStringList frame = fields(histoLines().constLast());
    ASSERT_EQ(frame.size(), 9) << qPrintable(histoLines().constLast());
    EXPECT_EQ(frame.mid(1, 5),
              QStringList({"S", "chromewebdata", "/", "vers cadre : mort", kErrorPage}));
    attends([] { return false; }, 1000);
    EXPECT_EQ(QDir(htmlFolder()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList({QFileInfo(copy).fileName()}));
}

} // namespace
} // namespace keo::test

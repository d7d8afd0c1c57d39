/*
 * Checks that every history line naming a local copy has that copy on disk, across server and
 * script redirection chains and a frameset whose frames are replaced, and that a save stopped by
 * its time limit leaves a copy marked partial. The fixture reads the user's history file, keeps
 * address and copy name from site and engine lines, and looks for each copy in the HTML save
 * folder. Tests open a window, wait for the copy of the final page, then wait until the trace
 * stops growing before counting.
 */
#include "NavigationFixture.h"
#include "core/base/TextFile.h"
#include "core/capture/LocalCopy.h"
#include "platform/web/BrowserPage.h"
#include "platform/web/BrowserWindow.h"
#include "ui/capture/FormBar.h"
#include "ui/history/FormHistorique.h"
#include "ui/history/HistoryCtl2.h"

#include <QAction>
#include <QFileInfo>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUrl>

namespace keo::test {
namespace {

const QString kSite = QStringLiteral("http://hostile.test/");

// A page of the history as its file holds it: address and copy name.
struct NamedCopy
{
    QString adresse;
    QString copie;
};

class LostCopiesTest : public NavigationFixture
{
protected:
    // The site and engine lines of the history file, with the copy each names.
    std::vector<NamedCopy> namedCopies() const
    {
        std::vector<NamedCopy> named;
        for (const QString& line : histoLines()) {
            const QStringList fields = line.mid(1, line.size() - 2).split(QStringLiteral("\",\""));
            if (fields.value(1) == QLatin1String("S") && fields.size() == 9)
                named.push_back({fields.at(5), fields.at(8)});
            else if (fields.value(1) == QLatin1String("M") && fields.size() == 12)
                named.push_back({fields.at(6), fields.at(9)});
        }
        return named;
    }

    // The lines whose copy is not on the disk.
    QStringList missing() const
    {
        QStringList lost;
        for (const NamedCopy& named : namedCopies())
            if (!QFileInfo::exists(CopyFilePath(htmlFolder(), named.copie)))
                lost.append(named.adresse + QStringLiteral(" -> ") + named.copie);
        return lost;
    }

    // Waits until the window has been quiet a while: no new trace line for two seconds.
    void attendsCalme(int timeoutMs = 60000)
    {
        // quiet counts successive polls with an unchanged trace length; eight in a row and no
        // missing copy end the wait, and each poll reloads the trace file.
        std::size_t seen = 0;
        int quiet = 0;
        attends(
            [&] {
                const std::size_t now = trace().size();
                quiet = now == seen ? quiet + 1 : 0;
                seen = now;
                return quiet >= 8 && missing().isEmpty();
            },
            timeoutMs);
    }

    QString dump() const { return histoLines().join(u'\n'); }

    QStringList errorLog() const
    {
        // A log that cannot be read gives an empty list.
        return textfile::splitLines(textfile::tryRead(app.errors.logPath()).value_or(QString()));
    }
};

// An address that the server sends on through `hops` redirections to `target`.
QString redirections(QString target, int hops)
{
    // Each hop wraps the previous address, percent-encoded, into vers=; with 0 hops the target
    // comes back unchanged.
    for (int i = 0; i < hops; ++i)
        target = kSite + QStringLiteral("_keo/redirection?vers=") +
                 QString::fromLatin1(QUrl::toPercentEncoding(target));
    return target;
}

TEST_F(LostCopiesTest, EveryLineOfARedirectionChainNamesTheCopyOfThePageItLedTo)
{
    const struct
    {
        const char* nom;
        QString adresse;
        QString fin;
    } cases[] = {
        {"server", redirections(kSite + "calme.html", 6), kSite + "calme.html"},
        {"script", kSite + "chaine.html", kSite + "chaine.html?5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nom);
        ouvreFenetre(c.adresse);
        ASSERT_FALSE(attendCopie(c.fin, 60000).isEmpty()) << qPrintable(dump());
        attendsCalme();
        EXPECT_TRUE(missing().isEmpty()) << qPrintable(missing().join(u'\n') + "\n" + dump());
        EXPECT_GE(namedCopies().size(), 6u) << qPrintable(dump());
    }
}

// The tooltips of the page nodes of the history window's sessions tree.
QStringList pageTooltips(QTreeWidget* tree)
{
    QStringList tips;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        int depth = 0;
        // Depth is the number of ancestors; page nodes sit four levels below a top-level item.
        for (QTreeWidgetItem* up = (*it)->parent(); up; up = up->parent())
            ++depth;
        // Sessions > session > search > site > page.
        if (depth == 4)
            tips.append((*it)->toolTip(0));
    }
    return tips;
}

TEST_F(LostCopiesTest, AChainThatLeadsNowhereNamesOneCopyThatTheHistorySaysUnavailable)
{
    ouvreFenetre(redirections(QStringLiteral("http://nulle-part.test/"), 3));
    // Waits for an FCharg trace line with empty content, then lets events run for two more
    // seconds.
    ASSERT_TRUE(attends([&] { return traced(TraceCode::FCharg, QString()); }, 60000))
        << qPrintable(dump());
    attends([] { return false; }, 2000);

    std::vector<NamedCopy> chain;
    for (const NamedCopy& line : namedCopies())
        if (line.adresse.startsWith(kSite + QStringLiteral("_keo/redirection")) ||
            line.adresse.startsWith(QStringLiteral("http://nulle-part.test")))
            chain.push_back(line);
    // Three hops plus the unreachable page make four lines, all naming one copy that must not
    // exist.
    ASSERT_EQ(chain.size(), 4u) << qPrintable(dump());
    for (const NamedCopy& line : chain)
        EXPECT_EQ(line.copie, chain.front().copie) << qPrintable(dump());
    EXPECT_FALSE(QFileInfo::exists(CopyFilePath(htmlFolder(), chain.front().copie)));

    // Opens the history window from the toolbar; every page node must say its copy is unavailable.
    bar->button(QStringLiteral("Historique"))->trigger();
    ASSERT_TRUE(bar->Historique());
    const QStringList tips = pageTooltips(bar->Historique()->HistoryCtl()->SessionsTree());
    ASSERT_FALSE(tips.isEmpty());
    for (const QString& tip : tips)
        EXPECT_EQ(tip, QStringLiteral("copie indisponible"));
}

TEST_F(LostCopiesTest, AFramesetThatReplacesItsFramesHasACopyOfEveryFrameItShowed)
{
    ouvreFenetre(kSite + QStringLiteral("cadres-remplaces.html"));
    ASSERT_FALSE(
        attendCopie(kSite + QStringLiteral("cadre-remplace.html?gauche-3"), 60000).isEmpty())
        << qPrintable(dump());
    attendsCalme();
    EXPECT_TRUE(missing().isEmpty()) << qPrintable(missing().join(u'\n') + "\n" + dump());
    // The frameset, the frame that stays, and the other four times over.
    EXPECT_EQ(namedCopies().size(), 6u) << qPrintable(dump());
}

// The copy must still appear, marked partial by META and text, and the error log must hold exactly
// one line for this page.
TEST_F(LostCopiesTest, ASaveThatOutlastsItsLimitLeavesAPartialCopyMarkedSo)
{
    BrowserWindow* window = ouvreFenetre(kSite + QStringLiteral("calme.html"));
    ASSERT_NE(window, nullptr);
    // A limit that no save of a page of images keeps.
    window->page()->setSaveTimeLimit({1, 0, 1});
    const QString page = kSite + QStringLiteral("_keo/images-400.html");
    window->navigate(page);
    const QString copy = attendCopie(page, 60000);
    ASSERT_FALSE(copy.isEmpty()) << qPrintable(dump() + "\n" + errorLog().join(u'\n'));

    const QString text = textfile::tryRead(copy).value_or(QString());
    EXPECT_TRUE(text.contains(QStringLiteral("<META name=\"keo-copie\" content=\"partielle\">")))
        << qPrintable(text.left(2000));
    EXPECT_TRUE(text.contains(QStringLiteral("Copie partielle : ")));
    // The page's text is there.
    EXPECT_TRUE(text.contains(QStringLiteral("<IMG"))) << qPrintable(text.left(2000));
    const QStringList said =
        errorLog().filter(page + QStringLiteral(" : enregistrement abandonné"));
    ASSERT_EQ(said.size(), 1) << qPrintable(errorLog().join(u'\n'));
    EXPECT_TRUE(said.at(0).contains(QStringLiteral(" Copie de la page ") + page +
                                    QStringLiteral(" : enregistrement abandonné après ")))
        << qPrintable(said.at(0));
    EXPECT_TRUE(said.at(0).endsWith(QStringLiteral(" s, la copie est partielle.")))
        << qPrintable(said.at(0));
}

} // namespace
} // namespace keo::test

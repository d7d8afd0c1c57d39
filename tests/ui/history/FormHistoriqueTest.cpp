/*
 * Drives the history window end to end. The fixture loads user anne and opens a session. It
 * records three navigations through the trace recorder, so the history analysis builds the session
 * before any window exists. open then builds a FormHistorique over that session and spies on its
 * OuvrirURLExplorer signal. Tests reach the embedded HistoryCtl2 through HistoryCtl(), click its
 * views with real mouse events or trigger its context menu entries, and read from the spy what the
 * window asked to open. Message boxes land in the test dialogs, and copies are files written under
 * the temporary folder.
 */
#include "ui/history/FormHistorique.h"

#include "TestProgram.h"
#include "core/capture/TraceEvent.h"
#include "core/capture/TraceRecorder.h"
#include "core/history/Histo.h"
#include "core/shell/UserOpening.h"
#include "core/users/User.h"
#include "core/users/UsersFolder.h"
#include "ui/history/HistoryCtl2.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QListWidget>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

using namespace keo;
using namespace keo::test;

namespace {

// Anne navigated on a.fr (/p then /q) and b.fr; the copy of /q is on disk, the others were
// never saved.
class FormHistoriqueTest : public ::testing::Test, public TestProgram
{
protected:
    // The clock starts at 10:00 on 5 March 2026. Every time in the trace and in the node texts,
    // such as the durations in the administrator display, is measured from the times set on it.
    FormHistoriqueTest() : TestProgram(QDateTime(QDate(2026, 3, 5), QTime(10, 0)))
    {
        // The users folder is placed inside the temporary folder before the user files are
        // created, so CreateFilesTraceAndHisto and LoadUser both work there. The html subfolder
        // receives the saved copies.
        app.settings.UsersFolder = folder.file("Users");
        QDir().mkpath(folder.file("Users/anne/html"));
        User(app.users).CreateFilesTraceAndHisto(QStringLiteral("anne"));
        // Throwing stops the test before any check runs against a user that could not be opened.
        if (!LoadUser(app.session, app.users, QStringLiteral("anne")))
            throw std::runtime_error("anne cannot be opened");
        // The session is opened before the navigations, so all three fall under its first session.
        OpenSession(app.session, app.dialogs);
        navigue(QTime(10, 0, 10), QStringLiteral("http://a.fr/p"));
        navigue(QTime(10, 0, 20), QStringLiteral("http://a.fr/q"));
        navigue(QTime(10, 0, 30), QStringLiteral("http://b.fr/"));
        // Written after the navigations, this file is the only copy on disk, the one the class
        // comment gives to /q; /p and b.fr have none.
        folder.write(QStringLiteral("Users/anne/html/260305_100020.htm"), "<html></html>");
    }

    // A link followed in browser window 1, through the trace and the history analysis.
    void navigue(const QTime& heure, const QString& adresse)
    {
        // The clock is set first so that the event created next carries this time.
        clock.set(QDateTime(QDate(2026, 3, 5), heure));
        // A navigation event for browser window 1, whose text puts the plain frame part before the
        // address, as a recorded link would.
        TraceEvent event = CreateEventTrace(app.errors, app.clock, TraceCode::DNav, 1,
                                            QStringLiteral(";vers cadre : - ;") + adresse);
        // A failing ASSERT only returns from this helper; gtest records the failure and the
        // calling test goes on.
        ASSERT_TRUE(app.session.Recorder().ProcessTrace(event));
    }

    FormHistorique& open()
    {
        // Each call builds a new form; assigning it destroys any previous one.
        form = std::make_unique<FormHistorique>(app.errors, app.dialogs, app.settings, app.session);
        form->show();
        // The spy is attached after show, so it counts only what the clicks of the test ask for.
        opened = std::make_unique<QSignalSpy>(form.get(), &FormHistorique::OuvrirURLExplorer);
        return *form;
    }

    HistoryCtl2& ctl() const { return *form->HistoryCtl(); }
    QTreeWidgetItem* node(const char* cle) const { return ctl().Node(QString::fromUtf8(cle)); }

    QStringList pagesOuvertes()
    {
        QStringList out;
        // The first argument of each emission is the path or address asked for. Clearing the spy
        // lets the next check start from an empty list.
        for (const QList<QVariant>& signal : *opened)
            out << signal.first().toString();
        opened->clear();
        return out;
    }

    static void clic(QAbstractItemView* vue, const QModelIndex& index)
    {
        // Scrolling first keeps the item's rectangle inside the viewport; otherwise the click
        // could land off the item.
        vue->scrollTo(index);
        QTest::mouseClick(vue->viewport(), Qt::LeftButton, {}, vue->visualRect(index).center());
    }

    QAction* entree(const char* texte) const
    {
        // Actions are matched on their exact text; the result is nullptr when no entry has it.
        for (QAction* action : ctl().ContextMenu()->actions()) {
            if (action->text() == QString::fromUtf8(texte))
                return action;
        }
        return nullptr;
    }

    std::unique_ptr<FormHistorique> form;
    std::unique_ptr<QSignalSpy> opened;
};

} // namespace

TEST_F(FormHistoriqueTest, AWindowOnTopWithoutControlBoxFilledByTheViewer)
{
    // The same window checks run in both displays, with a new form for each.
    for (const bool modeProf : {false, true}) {
        SCOPED_TRACE(modeProf);
        app.session.ModeProf = modeProf;
        open();
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Historique - anne"));
        const Qt::WindowFlags flags = form->windowFlags();
        EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
        EXPECT_FALSE(flags & (Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        // The form keeps a fixed size, and the control covers all of it.
        EXPECT_EQ(form->size(), QSize(484, 450));
        EXPECT_EQ(ctl().geometry(), form->rect());
        EXPECT_FALSE(ctl().NavLocale);
        EXPECT_EQ(ctl().ModeProf, modeProf);
        EXPECT_EQ(ctl().ModeSelector()->isVisible(), modeProf);
        EXPECT_FALSE(ctl().AffCopieButton()->isVisible());
        // Filled at its opening.
        ASSERT_TRUE(node("sess1rech1site2page1"));
        EXPECT_EQ(node("sess1rech1site1page2")->text(0),
                  modeProf ? QStringLiteral("/q - 1 copie - durée : 10 s")
                           : QStringLiteral("/q - 1 copie"));
    }
}

TEST_F(FormHistoriqueTest, ASimpleTreeLineWithoutCopyGivesTheMessageOnce)
{
    app.session.ModeProf = true;
    open();
    // Index 1 selects the simple tree.
    ctl().ModeSelector()->setCurrentIndex(1);
    QTreeWidget* arbre = ctl().SimpleTree();
    QTreeWidgetItem* sansCopie = arbre->topLevelItem(0)->child(0)->child(0); // a.fr /p
    ASSERT_EQ(HistoryCtl2::NodeLine(sansCopie), 2);

    // A real click on a line that has no copy gives the message once and asks for nothing.
    clic(arbre, arbre->indexFromItem(sansCopie));
    ASSERT_EQ(dialogs.messages().size(), 1);
    const MessageBox box = dialogs.messages().first();
    EXPECT_EQ(box.title, QStringLiteral("KEO-Keoscope"));
    EXPECT_EQ(box.text, QStringLiteral("La page n'a pas été téléchargée ..."));
    EXPECT_EQ(box.buttons, DialogButtons::Ok);
    EXPECT_EQ(box.icon, DialogIcon::None);
    EXPECT_TRUE(pagesOuvertes().isEmpty());

    // The line with a copy shows it, once.
    QTreeWidgetItem* avecCopie = sansCopie->child(0); // . /q
    ASSERT_EQ(HistoryCtl2::NodeLine(avecCopie), 3);
    clic(arbre, arbre->indexFromItem(avecCopie));
    EXPECT_EQ(pagesOuvertes(),
              QStringList({folder.file("Users/anne") + QStringLiteral("/html/260305_100020.htm")}));
    // The message count is still 1, so the click on the copy added no message.
    EXPECT_EQ(dialogs.messages().size(), 1);

    // With ReloadPage the address is opened, once.
    app.settings.ReloadPage = true;
    clic(arbre, arbre->indexFromItem(sansCopie));
    EXPECT_EQ(pagesOuvertes(), QStringList({"http://a.fr/p"}));
}

TEST_F(FormHistoriqueTest, ALeftClickInTheSessionsTreeNeverReplaysACopy)
{
    open();
    QTreeWidget* arbre = ctl().SessionsTree();
    // The keys go from a page up to its search. The form leaves NavLocale false, so a left click
    // asks for nothing, even on /q, which has a copy.
    for (const char* cle : {"sess1rech1site1page2", "sess1rech1site1", "sess1rech1"}) {
        SCOPED_TRACE(cle);
        ASSERT_TRUE(node(cle));
        clic(arbre, arbre->indexFromItem(node(cle)));
        EXPECT_TRUE(pagesOuvertes().isEmpty());
    }
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(FormHistoriqueTest, TheRemoteDocumentOpensOnceFromTheContextMenu)
{
    open();
    const struct
    {
        const char* cle;
        const char* adresse;
    } cases[] = {
        {"sess1rech1site1page2", "http://a.fr/q"},
        {"sess1rech1site1page2", "http://a.fr/q"}, // the same page again
        {"sess1rech1site2", "http://b.fr/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cle);
        // A right click opens the menu over the node. Hiding the menu afterwards lets the next
        // case check that its own click opened it.
        ctl().ClickSessionsTree(node(c.cle), Qt::RightButton);
        ASSERT_TRUE(ctl().ContextMenu()->isVisible());
        entree("Afficher le document distant")->trigger();
        ctl().ContextMenu()->hide();
        EXPECT_EQ(pagesOuvertes(), QStringList({QString::fromUtf8(c.adresse)}));
    }
}

TEST_F(FormHistoriqueTest, ALiveNavigationShowsInTheThreeViews)
{
    open();
    // A navigation made while the window is open reaches the views without reopening it. The new
    // host becomes the search's third site.
    navigue(QTime(10, 1, 0), QStringLiteral("http://c.fr/x"));
    ASSERT_TRUE(node("sess1rech1site3"));
    EXPECT_EQ(node("sess1rech1site3")->text(0), QStringLiteral("c.fr"));
    ASSERT_TRUE(node("sess1rech1site3page1"));
    EXPECT_EQ(node("sess1rech1site3page1")->text(0), QStringLiteral("/x"));

    QTreeWidgetItem* session = ctl().SimpleTree()->topLevelItem(0)->child(0);
    ASSERT_EQ(session->childCount(), 3);
    EXPECT_EQ(session->child(2)->text(0), QStringLiteral("c.fr /x "));
    EXPECT_EQ(HistoryCtl2::NodeLine(session->child(2)), 5);

    QListWidget* chrono = ctl().ChronologicalList();
    // The list has the session line plus four navigations, so five lines.
    ASSERT_EQ(chrono->count(), 5);
    EXPECT_EQ(chrono->item(4)->text(), QStringLiteral("          c.fr\t   /x\t   Appel"));
}

TEST_F(FormHistoriqueTest, F1AsksForTheHistoryHelpTopic)
{
    open();
    QSignalSpy help(form.get(), &FormHistorique::helpRequested);
    ctl().SessionsTree()->setFocus();
    // A plain key asks for nothing. Only F1 asks for help, once, and the test checks the number it
    // passes.
    QTest::keyClick(form->windowHandle(), Qt::Key_A);
    EXPECT_TRUE(help.isEmpty());
    QTest::keyClick(form->windowHandle(), Qt::Key_F1);
    ASSERT_EQ(help.count(), 1);
    EXPECT_EQ(help.first().first().toInt(), 13000);
}

TEST_F(FormHistoriqueTest, ClosingLooksUpTheLastSessionsCopiesOnce)
{
    open();
    EXPECT_EQ(node("sess1rech1site2page1")->text(0), QStringLiteral("/"));
    // b.fr was saved once its page had loaded.
    folder.write(QStringLiteral("Users/anne/html/260305_100030.htm"), "<html></html>");
    // Each look-up of the last session's copies is counted through this signal of the Histo.
    QSignalSpy lookups(app.session.CurrentHisto(), &Histo::MajRechCopies);
    // Closing looks the copies up again, so b.fr's copy, written after its line, now shows.
    form->close();
    EXPECT_EQ(lookups.count(), 1);
    EXPECT_EQ(node("sess1rech1site2page1")->text(0), QStringLiteral("/ - 1 copie"));
    form.reset();
    // Destroying the form after it was closed does not look them up a second time.
    EXPECT_EQ(lookups.count(), 1);

    // Deleted without being closed, the window still looks them up.
    open();
    // A form destroyed without being closed still looks them up once.
    form.reset();
    EXPECT_EQ(lookups.count(), 2);
}

TEST_F(FormHistoriqueTest, LiveLinesAddedOutOfSightAreInSightOnceShown)
{
    app.session.ModeProf = true;
    open();
    const auto enVue = [](QAbstractItemView* vue, const QModelIndex& index) {
        const QRect rect = vue->visualRect(index);
        // An item counts as in view when its rectangle is valid and lies within the viewport's
        // height.
        return rect.isValid() && rect.top() >= 0 && rect.bottom() <= vue->viewport()->height();
    };
    for (const bool fenetreCachee : {false, true}) {
        SCOPED_TRACE(fenetreCachee);
        // The sessions view is selected before the lines are added, so the list and the simple
        // tree grow while they are not shown. On the second pass the whole form is hidden as well.
        ctl().ModeSelector()->setCurrentIndex(0);
        if (fenetreCachee)
            form->hide();
        // A new session, then two hosts, the second one visited page after page.
        OpenSession(app.session, app.dialogs);
        navigue(QTime(11, 0, 0), QStringLiteral("http://c.fr/"));
        // Forty pages of d.fr follow, at 11:01:01 to 11:01:40.
        for (int i = 1; i <= 40; ++i)
            navigue(QTime(11, 1, i), QStringLiteral("http://d.fr/%1").arg(i));
        form->show();

        ctl().ModeSelector()->setCurrentIndex(2);
        QCoreApplication::processEvents();
        QListWidget* chrono = ctl().ChronologicalList();
        // Once shown and with its events processed, the list sits at its end: its last line is in
        // sight and its first is not.
        EXPECT_TRUE(enVue(chrono, chrono->model()->index(chrono->count() - 1, 0)));
        EXPECT_FALSE(enVue(chrono, chrono->model()->index(0, 0)));

        ctl().ModeSelector()->setCurrentIndex(1);
        QCoreApplication::processEvents();
        QTreeWidget* arbre = ctl().SimpleTree();
        QTreeWidgetItem* racine = arbre->topLevelItem(0);
        QTreeWidgetItem* session = racine->child(racine->childCount() - 1);
        ASSERT_EQ(session->childCount(), 2);
        QTreeWidgetItem* d = session->child(1);
        // There are 39 children because the first d.fr page is on the site's own line; the other
        // 39 pages sit under it.
        ASSERT_EQ(d->childCount(), 39);
        // Each live line's branch is open, as scrolling to it opens it.
        EXPECT_TRUE(session->isExpanded());
        EXPECT_TRUE(d->isExpanded());
        EXPECT_TRUE(enVue(arbre, arbre->indexFromItem(d->child(38))));
        // Scrolling to the last page moves the session's own line out of sight.
        EXPECT_FALSE(enVue(arbre, arbre->indexFromItem(session)));
    }
}

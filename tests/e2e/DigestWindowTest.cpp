/*
 * Exercises the notes window end to end through DigestRoutes, with the default template laid out
 * in SetUp. The helpers chain: navigueEtPrendNotes opens a bar, saves a copy of the site and opens
 * the notes, and rejoueLaPage shows that copy in the history viewer's page browser.
 * copieLePremierParagraphe then selects its first paragraph and turns it into a fragment, while
 * clicFragment, clicDocument and edite drive the tree and editor. Tests read the fragment files
 * with their .org and .cmt companions, the rendered digest and the trace. They also check layouts,
 * help, ending KEO, a vanished fragment and archives.
 */
#include "NavigationFixture.h"
#include "core/base/TextFile.h"
#include "core/base/Windows1252.h"
#include "core/capture/TraceEvent.h"
#include "core/notes/NotesTree.h"
#include "core/notes/ShownPage.h"
#include "core/notes/TemplateConfig.h"
#include "core/users/User.h"
#include "platform/web/HistPage.h"
#include "platform/web/OfflineState.h"
#include "ui/capture/FormBar.h"
#include "ui/history/HistoryCtl2.h"
#include "ui/notes/DigestRoutes.h"
#include "ui/notes/DropTree.h"
#include "ui/notes/FormDigest.h"
#include "ui/notes/HistBrowser.h"
#include "ui/notes/HtmlEditor.h"
#include "ui/notes/MTSplitter.h"
#include "ui/notes/docBrowser.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <memory>

namespace keo::test {
namespace {

const QString kSite = QStringLiteral("http://www.site-un.test/");

// Runs a script in KEO's world of a page (a copy runs none of its own) and waits for its answer.
QVariant script(QWebEnginePage* page, const QString& code)
{
    // Filled by the callback; an empty QVariant comes back if no answer arrived in time.
    QVariant answer;
    bool done = false;
    // runJavaScript returns at once; the answer arrives only through the callback, which attends
    // waits for.
    page->runJavaScript(code, QWebEngineScript::ApplicationWorld, [&](const QVariant& value) {
        answer = value;
        done = true;
    });
    EXPECT_TRUE(attends([&] { return done; })) << code.toStdString();
    return answer;
}

class DigestWindowTest : public NavigationFixture
{
protected:
    void SetUp() override
    {
        // The fixture's own setup runs first, since the settings and services used below belong to
        // it.
        NavigationFixture::SetUp();
        // The default template, as the configuration lays it out at start-up.
        app.settings.TemplatesFolder = app.program.file(QStringLiteral("modeles"));
        app.settings.TemplateExtraitFile = QStringLiteral("extrait_defaut.htm");
        app.settings.TemplateFragmentFile = QStringLiteral("fragment_defaut.htm");
        TemplateConfig(app.errors, app.dialogs, app.templates()).ModeleDefault();
        // Built from the fixture's services and the main widget, after the template so the notes
        // it opens find one.
        routes =
            std::make_unique<DigestRoutes>(app.errors, app.dialogs, app.clock, app.settings,
                                           app.program, app.engines, app.pub, app.session, main);
        // An empty clipboard at the start lets a check tell that a capture leaves nothing behind.
        QGuiApplication::clipboard()->clear();
    }

    void TearDown() override
    {
        // QPointer becomes null if the window was already destroyed, so only a live window is
        // closed and deleted.
        if (QPointer<FormDigest> window = notes()) {
            window->closeForProgramEnd();
            delete window.data();
        }
        // The routes' bar is handed to the fixture before its teardown, and the routes are
        // released only after that teardown has used it.
        bar = routes->bar();
        NavigationFixture::TearDown();
        routes.reset();
    }

    // Null until the routes open the notes; the accessors below dereference it and so need an open
    // window.
    FormDigest* notes() const { return routes->notes(); }
    DropTree* tree() const { return notes()->DropTree1(); }
    NotesTree& model() const { return tree()->GetNodes(); }
    HtmlEditor* editor() const { return notes()->HtmlEditor1(); }
    QString html(const QString& name) const { return htmlFolder() + u'/' + name; }

    // Navigates to the site from a bar of the routes, then goes to the notes from the bar.
    void navigueEtPrendNotes()
    {
        // The bar now comes from the routes, so the notes it opens are theirs.
        bar = routes->openBar();
        ouvreFenetre(kSite);
        // The saved copy's path, kept for comparison with the page browser and the fragments.
        copy = attendCopie(kSite);
        ASSERT_FALSE(copy.isEmpty());
        bar->Notes();
        ASSERT_TRUE(attends([&] { return notes() != nullptr; }));
        ASSERT_TRUE(notes()->isVisible());
    }

    // Replays the first page of the history viewer's sessions tree in the page browser.
    void rejoueLaPage()
    {
        QTreeWidget* sessions = notes()->HistoryCtl()->SessionsTree();
        QTreeWidgetItem* page = nullptr;
        // Stops at the first item whose key names a page, skipping items whose page part is 0.
        for (QTreeWidgetItemIterator it(sessions); *it && !page; ++it)
            if (ParseNodeKey(HistoryCtl2::NodeKey(*it)).page != 0)
                page = *it;
        ASSERT_TRUE(page) << "the page is in the history viewer";
        QWebEnginePage* shown = notes()->HistBrowser1()->Document();
        // The spy is made before the click so a quick load is not missed.
        QSignalSpy loaded(shown, &QWebEnginePage::loadFinished);
        notes()->HistoryCtl()->ClickSessionsTree(page, Qt::LeftButton);
        ASSERT_TRUE(attends([&] { return !loaded.isEmpty(); }));
        EXPECT_EQ(LocalPathOfAddress(notes()->HistBrowser1()->DocumentURL()), copy);
        // Replaying a copy puts KEO into offline working.
        EXPECT_TRUE(IsWorkingOffLine());
    }

    // "Copier la sélection" of the page's first paragraph; the key of the new fragment.
    QString copieLePremierParagraphe()
    {
        QWebEnginePage* shown = notes()->HistBrowser1()->Document();
        // Selects the whole text of the first paragraph with a range, as a person's selection
        // would.
        script(shown, QStringLiteral("var p = document.querySelector('p');"
                                     "var r = document.createRange(); r.selectNodeContents(p);"
                                     "getSelection().removeAllRanges(); getSelection().addRange(r);"
                                     "p.textContent"));
        // Counted before the copy so the new record can be seen.
        const int before = model().recordCount();
        // Made before the trigger, since the editor may finish loading the new fragment straight
        // away.
        QSignalSpy loaded(editor(), &HtmlEditor::DocumentComplete);
        notes()->HistBrowser1()->button(HistBrowser::CopyFrag)->trigger();
        EXPECT_TRUE(attends([&] { return model().recordCount() > before; }))
            << "a fragment is made; " << testing::PrintToString(messages());
        // The new fragment is selected, and shown in the editor.
        EXPECT_TRUE(attends([&] { return !loaded.isEmpty(); }));
        // The newly made fragment is the selected node.
        return model().selectedKey();
    }

    // Clicks a node as the person does, and waits for what it shows.
    void clicFragment(const QString& key)
    {
        QSignalSpy loaded(editor(), &HtmlEditor::DocumentComplete);
        // Waiting also for no pending save makes sure the previous fragment's save is over before
        // the next step.
        model().NodeClick(key);
        EXPECT_TRUE(attends([&] { return !loaded.isEmpty() && !editor()->hasPendingSave(); }))
            << "the fragment is loaded in the editor: " << editor()->DocURL().toStdString() << " "
            << editor()->view()->url().toString().toStdString() << " " << loaded.size() << " "
            << editor()->hasPendingSave() << testing::PrintToString(messages());
    }
    void clicDocument(const QString& key)
    {
        // The document counts as shown once the doc browser's DownloadComplete has fired.
        QSignalSpy shown(notes()->docBrowser1(), &docBrowser::DownloadComplete);
        model().NodeClick(key);
        EXPECT_TRUE(attends([&] { return !shown.isEmpty(); })) << "the document is shown";
    }
    // Changes the document in the editor as typing would.
    void edite(const QString& text)
    {
        QWebEnginePage* page = editor()->view()->page();
        // The text is placed inside single quotes in the script, so it must not contain one.
        script(page, QStringLiteral("document.body.appendChild(document.createTextNode('%1'));"
                                    "document.body.innerHTML")
                         .arg(text));
        // The editor must see the change as unsaved before the caller moves on to a step that
        // saves.
        EXPECT_TRUE(attends([&] { return editor()->DocIsDirty(); }));
    }
    std::vector<std::string> messages() const
    {
        std::vector<std::string> texts;
        for (const MessageBox& box : dialogs.messages())
            texts.push_back((box.title + QStringLiteral(" | ") + box.text).toStdString());
        return texts;
    }
    QByteArray lit(const QString& path) const
    {
        QFile file(path);
        // A missing or unreadable file gives an empty array.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Stands for KEO's main window: the routes receive it, and closing it ends KEO.
    QWidget main;
    std::unique_ptr<DigestRoutes> routes;
    QString copy;
};

TEST_F(DigestWindowTest, APupilNavigatesTakesASelectionAndSeesItRendered)
{
    navigueEtPrendNotes();
    // The navigation ended before the notes opened.
    const auto lignes = trace();
    ASSERT_GE(lignes.size(), 2u);
    EXPECT_EQ(lignes[lignes.size() - 2].code, TraceCode::FNavig);
    EXPECT_EQ(lignes.back(), (LigneTrace{TraceCode::ONotes, 0, QString()}));
    // The title starts with the user's name.
    EXPECT_EQ(notes()->windowTitle(), QStringLiteral("anne -  KEO - Prise de notes"));

    rejoueLaPage();
    const QString key = copieLePremierParagraphe();
    ASSERT_TRUE(NotesTree::IsFragmentKey(key));
    const Fragment* record = model().record(key);
    ASSERT_TRUE(record);

    // The fragment file holds the paragraph, its page and image folder are in the html folder.
    EXPECT_EQ(record->FragmentFileName, html("00000001.frg"));
    const QByteArray fragment = lit(record->FragmentFileName);
    // The file starts with a meta line declaring ISO-8859-1, ended by CRLF.
    EXPECT_TRUE(fragment.startsWith("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; "
                                    "charset=ISO-8859-1\">\r\n"));
    EXPECT_TRUE(fragment.contains("Bienvenue sur le site un")) << fragment.toStdString();
    // The record names the page copy by file name; the copy and its .img folder are both placed in
    // the html folder.
    EXPECT_EQ(Fragment::FileNameOf(record->LocalDocFileName), QFileInfo(copy).fileName());
    EXPECT_TRUE(QFileInfo(html(QFileInfo(copy).fileName())).isFile());
    EXPECT_TRUE(
        QFileInfo(html(QFileInfo(copy).completeBaseName() + QStringLiteral(".img"))).isDir());
    EXPECT_EQ(record->OriginalDocURL, OriginalURLOfShownPage(copy));
    EXPECT_TRUE(record->OriginalDocURL.startsWith(kSite)) << record->OriginalDocURL.toStdString();
    // The clipboard carried the capture and nothing stays on it.
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    EXPECT_TRUE(!clipboard || clipboard->formats().isEmpty());

    // The document renders the fragment through the template's fields.
    clicDocument(model().childKeys().first());
    // The digest is stored in Windows-1252, so it is decoded before its text is searched.
    const QString digest = decodeWindows1252(lit(app.session.CurrentUser->FileDigestHtmlName()));
    // The template's fields bring in a heading, the paragraph, a link to the original address and
    // the copy's file name.
    EXPECT_TRUE(digest.contains(QStringLiteral("Nouvel extrait 0"))) << digest.toStdString();
    EXPECT_TRUE(digest.contains(QStringLiteral("Bienvenue sur le site un")));
    EXPECT_TRUE(digest.contains(QStringLiteral("<a href=\"") + record->OriginalDocURL));
    EXPECT_TRUE(digest.contains(QFileInfo(copy).fileName()));
    // A rendered document is marked temporary and takes the second pane in place of the editor.
    EXPECT_EQ(notes()->docBrowser1()->statusLabel()->text(), QStringLiteral("document temporaire"));
    EXPECT_EQ(notes()->MTSplitterFrag()->secondChild(), notes()->docBrowser1());
    EXPECT_FALSE(editor()->isVisible());
}

TEST_F(DigestWindowTest, OnlyADragFromTheShownPageMakesAFragmentWhereItIsDropped)
{
    navigueEtPrendNotes();
    rejoueLaPage();
    const QString document = model().childKeys().first();
    // The dropped data is the page's paragraph as HTML; only the source view differs between the
    // two drops.
    QMimeData data;
    data.setHtml(QStringLiteral("<P>Bienvenue sur le site un</P>"));

    // From the page browser onto the document: a fragment of that page, last in the document.
    tree()->dropOnNode(&data, notes()->HistBrowser1()->view(), model().indexOfKey(document));
    // Exactly one record: the drop made a single fragment.
    ASSERT_EQ(model().recordCount(), 1) << testing::PrintToString(messages());
    const QString key = model().childKeys(document).last();
    EXPECT_EQ(model().record(key)->OriginalDocURL, OriginalURLOfShownPage(copy));
    EXPECT_TRUE(lit(model().record(key)->FragmentFileName).contains("Bienvenue sur le site un"));

    // From any other view of KEO: refused.
    dialogs.clear();
    // With the messages just cleared, the refused drop adds no record and exactly one box.
    tree()->dropOnNode(&data, notes()->docBrowser1()->view(), model().indexOfKey(document));
    EXPECT_EQ(model().recordCount(), 1);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages().first().text,
              QStringLiteral("Il n'est possible de glisser-déposer que des extraits HTML provenant "
                             "du document affiché dans le visualisateur d'historique"));
}

TEST_F(DigestWindowTest, EditingKeepsOnePreEditCopyAndTheRenderingShowsTheEdit)
{
    navigueEtPrendNotes();
    rejoueLaPage();
    const QString first = copieLePremierParagraphe();
    const QString second = copieLePremierParagraphe();
    // The same paragraph copied twice still gives two distinct fragments.
    ASSERT_NE(first, second);
    const QString path = model().record(first)->FragmentFileName;
    // The bytes as captured, before any edit, to compare with the pre-edit copy later.
    const QByteArray captured = lit(path);

    clicFragment(first);
    ASSERT_EQ(notes()->MTSplitterFrag()->secondChild(), editor());
    // Clicking the fragment already in the editor neither loads it again nor saves it.
    QSignalSpy loads(editor()->view()->page(), &QWebEnginePage::loadStarted);
    QSignalSpy saves(editor(), &HtmlEditor::DocSaved);
    model().NodeClick(first);
    // Leaves time for a load or save that must not happen.
    attends([] { return false; }, 300);
    EXPECT_TRUE(loads.isEmpty());
    EXPECT_TRUE(saves.isEmpty());
    // No .org copy exists before the first edit.
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".org")));

    // A first edit, then another fragment: the pre-edit copy is the captured file.
    edite(QStringLiteral("premier ajout"));
    // The comment belongs to the fragment now in the editor; its CRLF must survive the save.
    tree()->SetFragmentComment(QStringLiteral("A revoir\r\ndemain"));
    // Switching fragments saves the edited one: the text, a .org copy of the captured bytes and
    // the comment in a .cmt file. The comment box then shows the second fragment's empty comment.
    clicFragment(second);
    EXPECT_EQ(lit(path + QStringLiteral(".org")), captured);
    EXPECT_TRUE(lit(path).contains("premier ajout"));
    EXPECT_EQ(lit(path + QStringLiteral(".cmt")), QByteArray("A revoir\r\ndemain"));
    EXPECT_EQ(tree()->GetFragmentComment(), QString());

    // A second edit later leaves that copy as it was.
    clicFragment(first);
    // Coming back shows the stored comment again.
    EXPECT_EQ(tree()->GetFragmentComment(), QStringLiteral("A revoir\r\ndemain"));
    edite(QStringLiteral("second ajout"));
    // Selecting a document saves the fragment before rendering it.
    clicDocument(model().childKeys().first());
    // The .org copy is made once, at the first edit; later edits leave it as captured.
    EXPECT_EQ(lit(path + QStringLiteral(".org")), captured);
    // The rendering shows the second edit and the comment with its line break.
    const QString digest = decodeWindows1252(lit(app.session.CurrentUser->FileDigestHtmlName()));
    EXPECT_TRUE(digest.contains(QStringLiteral("second ajout"))) << digest.toStdString();
    EXPECT_TRUE(digest.contains(QStringLiteral("A revoir\r\ndemain")));
}

TEST_F(DigestWindowTest, NaviguerAndADistantPageCloseTheWindowToTheBar)
{
    // Opens the notes directly, with no bar before them.
    routes->openNotes();
    ASSERT_TRUE(notes());
    notes()->button(FormDigest::Naviguer)->trigger();
    // Naviguer closes the notes and the routes open a bar in their place.
    ASSERT_TRUE(attends([&] { return routes->bar() != nullptr; }));
    bar = routes->bar();
    EXPECT_TRUE(bar->isVisible());
    // No page window is open yet and offline working is off.
    EXPECT_EQ(bar->WindowCounter(), 0) << "no page is opened";
    EXPECT_FALSE(IsWorkingOffLine());
    // The trace ends with FNotes followed by ONavig.
    auto lignes = trace();
    ASSERT_GE(lignes.size(), 3u);
    EXPECT_EQ(lignes[lignes.size() - 2].code, TraceCode::FNotes);
    EXPECT_EQ(lignes.back().code, TraceCode::ONavig);
    // Leaving the notes writes fragments.txt in the html folder.
    EXPECT_TRUE(QFileInfo::exists(html("fragments.txt")));

    // From the bar back to the notes, then a distant page of the history viewer.
    bar->Notes();
    ASSERT_TRUE(attends([&] { return notes() != nullptr; }));
    const QString distant = QStringLiteral("http://www.site-deux.test/");
    // A distant address opens a new bar, distinct from the first, with one window that navigates
    // there.
    notes()->HistoryCtl_NavURLdistant(distant);
    ASSERT_TRUE(attends([&] { return routes->bar() && routes->bar() != bar; }));
    bar = routes->bar();
    ASSERT_EQ(bar->WindowCounter(), 1);
    EXPECT_TRUE(attends([&] { return traced(TraceCode::FNav, distant); }))
        << testing::PrintToString(trace());
}

TEST_F(DigestWindowTest, TheHelpPaneIsLoadedOnceAndF1AsksForTheTopic)
{
    routes->openNotes();
    FormDigest* window = notes();
    // Both spies are set up before any trigger so the first load is counted.
    QSignalSpy topics(window, &FormDigest::helpRequested);
    QSignalSpy loads(window->WebBrowserHelp()->page(), &QWebEnginePage::loadFinished);
    EXPECT_FALSE(window->WebBrowserHelp()->isVisible());
    window->button(FormDigest::Aide)->trigger();
    ASSERT_TRUE(attends([&] { return !loads.isEmpty(); }));
    EXPECT_TRUE(window->WebBrowserHelp()->isVisible());
    EXPECT_TRUE(window->priseDeNotes().helpLoaded());
    // The second press hides the pane; the third shows it again without a new load, so the count
    // stays at one.
    window->button(FormDigest::Aide)->trigger();
    EXPECT_FALSE(window->WebBrowserHelp()->isVisible());
    window->button(FormDigest::Aide)->trigger();
    attends([] { return false; }, 300);
    EXPECT_EQ(loads.size(), 1);
    // No help file in this program folder: the pane says so.
    const QString text =
        script(window->WebBrowserHelp()->page(), QStringLiteral("document.body.innerText"))
            .toString();
    EXPECT_TRUE(text.contains(QStringLiteral("n'est pas installée"))) << text.toStdString();

    // F1 on the window asks for a help topic by number through helpRequested, exactly once.
    QTest::keyClick(window->windowHandle(), Qt::Key_F1);
    ASSERT_EQ(topics.size(), 1);
    EXPECT_EQ(topics.first().value(0).toInt(), 15000);
}

TEST_F(DigestWindowTest, TheThreeLayouts)
{
    routes->openNotes();
    FormDigest* window = notes();
    MTSplitter* top = window->MTSplitterTop();
    EXPECT_TRUE(window->button(FormDigest::HistoriqueEtNotes)->isChecked());
    // Kept to show that changing layout does not change the selection.
    const QString selected = model().selectedKey();
    // History only hides the right pane; notes only hides the left pane with the history control,
    // while the tree stays visible.
    window->button(FormDigest::HistoriqueSeul)->trigger();
    EXPECT_TRUE(top->LeftOrTopVisible());
    EXPECT_FALSE(top->RightOrBottomVisible());
    window->button(FormDigest::NotesSeules)->trigger();
    EXPECT_FALSE(top->LeftOrTopVisible());
    EXPECT_TRUE(top->RightOrBottomVisible());
    EXPECT_TRUE(window->DropTree1()->isVisible());
    EXPECT_FALSE(window->HistoryCtl()->isVisible());
    EXPECT_EQ(model().selectedKey(), selected);
    window->button(FormDigest::HistoriqueEtNotes)->trigger();
    EXPECT_TRUE(top->LeftOrTopVisible());
    EXPECT_TRUE(top->RightOrBottomVisible());
}

TEST_F(DigestWindowTest, EndingKeoWithTheWindowOpenSavesTheFragmentAndTheNotes)
{
    navigueEtPrendNotes();
    rejoueLaPage();
    // The new fragment is edited and commented, and no click has saved it yet.
    const QString key = copieLePremierParagraphe();
    const QString path = model().record(key)->FragmentFileName;
    // The new fragment is already in the editor.
    edite(QStringLiteral("dernier mot"));
    tree()->SetFragmentComment(QStringLiteral("Vu"));

    // The main window closes while the notes are open: KEO ends.
    main.close();
    // The window is either gone or reports that it has unloaded.
    EXPECT_TRUE(notes() == nullptr || notes()->unloaded());
    // Ending saved the edit, the comment and a fragments.txt that lists the fragment's file.
    EXPECT_TRUE(lit(path).contains("dernier mot"));
    EXPECT_EQ(lit(path + QStringLiteral(".cmt")), QByteArray("Vu"));
    const QString saved = decodeWindows1252(lit(html("fragments.txt")));
    EXPECT_TRUE(saved.contains(QStringLiteral("00000001.frg"))) << saved.toStdString();
    // The last trace line is FNotes with window 0, and offline working is off again.
    EXPECT_EQ(trace().back(), (LigneTrace{TraceCode::FNotes, 0, QString()}));
    EXPECT_FALSE(IsWorkingOffLine());
    EXPECT_FALSE(main.isVisible()) << "KEO ends: the main window is not shown again";
}

TEST_F(DigestWindowTest, AFragmentDeletedBehindKeoIsNotCreatedAgain)
{
    navigueEtPrendNotes();
    rejoueLaPage();
    const QString first = copieLePremierParagraphe();
    const QString second = copieLePremierParagraphe();
    const QString path = model().record(first)->FragmentFileName;
    // Gone with its comment.
    ASSERT_TRUE(QFile::remove(path));
    QFile::remove(path + QStringLiteral(".cmt"));
    // Cleared so the next box is the load failure.
    dialogs.clear();

    model().NodeClick(first);
    // Clicking the vanished fragment raises a box.
    ASSERT_TRUE(attends([&] { return !dialogs.messages().isEmpty(); }));
    EXPECT_EQ(dialogs.messages().first().text, QStringLiteral("Fragment impossible à charger !"));
    // A comment set while the failed fragment is selected.
    tree()->SetFragmentComment(QStringLiteral("perdu"));
    // Moving away, coming back and then Fermer are the points where a save would write files.
    clicFragment(second);
    model().NodeClick(first);
    notes()->button(FormDigest::Fermer)->trigger();
    // Waits for the window to go and the main window to show; the check below reports it if that
    // never happens.
    attends([&] { return notes() == nullptr && main.isVisible(); });
    // Neither the fragment file, nor its comment, nor a pre-edit copy is written back.
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".cmt")));
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".org")));
    EXPECT_TRUE(main.isVisible()) << "Fermer returns to the main window";
}

TEST_F(DigestWindowTest, AnArchiveShowsItsAddressThenTheDocumentIsTemporaryAgain)
{
    routes->openNotes();
    // An archived report placed under the user's save path.
    const QString archive =
        app.session.CurrentUser->SavePath() + QStringLiteral("/rapports/Doc/rapport.htm");
    QDir().mkpath(QFileInfo(archive).path());
    textfile::writeWhole(archive, QStringLiteral("<HTML><BODY>archive</BODY></HTML>"));
    QSignalSpy shown(notes()->docBrowser1(), &docBrowser::DownloadComplete);
    // Showing the archive puts its full path in brackets in the status label.
    notes()->DropTree1_DisplayArchive(archive);
    ASSERT_TRUE(attends([&] { return !shown.isEmpty(); }));
    EXPECT_EQ(notes()->docBrowser1()->statusLabel()->text(),
              QStringLiteral("document archivé [") + archive + u']');
    // Clicking a document brings the temporary status back.
    clicDocument(model().childKeys().first());
    EXPECT_EQ(notes()->docBrowser1()->statusLabel()->text(), QStringLiteral("document temporaire"));
}

} // namespace
} // namespace keo::test

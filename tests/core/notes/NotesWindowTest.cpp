/*
 * Tests the editing side of the notes window. It covers saving the editor's fragment with its
 * comment and a one-time pre-edit copy, reading comments back, and finding the source address in
 * the first line of a shown local copy. It also checks that HTML drops are accepted only from the
 * shown page. The NoteTaking session object is tested too: it traces opening and closing and keeps
 * where the window returns. The save helper wires SaveFragIfDirty to a writer that records each
 * path and writes `edited`. PriseDeNotesTest adds templates, a current user and a fresh trace.
 */
#include "NotesFixture.h"
#include "core/base/KeoError.h"
#include "core/capture/TraceEvent.h"
#include "core/capture/TraceEvents.h"
#include "core/capture/TraceRecorder.h"
#include "core/notes/FragmentSave.h"
#include "core/notes/FragmentsFile.h"
#include "core/notes/HtmlClipboard.h"
#include "core/notes/NoteTaking.h"
#include "core/notes/NotesFiles.h"
#include "core/notes/ShownPage.h"
#include "core/users/UsersFolder.h"

#include <QUrl>

using namespace keo;
using namespace keo::test;

namespace {

class NotesWindowTest : public NotesFixture
{
protected:
    // Saves what the editor holds: `edited` stands for its document.
    bool save(const QString& address, bool dirty, const QString& comment = QString())
    {
        // SaveFragIfDirty decides whether and where to write. The lambda plays the editor's own
        // save, so savedPaths shows whether the writer was called at all.
        return SaveFragIfDirty(
            app.errors, address, dirty,
            [this](const QString& path) {
                savedPaths << path;
                notesfiles::writeBytes(path, edited);
            },
            comment);
    }

    // The bytes the writer puts on disk; tests change them before a save.
    QByteArray edited = "<HTML><BODY>modifié</BODY></HTML>";
    QStringList savedPaths;
};

TEST_F(NotesWindowTest, NothingIsSavedWhenTheEditorHoldsNoFragmentFile)
{
    // The fragment was deleted behind KEO's back: no file comes back to life.
    for (const QString& address : {QString(), QStringLiteral("about:blank"), html("00000009.frg"),
                                   QUrl::fromLocalFile(html("00000009.frg")).toString()}) {
        // The addresses are empty, about:blank, and a plain path and a file URL of a fragment that
        // no longer exists. For each one, the writer is never called and none of the .frg, .cmt or
        // .org files appears.
        EXPECT_FALSE(save(address, true, QStringLiteral("commentaire"))) << address.toStdString();
        EXPECT_TRUE(savedPaths.isEmpty());
        EXPECT_FALSE(existsHtml("00000009.frg"));
        EXPECT_FALSE(existsHtml("00000009.frg.cmt"));
        EXPECT_FALSE(existsHtml("00000009.frg.org"));
    }
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(NotesWindowTest, ThePreEditCopyIsKeptOnceAndTheCommentEveryTime)
{
    const QByteArray first = "<HTML><BODY>d'origine</BODY></HTML>\r\n";
    writeHtml("00000001.frg", first);
    const QString address = QUrl::fromLocalFile(html("00000001.frg")).toString();

    // Seen without a change: saved, but no pre-edit copy; an empty comment is an empty file.
    const QByteArray changed = edited;
    edited = first;
    // When the text is unchanged, the writer is still called and the comment written, empty if no
    // comment was given. No .org copy is taken.
    ASSERT_TRUE(save(address, false));
    EXPECT_FALSE(existsHtml("00000001.frg.org"));
    EXPECT_TRUE(existsHtml("00000001.frg.cmt"));
    EXPECT_EQ(readHtml("00000001.frg.cmt"), QByteArray());
    EXPECT_EQ(savedPaths, QStringList{html("00000001.frg")});

    // First edit: the copy holds the file as it was before it.
    edited = changed;
    // A plain path works like the file URL. Both the lone LF and the CRLF of the comment come out
    // as CRLF, and the accented letter is written as a single byte.
    ASSERT_TRUE(save(html("00000001.frg"), true, QStringLiteral("ligne 1\nlà\r\nfin")));
    EXPECT_EQ(readHtml("00000001.frg.org"), first);
    EXPECT_EQ(readHtml("00000001.frg"), edited);
    EXPECT_EQ(readHtml("00000001.frg.cmt"), QByteArray("ligne 1\r\nl\xE0\r\nfin"));

    // A later edit leaves the copy as it was.
    edited = "<HTML><BODY>encore</BODY></HTML>";
    // The .org copy already exists, so it is not replaced. An empty comment empties the .cmt file.
    ASSERT_TRUE(save(address, true, QString()));
    EXPECT_EQ(readHtml("00000001.frg.org"), first);
    EXPECT_EQ(readHtml("00000001.frg"), edited);
    EXPECT_EQ(readHtml("00000001.frg.cmt"), QByteArray());
}

TEST_F(NotesWindowTest, TheCommentBoxReadsWhatWasWritten)
{
    writeHtml("00000001.frg", kEmptyFragmentFile);
    // With no .cmt file the comment is empty. An existing one is read as Windows-1252, with its
    // line ends kept.
    EXPECT_EQ(fragmentsave::ReadComment(html("00000001.frg")), QString());
    writeHtml("00000001.frg.cmt", "Tr\xE8s actif\r\n\xE0 revoir");
    EXPECT_EQ(fragmentsave::ReadComment(html("00000001.frg")),
              QStringLiteral("Très actif\r\nà revoir"));
}

TEST_F(NotesWindowTest, AnEditorThatCannotSaveGoesToTheErrorHandler)
{
    writeHtml("00000001.frg", kEmptyFragmentFile);
    // With Ignore queued as the answer, SaveFragIfDirty returns true even after the writer throws.
    // Exactly one message appears, titled with the routine name.
    dialogs.queueAnswer(DialogAnswer::Ignore);
    EXPECT_TRUE(SaveFragIfDirty(
        app.errors, html("00000001.frg"), true,
        [](const QString&) { throw KeoError(ErrorNumber::DiskFull, QStringLiteral("plein")); },
        QStringLiteral("note")));
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(
        dialogs.messages().first().title.startsWith(QStringLiteral("Digest.SaveFragIfDirty")));
    // The comment is still written: the failure of one file loses no other.
    EXPECT_EQ(readHtml("00000001.frg.cmt"), QByteArray("note"));
}

TEST_F(NotesWindowTest, TheSourceAddressComesFromTheFirstLineOfTheShownCopy)
{
    // The first line holds the source address between <!URL= and >. Reading stops at the > or at
    // the end of the line, so a > on the next line is never reached.
    writeHtml("260310_142233.htm",
              "<!URL=http://exemple.fr/volcans.htm?a=1>\r\n<HTML><BODY>x</BODY></HTML>");
    writeHtml("dossier été/260310_150000.htm", "<!URL=http://exemple.fr/\xE9t\xE9.htm>\r\n");
    writeHtml("sans-egal.htm", "<HTML>\r\n");
    writeHtml("sans-fin.htm", "<!URL=http://exemple.fr/a\r\n>");

    struct Case
    {
        QString address;
        QString expected;
    };
    // The address can be a file URL, a plain path, or a fully encoded URL of a folder with
    // accents. A missing file, about:blank and an empty address all give an empty result.
    const Case cases[] = {
        {QUrl::fromLocalFile(html("260310_142233.htm")).toString(),
         QStringLiteral("http://exemple.fr/volcans.htm?a=1")},
        {html("260310_142233.htm"), QStringLiteral("http://exemple.fr/volcans.htm?a=1")},
        {QUrl::fromLocalFile(html("dossier été/260310_150000.htm")).toString(QUrl::FullyEncoded),
         QStringLiteral("http://exemple.fr/été.htm")},
        {QUrl::fromLocalFile(html("sans-egal.htm")).toString(), QString()},
        {QUrl::fromLocalFile(html("sans-fin.htm")).toString(),
         QStringLiteral("http://exemple.fr/a")},
        {QUrl::fromLocalFile(html("disparue.htm")).toString(), QString()},
        {QStringLiteral("about:blank"), QString()},
        {QString(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OriginalURLOfShownPage(c.address), c.expected) << c.address.toStdString();
}

TEST_F(NotesWindowTest, OnlyHtmlDraggedFromTheShownDocumentIsAccepted)
{
    const QString path = html("dossier été/260310_150000.htm");
    const QString address = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    // Wraps a small fragment in the clipboard HTML format with the given source address, as a drop
    // would bring it.
    const auto dropped = [](const QString& source) {
        return decodeWindows1252(BuildHtmlFormat(QStringLiteral("<P>x</P>"), source));
    };
    // The source matches the shown page whether it is given as the encoded URL or as the plain
    // path. Another local file or a web address does not match.
    EXPECT_TRUE(IsDropFromShownDocument(dropped(address), address));
    EXPECT_TRUE(IsDropFromShownDocument(dropped(path), address));
    EXPECT_FALSE(IsDropFromShownDocument(dropped(html("autre.htm")), address));
    EXPECT_FALSE(IsDropFromShownDocument(dropped(QStringLiteral("http://exemple.fr/")), address));
    // No page shown: nothing is accepted.
    EXPECT_FALSE(IsDropFromShownDocument(dropped(QString()), QString()));
}

class PriseDeNotesTest : public NotesWindowTest
{
protected:
    PriseDeNotesTest()
    {
        // The test templates are copied in, and the fixture's user becomes the session's current
        // user, so NoteTaking finds both.
        copyTree(QStringLiteral(KEO_TEST_DATA_DIR "/notes/modeles"), folder.file("modeles"));
        app.settings.TemplateExtraitFile = QStringLiteral("extrait_test.htm");
        app.settings.TemplateFragmentFile = QStringLiteral("note_test.htm");
        app.session.CurrentUserName = user.Name;
        app.session.CurrentUser = std::make_unique<User>(app.users);
        app.session.CurrentUser->Name = user.Name;
        app.session.CurrentUser->setSavePath(user.SavePath());
        app.session.Recorder().newTrace();
    }

    QList<int> tracedCodes()
    {
        QList<int> codes;
        // Trace items are numbered from 1 to Count, not from 0.
        for (int i = 1; i <= app.session.Recorder().trace()->Count(); ++i)
            codes << app.session.Recorder().trace()->Item(i).CodeAction;
        return codes;
    }
};

TEST_F(PriseDeNotesTest, OpeningAndClosingAreTracedAndTheNotesSaved)
{
    NoteTaking notes(app.errors, app.dialogs, app.clock, app.session.Recorder(), app.templates(),
                     app.session.CurrentUser->files());
    // Ouverture drops the address given before it. The window then returns to the main window with
    // nothing to open.
    notes.returnToBar(QStringLiteral("http://exemple.fr/"));
    notes.Ouverture();
    EXPECT_EQ(notes.returnWindow(), NoteTaking::ReturnWindow::MainWindow);
    EXPECT_TRUE(notes.addressToOpen().isEmpty());
    EXPECT_EQ(tracedCodes(), QList<int>{TraceCode::ONotes});
    // The patterns of the current template are read, and the working copies made.
    EXPECT_FALSE(notes.digest().ExtraitPattern().isEmpty());
    // Opening writes the working copies extrait.htm and digest.htm into the html folder.
    EXPECT_TRUE(existsHtml("extrait.htm"));
    EXPECT_TRUE(existsHtml("digest.htm"));

    tree.Init();
    // Closing is traced before the save. The freshly initialised tree is written as the single
    // default document.
    notes.traceClosing();
    EXPECT_TRUE(notes.saveNotes(tree));
    EXPECT_EQ(tracedCodes(), (QList<int>{TraceCode::ONotes, TraceCode::FNotes}));
    EXPECT_EQ(readHtml("fragments.txt"),
              QByteArray("<Document>\r\nNouveau Document\r\n</Document>\r\n\r\n"));
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(PriseDeNotesTest, WhereTheWindowReturns)
{
    NoteTaking notes(app.errors, app.dialogs, app.clock, app.session.Recorder(), app.templates(),
                     app.session.CurrentUser->files());
    // Without an address the window returns to the bar with nothing to open. With an address, the
    // address is kept until returnToMainWindow clears it.
    notes.returnToBar();
    EXPECT_EQ(notes.returnWindow(), NoteTaking::ReturnWindow::NavigationBar);
    EXPECT_TRUE(notes.addressToOpen().isEmpty());
    notes.returnToBar(QStringLiteral("http://exemple.fr/page.htm"));
    EXPECT_EQ(notes.addressToOpen(), QStringLiteral("http://exemple.fr/page.htm"));
    notes.returnToMainWindow();
    EXPECT_EQ(notes.returnWindow(), NoteTaking::ReturnWindow::MainWindow);
    EXPECT_TRUE(notes.addressToOpen().isEmpty());
    // The help address is the program folder with ms-its: in front, followed by the page inside
    // the help file.
    EXPECT_EQ(notes.helpAddress(),
              folder.path().prepend(QStringLiteral("ms-its:")) +
                  QStringLiteral("/aide/KEO.chm::/Utilisation/Prise_de_notes/prise_de_notes.htm"));
}

} // namespace

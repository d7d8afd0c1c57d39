/*
 * Tests DocumentArchives, which copies the selected document's notes into a folder under the
 * user's "rapports" folder, and lets the user browse and delete those archives. The fixture
 * records every list sent by archiveListChanged, so a test can check what the archive pane would
 * show. ArchiveDoc takes the tree's selection and names the folder with ArchiveFolderName. An
 * existing archive of that name is replaced. DeleteArchive accepts only a folder directly inside
 * "rapports" and asks before removing it.
 */
#include "core/notes/DocumentArchives.h"

#include "NotesFixture.h"

#include <QDirIterator>

using namespace keo;
using namespace keo::test;

namespace {

// The notes of the fixture, their archives, and every archive list the pane would receive.
class DocumentArchivesTest : public NotesFixture
{
protected:
    DocumentArchivesTest()
    {
        // Connected in the constructor, so lists also gets signals sent during setup; tests clear
        // it before the step they check.
        QObject::connect(&archives, &DocumentArchives::archiveListChanged,
                         [this](const QStringList& names) { lists << names; });
    }

    // Each file holds its own name, so a copy shows its source; digest.htm stands for the last
    // rendering.
    void writeNotesFiles()
    {
        for (const char* name : {"00000001.frg", "00000001.frg.cmt", "00000001.frg.org",
                                 "00000002.frg", "260310_142233.htm", "260310_142233.img/i.gif"})
            writeHtml(name, name);
        writeHtml("digest.htm", "rendu");
    }

    QStringList archiveFiles(const QString& name) const
    {
        const QString root = folder.file(QStringLiteral("Users/anne/rapports/") + name);
        QStringList files;
        // Recursive, so files inside the page copy's .img folder appear as relative paths.
        QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QDir(root).relativeFilePath(it.next());
        files.sort();
        return files;
    }

    DocumentArchives archives{app.errors, app.dialogs, host, tree};
    QList<QStringList> lists;
};

TEST_F(DocumentArchivesTest, ArchivingADocumentCopiesItsFragmentsPagesAndRendering)
{
    rebuild(kSampleNotes);
    writeNotesFiles();
    // Drops lists sent by rebuild, so only the archive's signal is counted.
    lists.clear();
    tree.select(key("Les volcans"));

    EXPECT_TRUE(archives.ArchiveDoc());

    EXPECT_EQ(archiveFiles("Les volcans"),
              (QStringList{"00000001.frg", "00000001.frg.cmt", "00000001.frg.org", "00000002.frg",
                           "260310_142233.htm", "260310_142233.img/i.gif", "rapport.htm",
                           "rapport.txt"}));
    // rapport.txt holds the document's part of the notes text, up to the next top-level document,
    // with CRLF line endings.
    EXPECT_EQ(folder.read("Users/anne/rapports/Les volcans/rapport.txt"),
              crlf(kSampleNotes.left(kSampleNotes.indexOf("<Document>\nVide"))));
    // rapport.htm is a copy of digest.htm as it stands.
    EXPECT_EQ(folder.read("Users/anne/rapports/Les volcans/rapport.htm"), QByteArray("rendu"));
    EXPECT_EQ(folder.read("Users/anne/rapports/Les volcans/00000001.frg.org"),
              QByteArray("00000001.frg.org"));
    EXPECT_EQ(lists, QList<QStringList>{{"Les volcans"}});
    EXPECT_EQ(archives.FillArchiveList(), QStringList{"Les volcans"});
    EXPECT_TRUE(dialogs.shown().isEmpty());

    // A second archive under the same title replaces the first.
    folder.write("Users/anne/rapports/Les volcans/ancien.txt", "x");
    tree.select(key("En Auvergne"));
    // The renamed sub-document now shares the title; its archive holds only its own fragment and
    // the two reports.
    tree.Rename(key("En Auvergne"), QStringLiteral("Les volcans"));
    EXPECT_TRUE(archives.ArchiveDoc());
    EXPECT_EQ(archiveFiles("Les volcans"),
              (QStringList{"00000002.frg", "rapport.htm", "rapport.txt"}));
}

TEST_F(DocumentArchivesTest, NothingToArchive)
{
    // A holds only an empty sub-document and C is empty, so neither has a fragment.
    rebuild("<Document>\nA\n<Document>\nB\n</Document>\n</Document>\n<Document>\nC\n</Document>\n");
    for (const char* title : {"A", "C"}) {
        dialogs.clear();
        tree.select(key(title));
        EXPECT_FALSE(archives.ArchiveDoc());
        EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Rien à archiver !")});
        EXPECT_EQ(dialogs.messages().first().title, QStringLiteral("KEO-Keoscope"));
    }
    // No "rapports" folder is created when there is nothing to archive.
    EXPECT_FALSE(folder.exists("Users/anne/rapports"));
    EXPECT_TRUE(archives.FillArchiveList().isEmpty());
}

TEST_F(DocumentArchivesTest, AnyTitleGivesAFolderInsideRapports)
{
    struct Case
    {
        QString title;
        QString folder;
    };
    // For "../../dehors", each slash becomes "_", giving ".._.._dehors", and then only the leading
    // dot becomes "_", giving "_._.._dehors". Outer spaces and trailing dots are trimmed, a name
    // left empty or made only of dots becomes "_", and 300 characters are cut to 100.
    const Case cases[] = {
        {"Les volcans", "Les volcans"},
        {QStringLiteral("Été : résumé ?"), QStringLiteral("Été _ résumé _")},
        {"a/b\\c*d\"e<f>g|h", "a_b_c_d_e_f_g_h"},
        {"..", "_"},
        {".", "_"},
        {"", "_"},
        {"   ", "_"},
        {"../../dehors", "_._.._dehors"},
        {"/etc/passwd", "_etc_passwd"},
        {" titre. ", "titre"},
        {".cache", "_cache"},
        {"a\tb\nc", "a_b_c"},
        {QString(300, u'x'), QString(100, u'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        EXPECT_EQ(DocumentArchives::ArchiveFolderName(c.title), c.folder);
    }

    rebuild("<Document>\n../../dehors\n<Fragment>\nf\n00000001.frg\nabout:blank\n\n"
            "</Fragment>\n</Document>\n");
    writeHtml("00000001.frg", "x");
    writeHtml("digest.htm", "rendu");
    tree.select(key("../../dehors"));
    EXPECT_TRUE(archives.ArchiveDoc());
    EXPECT_EQ(archives.FillArchiveList(), QStringList{"_._.._dehors"});
    // The archive stays inside "rapports", and no folder is made where the title's path would
    // lead.
    EXPECT_FALSE(folder.exists("Users/dehors"));
    EXPECT_FALSE(folder.exists("dehors"));
    // The document keeps its title.
    EXPECT_EQ(tree.text(tree.childKeys().first()), QStringLiteral("../../dehors"));
}

TEST_F(DocumentArchivesTest, BrowsingAndDeletingArchives)
{
    rebuild(kSampleNotes);
    writeNotesFiles();
    tree.select(key("Les volcans"));
    archives.ArchiveDoc();
    QStringList shown;
    QObject::connect(&archives, &DocumentArchives::DisplayArchive,
                     [&](const QString& p) { shown << p; });

    const QString report = folder.file("Users/anne/rapports/Les volcans/rapport.htm");
    // Returns the archive's rapport.htm and also sends it through DisplayArchive.
    EXPECT_EQ(archives.ArchiveBrowse(QStringLiteral("Les volcans")), report);
    EXPECT_EQ(shown, QStringList{report});

    // Only a folder directly inside "rapports"; no question for anything else.
    for (const char* name : {"", ".", "..", "../html", "Les volcans/../..", "absent"})
        EXPECT_FALSE(archives.DeleteArchive(QLatin1String(name)));
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_TRUE(existsHtml("00000001.frg"));

    lists.clear();
    clicks.clear();
    // Cancel leaves the archive in place and sends no list.
    dialogs.queueAnswer(DialogAnswer::Cancel);
    EXPECT_FALSE(archives.DeleteArchive(QStringLiteral("Les volcans")));
    EXPECT_TRUE(folder.exists("Users/anne/rapports/Les volcans/rapport.htm"));
    ASSERT_EQ(dialogs.messages().size(), 1);
    const MessageBox box = dialogs.messages().first();
    EXPECT_EQ(box.text, QStringLiteral("Attention : l'archive va être définitivement supprimée."));
    EXPECT_EQ(box.title, QStringLiteral("Suppression d'archive"));
    EXPECT_EQ(box.icon, DialogIcon::Warning);
    EXPECT_EQ(box.buttons, DialogButtons::OkCancel);
    EXPECT_EQ(box.defaultAnswer, DialogAnswer::Cancel) << "Enter keeps the archive";

    // With another document selected, the named archive is still deleted. It was the only one, so
    // the list sent is empty.
    tree.select(key("Vide"));
    dialogs.queueAnswer(DialogAnswer::Ok);
    EXPECT_TRUE(archives.DeleteArchive(QStringLiteral("Les volcans")));
    EXPECT_FALSE(folder.exists("Users/anne/rapports/Les volcans"));
    EXPECT_EQ(lists, QList<QStringList>{QStringList()});
    EXPECT_EQ(clicks, QStringList{"D:Les volcans"});
    EXPECT_TRUE(existsHtml("00000001.frg"));
}

} // namespace

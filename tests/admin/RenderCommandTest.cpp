/*
 * Checks the render command, which writes html/digest.htm for the first document with a given
 * title. The digest must match byte for byte what the notes classes produce in this process
 * through the same templates. The tests also check that fragment file names cannot reach files
 * outside the html folder or files that are not regular, and that unknown titles and users are
 * refused. The fixture copies the delivered templates into "modeles" and gives anne a notes tree
 * with two documents of the same title.
 */
#include "AdminRun.h"
#include "ScriptedDialogs.h"
#include "TempProgramFolder.h"
#include "core/base/Clock.h"
#include "core/base/Windows1252.h"
#include "core/notes/Digest.h"
#include "core/notes/FragsTreeText.h"
#include "core/notes/NotesTree.h"
#include "core/notes/NotesTreeHost.h"
#include "core/shell/ProgramServices.h"
#include "core/users/User.h"
#include "core/users/UsersFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace keo;
using namespace keo::test;

namespace {

// Root "Les volcans" holds fragment "L'Etna" and a sub-document "En Auvergne" with fragment "Ma
// note"; a second root document is also titled "En Auvergne" and has no fragment.
const QByteArray kNotes =
    "<Document>\r\nLes volcans\r\n"
    "<Fragment>\r\nL'Etna\r\n00000001.frg\r\n260310_142233.htm\r\n"
    "http://exemple.fr/etna.htm\r\n</Fragment>\r\n"
    "<Document>\r\nEn Auvergne\r\n"
    "<Fragment>\r\nMa note\r\n00000002.frg\r\nabout:blank\r\n\r\n</Fragment>\r\n"
    "</Document>\r\n</Document>\r\n"
    "<Document>\r\nEn Auvergne\r\n</Document>\r\n\r\n";

// A program folder whose KEO.ini names the research card template, and a user with notes.
class AdminRender : public ::testing::Test
{
protected:
    AdminRender()
    {
        // KEO.ini names the template by file name under [MODELE]; render resolves it from the
        // folder that copyTree fills just below.
        folder.write("KEO.ini", crlf("[PASSWORD]\nCODE=\n[MODELE]\nNOM=modele_fiche.txt\n"));
        copyTree(folder.file("modeles_livres"), folder.file("modeles"));
        folder.write("Users/Users.txt", "anne\r\n");
        folder.write("Users/anne/anne.csv", "version 4.3\r\nanne\r\n");
        folder.write("Users/anne/anne_Histo.csv", "version 4.3\r\nanne\r\n");
        folder.write("Users/anne/html/fragments.txt", kNotes);
        folder.write("Users/anne/html/00000001.frg", "<BODY><P>L'Etna fume.</P></BODY>");
        // Windows-1252 bytes, as the note files are stored.
        folder.write("Users/anne/html/00000001.frg.cmt", "Tr\xE8s actif");
        folder.write("Users/anne/html/00000002.frg", "<BODY><P>Le Puy de D\xF4me.</P></BODY>");
        folder.write("Users/anne/html/260310_142233.htm", "page");
    }

    // The same document rendered in this process through the same template.
    QByteArray renderedHere(const QString& title)
    {
        ScriptedDialogs dialogs;
        SystemClock clock;
        // The same services a KEO run builds, with scripted dialogs and an empty callback.
        ProgramServices app(folder.path(), dialogs, clock, [] {});
        // Set by hand to the folder and pattern files that the admin run is expected to use, so
        // both renderings go through the same templates.
        app.settings.TemplatesFolder = folder.file("modeles");
        app.settings.TemplateExtraitFile = QStringLiteral("extrait_fiche.htm");
        app.settings.TemplateFragmentFile = QStringLiteral("fragment_fiche.htm");
        User user(app.users);
        user.Name = QStringLiteral("anne");
        user.setSavePath(folder.file("Users/anne"));
        UserNotesHost host(user.files());
        NotesTree tree(app.errors, app.dialogs, host);
        // Init comes before the tree is rebuilt from the notes text.
        tree.Init();
        FragsTreeText(app.errors).RebuildFragsTree(tree, QString::fromLatin1(kNotes));
        Digest digest(app.errors, app.dialogs, app.templates(), user.files());
        // The extract and fragment templates are read before GenerateHTML uses them.
        digest.relire_frag_extrait_templates();
        const QString key = tree.findDocument(title);
        // Encoded to Windows-1252 bytes so the result compares with the file written by the admin
        // run.
        return encodeWindows1252(digest.GenerateHTML(title, tree.AssembleFragments(key)));
    }

    TempProgramFolder folder{TempProgramFolder::WithDeliveredFiles};
};

TEST_F(AdminRender, RendersTheFirstDocumentOfThatTitleThroughTheConfiguredTemplate)
{
    // Kept to show later that rendering appends no trace line.
    const QByteArray trace = folder.read("Users/anne/anne.csv");

    const AdminRun run = runAdmin({"render", "anne", "En Auvergne", "--app-folder", folder.path()});

    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, folder.file("Users/anne/html/digest.htm") + u'\n');
    const QByteArray digest = folder.read("Users/anne/html/digest.htm");
    EXPECT_EQ(digest, renderedHere(QStringLiteral("En Auvergne")));
    EXPECT_TRUE(digest.startsWith("<HTML><HEAD><TITLE>En Auvergne</TITLE>"));
    // The sub-document, with its depth, not the root document of the same title.
    EXPECT_TRUE(digest.contains("<h2 align=\"left\"><u><font face=\"Tahoma\">En Auvergne</font>"));
    EXPECT_TRUE(digest.contains("Note&nbsp;: Ma note"));
    EXPECT_TRUE(digest.contains("<P>Le Puy de D\xF4me.</P>"));
    // Only the chosen document's fragments are included, not those of its parent.
    EXPECT_FALSE(digest.contains("L'Etna"));
    EXPECT_TRUE(digest.endsWith("</BODY></HTML>"));
    // The working copies of the patterns, as the note-taking window leaves them.
    EXPECT_EQ(folder.read("Users/anne/html/extrait.htm"), folder.read("modeles/extrait_fiche.htm"));
    EXPECT_EQ(folder.read("Users/anne/html/fragment.htm"),
              folder.read("modeles/fragment_fiche.htm"));
    // Nothing else is written: no trace line, no save of the notes.
    EXPECT_EQ(folder.read("Users/anne/anne.csv"), trace);
    EXPECT_EQ(folder.read("Users/anne/html/fragments.txt"), kNotes);
    EXPECT_FALSE(folder.exists("Users/anne/html/histofrags.txt"));

    // The root title renders its whole subtree, the Etna fragment included.
    const AdminRun root =
        runAdmin({"render", "anne", "Les volcans", "--app-folder", folder.path()});
    ASSERT_EQ(root.status, 0) << root.err.toStdString();
    EXPECT_EQ(folder.read("Users/anne/html/digest.htm"),
              renderedHere(QStringLiteral("Les volcans")));
}

TEST_F(AdminRender, TheNotesOpenOnlyRegularFilesOfTheHtmlFolder)
{
    const QString html = folder.file("Users/anne/html/");
    // A FIFO, a symbolic link and an oversized file stand where fragment files are expected.
    ASSERT_EQ(::mkfifo(QFile::encodeName(html + "tube.frg").constData(), 0600), 0);
    QFile::link(QStringLiteral("/etc/passwd"), html + "lien.frg");
    QFile big(html + "gros.frg");
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // One byte over 50 MiB, the limit the error message names.
    ASSERT_TRUE(big.resize(50LL * 1024 * 1024 + 1));
    big.close();
    folder.write("Users/anne/html/vide.frg", "<BODY>vide</BODY>");
    folder.write("Users/anne/html/vide.frg.cmt", QByteArray());
    QFile::remove(html + "vide.frg.cmt");
    // The fragment file itself is ordinary, but its comment file is a link, so the check must also
    // apply to the .cmt beside it.
    QFile::link(QStringLiteral("/etc/passwd"), html + "vide.frg.cmt");

    // Each line is written into both file fields of the fragment, and `why` is a substring the
    // error must contain.
    const struct
    {
        const char* line;
        const char* why;
    } cases[] = {
        {"/etc/passwd", "passwd"},
        {"../../../../etc/passwd", "passwd"},
        {"..\\..\\..\\..\\etc\\passwd", "passwd"},
        {"/dev/zero", "zero"},
        {"..", "n'est pas un fichier ordinaire"},
        {"tube.frg", "n'est pas un fichier ordinaire"},
        {"lien.frg", "n'est pas un fichier ordinaire"},
        {"gros.frg", "dépasse 50 Mo : il n'est pas lu."},
        {"vide.frg", "vide.frg.cmt n'est pas un fichier ordinaire"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        folder.write("Users/anne/html/fragments.txt",
                     "<Document>\r\nDoc\r\n<Fragment>\r\nX\r\n" + QByteArray(c.line) + "\r\n" +
                         QByteArray(c.line) +
                         "\r\nhttp://exemple.fr/\r\n</Fragment>\r\n</Document>\r\n\r\n");
        const AdminRun run = runAdmin({"render", "anne", "Doc", "--app-folder", folder.path()});
        EXPECT_EQ(run.status, 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.why))) << run.err.toStdString();
        // Even on refusal the digest is written out to its closing tags, without any text taken
        // from the password file.
        const QByteArray digest = folder.read("Users/anne/html/digest.htm");
        EXPECT_TRUE(digest.endsWith("</BODY></HTML>"));
        EXPECT_FALSE(digest.contains("root:"));
    }
}

TEST_F(AdminRender, AnUnknownTitleOrUserIsRefused)
{
    const AdminRun title = runAdmin({"render", "anne", "Rien", "--app-folder", folder.path()});
    EXPECT_EQ(title.status, 1);
    EXPECT_TRUE(title.out.isEmpty());
    EXPECT_EQ(title.err,
              QStringLiteral("[KEO-Keoscope] Aucun document intitulé « Rien » dans les notes de "
                             "anne.\n"));
    // No digest is written when the title is not found.
    EXPECT_FALSE(folder.exists("Users/anne/html/digest.htm"));

    const AdminRun unknown =
        runAdmin({"render", "zoe", "Les volcans", "--app-folder", folder.path()});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_EQ(unknown.err, QStringLiteral("[KEO-Keoscope] zoe n'est pas inscrit dans la liste des "
                                          "utilisateurs.\n"));

    // zoe is now registered but has no folder or files.
    folder.write("Users/Users.txt", "anne\r\nzoe\r\n");
    const AdminRun user = runAdmin({"render", "zoe", "Les volcans", "--app-folder", folder.path()});
    EXPECT_EQ(user.status, 1);
    EXPECT_TRUE(user.out.isEmpty());
    // The missing-file message appears twice, once for each of the user's two files.
    EXPECT_EQ(user.err.count(QStringLiteral("n'existe pas. L'utilisateur est inscrit")), 2);

    // A missing title is a usage error, with status 2 rather than 1.
    const AdminRun usage = runAdmin({"render", "anne", "--app-folder", folder.path()});
    EXPECT_EQ(usage.status, 2);
}

} // namespace

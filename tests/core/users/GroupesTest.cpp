/*
 * Checks how pupil groups are kept in Groupes.txt as blocks of <Groupe>, <Nom>, <Liste> and
 * <Commentaire> lines, written and read back, with damaged blocks passed over and the former file
 * kept when a rewrite would drop them. It also checks what creating a group does to the users
 * folder: registration, merged history, notes, pages and reports, and how removal, member
 * selection, name rules and the deletion question behave. Each test starts from a copy of the
 * groups test tree under the fixture's folder. Boxes from the scripted dialogs are compared as
 * title|text strings, and answers queued beforehand steer the questions.
 */
#include "core/users/Groupes.h"

#include "TestProgram.h"
#include "core/users/GroupActions.h"
#include "core/users/User.h"
#include "core/users/UsersFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace keo;
using namespace keo::test;

namespace {

// A users folder holding the members anne, paul and zoe of tests/data/groups.
class GroupesTest : public ::testing::Test, public TestProgram
{
protected:
    // TestProgram is given a fixed date and time, and the users folder is a copy of the groups
    // test tree holding the members anne, paul and zoe.
    GroupesTest() : TestProgram(QDateTime(QDate(2026, 3, 9), QTime(8, 30)))
    {
        app.settings.UsersFolder = folder.file("Users");
        copyTree(QStringLiteral(KEO_TEST_DATA_DIR "/groups/users"), app.settings.UsersFolder);
    }

    // Absolute path of an entry of the users folder.
    QString users(const QString& relative) const
    {
        return app.settings.UsersFolder + u'/' + relative;
    }
    // Reads through the fixture's folder with the Users/ prefix, so it only follows
    // app.settings.UsersFolder while that is still folder.file("Users").
    QByteArray read(const QString& relative) const
    {
        return folder.read(QStringLiteral("Users/") + relative);
    }
    void write(const QString& relative, const QByteArray& bytes)
    {
        folder.write(QStringLiteral("Users/") + relative, bytes);
    }
    bool exists(const QString& relative) const { return QFileInfo::exists(users(relative)); }

    // One string per box, in the order shown, so a single comparison checks both the title and the
    // text.
    QStringList texts() const
    {
        QStringList all;
        for (const MessageBox& box : dialogs.messages())
            all << box.title + u'|' + box.text;
        return all;
    }

    // A fresh Groupes on each call, so nothing read earlier carries over into the result.
    Groupes readGroups()
    {
        Groupes groups;
        groups.ReadGroups(app.users);
        return groups;
    }
};

// A selection as the group functions take it: one name per CR LF line.
const QString kMembers = QStringLiteral("anne\r\npaul\r\nzoe\r\n");

// Exact bytes WriteGroups gives for equipe with an empty comment; the empty comment still takes
// one empty line between its tags.
const QByteArray kEquipeBlock = crlf("<Groupe>\n<Nom>\nequipe\n</Nom>\n<Liste>\nanne\npaul\nzoe\n"
                                     "</Liste>\n<Commentaire>\n\n</Commentaire>\n</Groupe>\n");

} // namespace

TEST_F(GroupesTest, GroupesTxtIsWrittenBlockByBlockAndReadBack)
{
    Groupes groups;
    // Name, comment and members in that order; this group has no comment.
    groups.append({QStringLiteral("equipe"), QString(), {"anne", "paul", "zoe"}});
    Groupe second;
    second.GroupName = QStringLiteral("exposé");
    second.GroupComment = QStringLiteral("Volcans, lave et puys\r\nrendu le 3 mars\nfin");
    // Only names followed by a line end are kept: reste, with no CR LF after it, is dropped, so
    // the members are anne and paul.
    second.SetUsersNames(QStringLiteral("anne\r\npaul\r\nreste"));
    EXPECT_EQ(second.GetUsersNames(), QStringLiteral("anne paul"));
    groups.append(second);
    groups.WriteGroups(app.users);

    // Both CR LF and a lone LF inside a comment split it into file lines, and the second block
    // goes through ansi because of its accented name.
    EXPECT_EQ(read("Groupes.txt"),
              kEquipeBlock + ansi(QStringLiteral(
                                 "<Groupe>\n<Nom>\nexposé\n</Nom>\n<Liste>\nanne\npaul\n</Liste>\n"
                                 "<Commentaire>\nVolcans, lave et puys\nrendu le 3 mars\nfin\n"
                                 "</Commentaire>\n</Groupe>\n")));

    const Groupes back = readGroups();
    ASSERT_EQ(back.Count(), 2);
    // Item counts from 1; an empty comment reads back as an empty string.
    EXPECT_EQ(back.Item(1).GroupName, QStringLiteral("equipe"));
    EXPECT_EQ(back.Item(1).GroupComment, QString());
    EXPECT_EQ(back.Item(2).GroupName, QStringLiteral("exposé"));
    EXPECT_EQ(back.Item(2).members, (QStringList{"anne", "paul"}));
    // On reading, comment lines are joined with CR LF, so the lone LF written before now comes
    // back as CR LF.
    EXPECT_EQ(back.Item(2).GroupComment,
              QStringLiteral("Volcans, lave et puys\r\nrendu le 3 mars\r\nfin"));
    EXPECT_EQ(back.positionOf(QStringLiteral("exposé")), 2);
    // positionOf counts from 1 and tells case apart: Exposé is not found and gives 0.
    EXPECT_EQ(back.positionOf(QStringLiteral("Exposé")), 0);
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(GroupesTest, AMalformedBlockIsPassedOverAndTheGroupsAroundItAreRead)
{
    const QByteArray first = kEquipeBlock;
    const QByteArray second = crlf("<Groupe>\n<Nom>\nduo\n</Nom>\n<Liste>\nanne\npaul\n</Liste>\n"
                                   "<Commentaire>\nok\n</Commentaire>\n</Groupe>\n");
    QByteArray manyLines = crlf("<Groupe>\n<Nom>\nfoule\n</Nom>\n<Liste>\n");
    // A group of 100000 members, and below it a comment of one 1 MiB line, to check that large
    // blocks are read whole.
    for (int i = 0; i < 100000; ++i)
        manyLines += "eleve" + QByteArray::number(i) + "\r\n";
    manyLines += crlf("</Liste>\n<Commentaire>\n</Commentaire>\n</Groupe>\n");
    const QByteArray longLine =
        crlf("<Groupe>\n<Nom>\nlong\n</Nom>\n<Liste>\nanne\n</Liste>\n<Commentaire>\n") +
        QByteArray(1024 * 1024, 'x') + crlf("\n</Commentaire>\n</Groupe>\n");

    const struct
    {
        const char* what;
        QByteArray file;
        QStringList names;
    } cases[] = {
        {"empty file", QByteArray(), {}},
        {"blank lines after the last block", first + crlf("\n  \n\n"), {"equipe"}},
        {"blank lines and spaces everywhere",
         crlf("\n  <Groupe>\n\n <Nom> \n  duo  \n</Nom>\n\n<Liste>\n anne \n\n paul\n</Liste>\n"
              "<Commentaire>\n  un  \n\n deux\n</Commentaire>\nignorée\n</Groupe>\n"),
         {"duo"}},
        {"line ends of LF alone",
         first + QByteArray(second).replace("\r\n", "\n"),
         {"equipe", "duo"}},
        {"a line before a block",
         crlf("bonjour\n") + first + crlf("autre\n") + second,
         {"equipe", "duo"}},
        {"corrupted second block",
         first + crlf("<Groupe>\n<Nom>\nduo\n<Liste>\nanne\n</Liste>\n") + second,
         {"equipe", "duo"}},
        {"missing <Nom>", crlf("<Groupe>\nduo\n</Nom>\n") + second, {"duo"}},
        {"missing <Liste>",
         first + crlf("<Groupe>\n<Nom>\nduo\n</Nom>\nanne\n") + second,
         {"equipe", "duo"}},
        {"missing <Commentaire>",
         first + crlf("<Groupe>\n<Nom>\nduo\n</Nom>\n<Liste>\n</Liste>\ntexte\n") + second,
         {"equipe", "duo"}},
        {"missing </Liste>",
         crlf("<Groupe>\n<Nom>\nsolo\n</Nom>\n<Liste>\nanne\n") + second + first,
         {"duo", "equipe"}},
        {"missing </Commentaire>",
         crlf("<Groupe>\n<Nom>\nsolo\n</Nom>\n<Liste>\nanne\n</Liste>\n<Commentaire>\nx\n") +
             second + first,
         {"duo", "equipe"}},
        {"missing </Groupe>",
         crlf("<Groupe>\n<Nom>\nsolo\n</Nom>\n<Liste>\nanne\n</Liste>\n<Commentaire>\nx\n"
              "</Commentaire>\n") +
             second,
         {"duo"}},
        {"a comment line that says <Groupe>",
         crlf("<Groupe>\n<Nom>\nsolo\n</Nom>\n<Liste>\nanne\n</Liste>\n<Commentaire>\n"
              "<Groupe>\n</Commentaire>\n</Groupe>\n") +
             second,
         {"solo", "duo"}},
        {"two damaged blocks in a row",
         first + crlf("<Groupe>\n<Nom>\n<Groupe>\n<Nom>\nx\n") + second,
         {"equipe", "duo"}},
        {"end of file inside the members",
         first + crlf("<Groupe>\n<Nom>\nduo\n</Nom>\n<Liste>\n"),
         {"equipe"}},
        {"end of file inside the comment", first + second.left(second.size() - 30), {"equipe"}},
        {"end of file before </Groupe>", first + second.left(second.size() - 11), {"equipe"}},
        {"binary bytes",
         first + QByteArray("\x00\xff\x01\x80\r\n<Groupe>\x00\r\n", 17) + second,
         {"equipe", "duo"}},
        {"100 000 members", manyLines + first, {"foule", "equipe"}},
        {"a line of 1 MB", longLine + second, {"long", "duo"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write(QStringLiteral("Groupes.txt"), c.file);
        const Groupes groups = readGroups();
        QStringList names;
        for (const Groupe& group : groups)
            names << group.GroupName;
        // Every case reads its blocks without showing any box.
        EXPECT_EQ(names, c.names);
        EXPECT_TRUE(dialogs.messages().isEmpty());
    }

    // Spaces around names and comment lines are trimmed and blank lines left out, and the comment
    // lines are joined again with CR LF.
    write(QStringLiteral("Groupes.txt"),
          crlf("<Groupe>\n<Nom>\n  duo  \n</Nom>\n<Liste>\n anne \n\n paul\n</Liste>\n"
               "<Commentaire>\n  un, deux  \n\n trois\n</Commentaire>\n</Groupe>\n"));
    const Groupes spaced = readGroups();
    ASSERT_EQ(spaced.Count(), 1);
    EXPECT_EQ(spaced.Item(1).members, (QStringList{"anne", "paul"}));
    EXPECT_EQ(spaced.Item(1).GroupComment, QStringLiteral("un, deux\r\ntrois"));

    write(QStringLiteral("Groupes.txt"), manyLines);
    // All 100000 members are kept, not only the block's name.
    EXPECT_EQ(readGroups().Item(1).members.size(), 100000);
}

TEST_F(GroupesTest, ARewriteThatLeavesOutUnreadLinesKeepsTheFormerFileOnce)
{
    // This block lacks </Nom>, so it is left unread and a rewrite would drop it.
    const QByteArray damaged = crlf("<Groupe>\n<Nom>\nabime\n<Liste>\nanne\n</Liste>\n");
    const QByteArray duo = crlf("<Groupe>\n<Nom>\nduo\n</Nom>\n<Liste>\nanne\nzoe\n</Liste>\n"
                                "<Commentaire>\n\n</Commentaire>\n</Groupe>\n");
    const QByteArray original = kEquipeBlock + damaged + duo;
    write(QStringLiteral("Groupes.txt"), original);
    // An earlier backup is never replaced.
    write(QStringLiteral("Groupes.txt_Old"), "plus ancien");

    Groupes groups = readGroups();
    EXPECT_EQ(groups.Count(), 2);
    // The damaged block is counted apart from the two groups that were read.
    EXPECT_EQ(groups.unreadBlocks(), 1);
    // Removing equipe rewrites the file with duo alone. Because that rewrite drops the unread
    // lines, the former file is first copied to the first free backup name: _Old is taken, so
    // _Old1.
    groups.Remove(app.users, 1);

    EXPECT_EQ(read("Groupes.txt"), duo);
    EXPECT_EQ(read("Groupes.txt_Old"), "plus ancien");
    EXPECT_EQ(read("Groupes.txt_Old1"), original);
    EXPECT_EQ(texts(),
              QStringList{
                  QStringLiteral("Fichier des groupes|Le fichier des groupes contient des lignes "
                                 "illisibles, qui ne seront pas réécrites.\r\nLe fichier tel qu'il "
                                 "était est conservé sous le nom :\r\n") +
                  users(QStringLiteral("Groupes.txt_Old1"))});

    // The next rewrites have nothing left out: no copy, no message.
    dialogs.clear();
    // A second write from the same object, and one from a fresh read of the rewritten file, make
    // no _Old2 and show no box.
    groups.WriteGroups(app.users);
    Groupes again = readGroups();
    again.WriteGroups(app.users);
    EXPECT_FALSE(exists(QStringLiteral("Groupes.txt_Old2")));
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(GroupesTest, ReadFailuresAreReportedAtEveryRead)
{
    // A missing file: no group, no message.
    EXPECT_EQ(readGroups().Count(), 0);
    EXPECT_TRUE(dialogs.messages().isEmpty());

    const QString unreachable =
        QStringLiteral("Lecture du fichier des groupes|Erreur lors de la lecture du fichier des "
                       "groupes\r\nl'accès au dossier des utilisateurs est introuvable ou "
                       "incomplet");
    // A folder named Groupes.txt cannot be read as a file; each of the two reads shows its own
    // warning, not just the first.
    QDir().mkdir(users(QStringLiteral("Groupes.txt")));
    readGroups();
    readGroups();
    EXPECT_EQ(texts(), QStringList({unreachable, unreachable}));
    EXPECT_EQ(dialogs.messages().at(0).icon, DialogIcon::Warning);

    dialogs.clear();
    // A users folder that does not exist is reported with the same box and gives no group.
    app.settings.UsersFolder = folder.file("absent");
    EXPECT_EQ(readGroups().Count(), 0);
    EXPECT_EQ(texts(), QStringList{unreachable});
}

TEST_F(GroupesTest, AGroupMergesTheHistoriesNotesAndReportsOfItsMembers)
{
    Groupes groups;
    // Add registers the group like a user and writes its block to Groupes.txt.
    ASSERT_TRUE(groups.Add(app.users, QStringLiteral("equipe"), kMembers, QString()));
    EXPECT_TRUE(dialogs.messages().isEmpty()) << texts().join(u'\n').toStdString();

    // Registered like a user, with the trace file's two header lines and nothing else.
    EXPECT_EQ(read("Users.txt"), crlf("anne\npaul\nzoe\nequipe\n"));
    // The trace file holds only the two header lines, and no _Histo_M or _Histo_S file is made for
    // the group.
    EXPECT_EQ(read("equipe/equipe.csv"), crlf("version 4.3\nequipe\n"));
    EXPECT_FALSE(exists("equipe/equipe_Histo_M.txt"));
    EXPECT_FALSE(exists("equipe/equipe_Histo_S.txt"));
    EXPECT_EQ(read("Groupes.txt"), kEquipeBlock);
    ASSERT_EQ(groups.Count(), 1);
    EXPECT_EQ(groups.Item(1).members, (QStringList{"anne", "paul", "zoe"}));

    // Histories of 3 and 4 lines give 7, numbered again; every local copy points into the
    // member's html folder, an empty one included.
    EXPECT_EQ(read("equipe/equipe_Histo.csv"),
              ansi(QStringLiteral(
                  "version 4.3\nequipe\n"
                  "\"1\",\"O\",\"OSess\",\"05/03/2026\",\"09:07:03\"\n"
                  "\"2\",\"M\",\"Google\",\"Simple\",\"volcans\",\"\","
                  "\"https://www.google.fr/search?q=volcans\",\"05/03/2026\",\"09:07:10\","
                  "\"..\\..\\anne\\html\\260305_090710.htm\",\"1\",\"\"\n"
                  "\"3\",\"S\",\"fr.wikipedia.org\",\"/wiki/Puy\",\"vers cadre : - \","
                  "\"https://fr.wikipedia.org/wiki/Puy\",\"05/03/2026\",\"09:07:25\","
                  "\"..\\..\\anne\\html\\page1.htm\"\n"
                  "\"4\",\"O\",\"OSess\",\"06/03/2026\",\"10:00:00\"\n"
                  "\"5\",\"S\",\"www.rivieres.fr\",\"/loire.htm\",\"vers cadre : - \","
                  "\"http://www.rivieres.fr/loire.htm\",\"06/03/2026\",\"10:00:05\","
                  "\"..\\..\\paul\\html\\page1.htm\"\n"
                  "\"6\",\"S\",\"www.rivieres.fr\",\"/allier.htm\",\"vers cadre : - \","
                  "\"http://www.rivieres.fr/allier.htm\",\"06/03/2026\",\"10:01:00\","
                  "\"..\\..\\paul\\html\\\"\n"
                  "\"7\",\"M\",\"Google\",\"Simple\",\"rivières\",\"\","
                  "\"https://www.google.fr/search?q=rivi%C3%A8res\",\"06/03/2026\",\"10:02:00\","
                  "\"..\\..\\paul\\html\\260306_100200.htm\",\"1\",\"eau\"\n")));

    // Each member with notes is a document of his name; zoe has none.
    EXPECT_EQ(read("equipe/html/fragments.txt"),
              ansi(QStringLiteral("<Document>\nanne\n<Document>\nVolcans\n"
                                  "<Fragment>\nLe puy\n00000001.frg\npage1.htm\n"
                                  "https://fr.wikipedia.org/wiki/Puy\n</Fragment>\n"
                                  "<Fragment>\nMa note\n00000002.frg\nabout:blank\n\n</Fragment>\n"
                                  "</Document>\n</Document>\n"
                                  "<Document>\npaul\n<Document>\nRivières\n<Document>\nLoire\n"
                                  "<Fragment>\nLa Loire\n00000003.frg\n1.page1.htm\n"
                                  "http://www.rivieres.fr/loire.htm\n</Fragment>\n"
                                  "</Document>\n</Document>\n</Document>\n")));

    // Fragments renumbered with their companions; paul's page1.htm, taken already, becomes
    // 1.page1.htm with 1.page1.img, and both it and his fragment point there.
    EXPECT_EQ(read("equipe/html/00000001.frg"), read("anne/html/00000001.frg"));
    // Companion files go along with their fragment: .frg.cmt for the first, .frg.org for the
    // third.
    EXPECT_EQ(read("equipe/html/00000001.frg.cmt"), QByteArray("Un volcan."));
    EXPECT_EQ(read("equipe/html/00000002.frg"), read("anne/html/00000002.frg"));
    // paul's page1.htm clashes with anne's, so it becomes 1.page1.htm with its images in
    // 1.page1.img, and every reference to the image folder in his page and fragment is rewritten.
    EXPECT_EQ(read("equipe/html/00000003.frg"),
              crlf("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; "
                   "charset=ISO-8859-1\">\n<p>La Loire <img src=\"1.page1.img/b.gif\"> "
                   "<img src=\"1.page1.img/c.gif\"></p>"));
    EXPECT_EQ(read("equipe/html/00000003.frg.org"), read("paul/html/00000003.frg.org"));
    // A companion the member lacks is not made.
    EXPECT_FALSE(exists("equipe/html/00000002.frg.cmt"));
    EXPECT_EQ(read("equipe/html/page1.htm"), read("anne/html/page1.htm"));
    EXPECT_EQ(read("equipe/html/page1.img/a.gif"), QByteArray("GIF89a-anne"));
    EXPECT_EQ(read("equipe/html/1.page1.htm"),
              QByteArray("<html><body>Loire <img src=\"1.page1.img/b.gif\"></body></html>"));
    EXPECT_EQ(read("equipe/html/1.page1.img/b.gif"), QByteArray("GIF89a-paul"));
    EXPECT_FALSE(exists("equipe/html/page1.img/b.gif"));

    // Two reports named bilan.
    EXPECT_EQ(read("equipe/rapports/bilan/rapport.htm"), read("anne/rapports/bilan/rapport.htm"));
    EXPECT_EQ(read("equipe/rapports/bilan/rapport.txt"), read("anne/rapports/bilan/rapport.txt"));
    // A second report named bilan takes the first free name with a number in brackets.
    EXPECT_EQ(read("equipe/rapports/bilan(1)/rapport.htm"),
              read("paul/rapports/bilan/rapport.htm"));
    EXPECT_EQ(QDir(users("equipe/rapports")).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              (QStringList{"bilan", "bilan(1)"}));

    // The members are not touched.
    EXPECT_EQ(read("paul/html/page1.htm"),
              QByteArray("<html><body>Loire <img src=\"page1.img/b.gif\"></body></html>"));

    // A group of groups merges the merged files again.
    ASSERT_TRUE(groups.Add(app.users, QStringLiteral("tous"), QStringLiteral("equipe\r\npaul\r\n"),
                           QStringLiteral("classe")));
    // Merging a group merges files that are already merged: paths gain one more ..\..\equipe\html
    // prefix.
    const QByteArray tous = read("tous/tous_Histo.csv");
    EXPECT_TRUE(tous.contains("\"..\\..\\equipe\\html\\..\\..\\anne\\html\\page1.htm\"\r\n"));
    EXPECT_TRUE(tous.startsWith(crlf("version 4.3\ntous\n\"1\",\"O\"")));
    // equipe's 7 lines plus paul's 4 give 11; the last is paul's search line.
    EXPECT_TRUE(tous.contains("\r\n\"11\",\"M\","));
    // paul's bilan meets bilan and bilan(1) already copied from equipe, so it becomes bilan(2).
    EXPECT_EQ(QDir(users("tous/rapports")).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              (QStringList{"bilan", "bilan(1)", "bilan(2)"}));
    // Both page1.htm and 1.page1.htm are taken by equipe's files, so paul's page takes the first
    // free number: 2.page1.htm, with 2.page1.img.
    EXPECT_EQ(read("tous/html/2.page1.htm"),
              read("paul/html/page1.htm").replace("page1.img", "2.page1.img"));
    EXPECT_EQ(read("Groupes.txt"),
              kEquipeBlock + crlf("<Groupe>\n<Nom>\ntous\n</Nom>\n<Liste>\nequipe\npaul\n</Liste>\n"
                                  "<Commentaire>\nclasse\n</Commentaire>\n</Groupe>\n"));
}

TEST_F(GroupesTest, APageTakenForManyFragmentsIsCopiedOncePerMember)
{
    // A second fragment of paul that points to the same page as his first.
    write(QStringLiteral("paul/html/00000004.frg"), "<p>Encore <img src=\"page1.img/b.gif\"></p>");
    write(QStringLiteral("paul/html/fragments.txt"),
          crlf("<Document>\nLoire\n<Fragment>\nLa Loire\n00000003.frg\npage1.htm\n"
               "http://www.rivieres.fr/loire.htm\n</Fragment>\n<Fragment>\nEncore\n00000004.frg\n"
               "page1.htm\nhttp://www.rivieres.fr/loire.htm\n</Fragment>\n</Document>\n"));
    Groupes groups;
    ASSERT_TRUE(groups.Add(app.users, QStringLiteral("equipe"), kMembers, QString()));

    const QByteArray notes = read("equipe/html/fragments.txt");
    // Both fragments point to the one renamed copy.
    EXPECT_TRUE(notes.contains(crlf("<Fragment>\nLa Loire\n00000003.frg\n1.page1.htm\n")));
    EXPECT_TRUE(notes.contains(crlf("<Fragment>\nEncore\n00000004.frg\n1.page1.htm\n")));
    // Only one copy is made: no 2.page1.htm appears for the second fragment.
    EXPECT_EQ(QDir(users("equipe/html")).entryList({"*page1*"}),
              (QStringList{"1.page1.htm", "1.page1.img", "page1.htm", "page1.img"}));
    EXPECT_EQ(read("equipe/html/00000004.frg"),
              QByteArray("<p>Encore <img src=\"1.page1.img/b.gif\"></p>"));
    EXPECT_EQ(read("equipe/html/1.page1.htm"),
              QByteArray("<html><body>Loire <img src=\"1.page1.img/b.gif\"></body></html>"));
}

TEST_F(GroupesTest, AFolderOfTheGroupsNameIsNeverReused)
{
    // A folder named after the group, though not registered, blocks the group.
    write(QStringLiteral("ancien/ancien_Histo.csv"), "données d'un élève retiré");
    Groupes groups;
    EXPECT_FALSE(groups.Add(app.users, QStringLiteral("ancien"), kMembers, QString()));
    EXPECT_EQ(texts(),
              QStringList{QStringLiteral("KEO-Keoscope|Cet utilisateur ne peut-être inscrit car\t\n"
                                         "il existe déjà un dossier de même nom !! \t\n\n"
                                         "Supprimez ce dossier ou renommez le ou\t\n"
                                         "inscrivez l'utilisateur sous un autre nom.")});
    // On refusal the folder, Users.txt and the groups are left as they were, and no Groupes.txt is
    // written.
    EXPECT_EQ(read("ancien/ancien_Histo.csv"), QByteArray("données d'un élève retiré"));
    EXPECT_EQ(read("Users.txt"), crlf("anne\npaul\nzoe\n"));
    EXPECT_FALSE(exists("Groupes.txt"));
    EXPECT_EQ(groups.Count(), 0);
}

TEST_F(GroupesTest, AMemberWithoutHistoryEndsTheHistoryMergeOnly)
{
    // paul's history is removed, so the merge stops when it reaches him.
    QFile::remove(users("paul/paul_Histo.csv"));
    Groupes groups;
    ASSERT_TRUE(groups.Add(app.users, QStringLiteral("equipe"), kMembers, QString()));
    EXPECT_EQ(texts(), QStringList{QStringLiteral(
                           "KEO-Keoscope|Problème rencontré lors de la création du groupe.\r\n"
                           "Cause probable : absence du fichier historique paul_Histo.csv")});
    // keo-admin's exit status and the panel's result follow from this box.
    EXPECT_TRUE(dialogs.messages().last().failure);
    const QStringList lines = QString::fromLatin1(read("equipe/equipe_Histo.csv")).split("\r\n");
    // Split on CR LF: two header lines, anne's 3 lines and the empty piece after the final line
    // end give 6.
    EXPECT_EQ(lines.size(), 6); // the header, anne's 3 lines, the final line end
    EXPECT_TRUE(lines.at(4).startsWith(QStringLiteral("\"3\",\"S\"")));
    // The notes are merged all the same.
    EXPECT_TRUE(exists("equipe/html/1.page1.htm"));
    EXPECT_EQ(read("Groupes.txt"), kEquipeBlock);
}

TEST_F(GroupesTest, AHistoryLineThatCannotBeReadEndsTheMergeWithTheLinesBefore)
{
    // A blank line and then a line that cannot be read follow paul's first entry.
    write(QStringLiteral("paul/paul_Histo.csv"),
          crlf("version 4.3\npaul\n\"1\",\"O\",\"OSess\",\"06/03/2026\",\"10:00:00\"\n\n"
               "\"2\",\"X\",\"?\"\n\"3\",\"O\",\"OSess\",\"06/03/2026\",\"11:00:00\"\n"));
    Groupes groups;
    ASSERT_TRUE(groups.Add(app.users, QStringLiteral("equipe"), kMembers, QString()));
    // One box is shown, and Add still returns true.
    ASSERT_EQ(dialogs.messages().size(), 1);
    // The lines before the break are kept: anne's 3 and paul's first, numbered 4.
    EXPECT_TRUE(read("equipe/equipe_Histo.csv")
                    .endsWith(crlf("\"4\",\"O\",\"OSess\",\"06/03/2026\",\"10:00:00\"\n")));
}

TEST_F(GroupesTest, OnlyFilesOfTheMembersHtmlFolderAreTaken)
{
    // Names that are no bare names of paul's html folder, and a missing fragment file, around
    // one good fragment; the document is left open at the end of the file.
    folder.write(QStringLiteral("secret.frg"), "secret");
    folder.write(QStringLiteral("secret.htm"), "secret");
    // Only the fragment named as a bare file of paul's html folder is kept. A missing file, a name
    // climbing out, an absolute path and a page path climbing out with backslashes are all left
    // out.
    write(
        QStringLiteral("paul/html/fragments.txt"),
        ansi(QStringLiteral("<Document>\nRivières\n"
                            "<Fragment>\nabsent\n00000009.frg\nabout:blank\n\n</Fragment>\n"
                            "<Fragment>\nremonte\n../../../secret.frg\nabout:blank\n\n</Fragment>\n"
                            "<Fragment>\nabsolu\n")) +
            folder.file("secret.frg").toUtf8() +
            crlf("\nabout:blank\n\n</Fragment>\n"
                 "<Fragment>\npage ailleurs\n00000003.frg\n..\\..\\..\\secret.htm\nu\n"
                 "</Fragment>\n"
                 "<Fragment>\nLa Loire\n00000003.frg\nABOUT:BLANK\nhttp://loire\n</Fragment>\n"
                 "</Document>\n</Document>\n<Document>\nSuite\n"));
    Groupes groups;
    ASSERT_TRUE(groups.Add(app.users, QStringLiteral("equipe"), kMembers, QString()));
    // The left-out fragments are reported once, for paul, as a warning.
    EXPECT_EQ(texts(), QStringList{QStringLiteral(
                           "Création d'un groupe|Le dossier de notes n'a pas bien été recréé\r\n"
                           "pour paul")});
    EXPECT_EQ(dialogs.messages().at(0).icon, DialogIcon::Warning);
    const QByteArray notes = read("equipe/html/fragments.txt");
    // The stray </Document> is ignored, and the document left open at the end of the file is
    // closed before paul's top document. The kept fragment keeps ABOUT:BLANK as it was written.
    EXPECT_TRUE(notes.endsWith(ansi(QStringLiteral(
        "<Document>\npaul\n<Document>\nRivières\n"
        "<Fragment>\nLa Loire\n00000003.frg\nABOUT:BLANK\nhttp://loire\n</Fragment>\n"
        "</Document>\n<Document>\nSuite\n</Document>\n</Document>\n"))))
        << notes.toStdString();
    EXPECT_EQ(read("equipe/html/00000003.frg"), read("paul/html/00000003.frg"));
    // The left-out fragments give no further numbered file.
    EXPECT_FALSE(exists("equipe/html/00000004.frg"));
    // No file copied into the group holds the bytes from outside the users folder.
    for (const QString& name : QDir(users("equipe/html")).entryList(QDir::Files))
        EXPECT_NE(read("equipe/html/" + name), QByteArray("secret")) << name.toStdString();
}

TEST_F(GroupesTest, AnImageFolderNameIsReplacedInAUtf16Fragment)
{
    // A UTF-16 little-endian fragment: the two-byte mark that opens it, then each ASCII character
    // followed by a zero byte.
    QByteArray utf16("\xFF\xFE", 2);
    for (const char c : QByteArray("<img src=\"page1.img/b.gif\">")) {
        utf16 += c;
        utf16 += '\0';
    }
    write(QStringLiteral("paul/html/00000003.frg"), utf16);
    Groupes groups;
    ASSERT_TRUE(groups.Add(app.users, QStringLiteral("equipe"), kMembers, QString()));
    QByteArray expected("\xFF\xFE", 2);
    for (const char c : QByteArray("<img src=\"1.page1.img/b.gif\">")) {
        expected += c;
        expected += '\0';
    }
    // The rename of the image folder works on the UTF-16 bytes and keeps that encoding.
    EXPECT_EQ(read("equipe/html/00000003.frg"), expected);
}

TEST_F(GroupesTest, RemovingAGroupDeletesItsFolderOnlyInsideTheUsersFolder)
{
    Groupes groups;
    ASSERT_TRUE(groups.Add(app.users, QStringLiteral("equipe"), kMembers, QString()));
    ASSERT_TRUE(
        groups.Add(app.users, QStringLiteral("duo"), QStringLiteral("anne\r\nzoe\r\n"), QString()));
    // A read-only folder inside the group folder goes too.
    QFile::setPermissions(users("equipe/rapports/bilan"),
                          QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    groups.Remove(app.users, 1);
    EXPECT_FALSE(exists("equipe"));
    EXPECT_TRUE(exists("duo"));
    EXPECT_EQ(groups.Count(), 1);
    EXPECT_EQ(read("Groupes.txt"),
              crlf("<Groupe>\n<Nom>\nduo\n</Nom>\n<Liste>\nanne\nzoe\n</Liste>\n"
                   "<Commentaire>\n\n</Commentaire>\n</Groupe>\n"));
    // Removing a group leaves the members' own files in place.
    EXPECT_TRUE(exists("anne/html/page1.img/a.gif"));
    EXPECT_TRUE(exists("paul/rapports/bilan/rapport.htm"));

    // Blocks edited by hand: a name that climbs out, and a group folder that is a link to a
    // folder outside.
    folder.write(QStringLiteral("dehors/garder.txt"), "garder");
    QFile::link(folder.file("dehors"), users("lien"));
    write(QStringLiteral("Groupes.txt"),
          crlf("<Groupe>\n<Nom>\n../dehors\n</Nom>\n<Liste>\n</Liste>\n<Commentaire>\n"
               "</Commentaire>\n</Groupe>\n<Groupe>\n<Nom>\nlien\n</Nom>\n<Liste>\n</Liste>\n"
               "<Commentaire>\n</Commentaire>\n</Groupe>\n"));
    Groupes edited = readGroups();
    ASSERT_EQ(edited.Count(), 2);
    // The name ../dehors leads outside the users folder, so its folder is kept and a box says so;
    // the block is still taken out, which moves lien to position 1.
    edited.Remove(app.users, 1);
    EXPECT_EQ(texts(), QStringList{QStringLiteral(
                           "Suppression d'un groupe|Le dossier du groupe ../dehors n'est pas dans "
                           "le dossier des utilisateurs :\r\nil n'est pas supprimé.")});
    // A group folder that is a link is removed as a link, leaving the folder it points to and its
    // file untouched.
    edited.Remove(app.users, 1);
    EXPECT_FALSE(QFileInfo(users("lien")).isSymLink());
    EXPECT_EQ(folder.read("dehors/garder.txt"), QByteArray("garder"));
    EXPECT_EQ(read("Groupes.txt"), QByteArray());
    edited.Remove(app.users, 1); // nothing left at that position
}

TEST_F(GroupesTest, TheSelectionNeedsTwoMembersWhoseFilesPassTheCheck)
{
    // Last box of every refusal that follows a failed file check.
    const QString refused =
        QStringLiteral("KEO-Keoscope|La création de ce groupe est donc refusée.");
    // A trace header with another version, which the check refuses.
    write(QStringLiteral("paul/paul.csv"), crlf("version 4.1\npaul\n"));
    const struct
    {
        const char* what;
        QString selection;
        bool accepted;
        QStringList boxes;
    } cases[] = {
        {"nothing",
         QString(),
         false,
         {QStringLiteral("KEO-Keoscope|Création impossible car vous n'avez pas sélectionné\r\n"
                         "les utilisateurs qui font partie de ce groupe. ")}},
        {"one",
         QStringLiteral("anne\r\n"),
         false,
         {QStringLiteral("KEO-Keoscope|Un groupe doit contenir au moins 2 inscrits.\r\n"
                         "Création refusée.")}},
        {"a trace file of another version",
         QStringLiteral("anne\r\npaul\r\n"),
         false,
         {QStringLiteral("KEO-Keoscope|Le fichier des TRACES ") + users("paul/paul.csv") +
              QStringLiteral("\r\nn'est pas compatible avec cette version."),
          refused}},
        {"one, whose files are absent",
         QStringLiteral("personne\r\n"),
         false,
         {QStringLiteral("KEO-Keoscope|Le chemin d'accès au fichier TRACES ") +
              users("personne/personne.csv") +
              QStringLiteral("\r\nn'existe pas. L'utilisateur est inscrit mais son dossier est "
                             "inexistant. \r\nSupprimez cet utilisateur et réinscrivez le."),
          QStringLiteral("KEO-Keoscope|Le chemin d'accès au fichier HISTORIQUES ") +
              users("personne/personne_Histo.csv") +
              QStringLiteral("\r\nn'existe pas. L'utilisateur est inscrit mais son dossier est "
                             "inexistant. \r\nSupprimez cet utilisateur et réinscrivez le."),
          refused}},
        {"two", QStringLiteral("anne\r\nzoe\r\n"), true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.clear();
        EXPECT_EQ(OkUsersSelect(app.users, c.selection), c.accepted);
        EXPECT_EQ(texts(), c.boxes);
        // Checking a selection never sets a current user.
        EXPECT_FALSE(app.session.CurrentUser);
    }
}

TEST_F(GroupesTest, AGroupNameMustDifferFromEveryRegisteredName)
{
    Groupes groups;
    const QString all = QStringLiteral("anne\r\npaul\r\nzoe\r\n");
    // The name is compared with registered names without regard to case, so Anne matches anne.
    EXPECT_EQ(RegisterGroup(app.users, groups, QStringLiteral("Anne"), all, kMembers, QString()),
              GroupRegistration::NameRefused);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("KEO-Keoscope|Création impossible : nom de "
                                                  "groupe identique à celui d'un utilisateur")});
    // A refused name leaves Groupes.txt unwritten.
    EXPECT_FALSE(exists("Groupes.txt"));

    dialogs.clear();
    // A name with a slash is refused, with one box.
    EXPECT_EQ(RegisterGroup(app.users, groups, QStringLiteral("a/b"), all, kMembers, QString()),
              GroupRegistration::NameRefused);
    EXPECT_EQ(dialogs.messages().size(), 1);

    dialogs.clear();
    // One member is too few, whatever the name.
    EXPECT_EQ(RegisterGroup(app.users, groups, QStringLiteral("joanne"), all,
                            QStringLiteral("anne\r\n"), QString()),
              GroupRegistration::SelectionRefusee);

    // An accepted name is stored lower-cased with its space turned into an underscore, and the
    // group's notes file is created.
    EXPECT_EQ(RegisterGroup(app.users, groups, QStringLiteral("Jo Anne"), all, kMembers,
                            QStringLiteral("trio")),
              GroupRegistration::Inscrit);
    EXPECT_EQ(groups.Item(1).GroupName, QStringLiteral("jo_anne"));
    EXPECT_TRUE(exists("jo_anne/html/fragments.txt"));
}

TEST_F(GroupesTest, DeletingAGroupAsksThenRemovesItsFolderBlockAndRegistryLine)
{
    Groupes groups;
    ASSERT_TRUE(groups.Add(app.users, QStringLiteral("equipe"), kMembers, QString()));
    const QString question = QStringLiteral(
        "Suppression d'un groupe|Toutes les données du groupe equipe\r\n vont être supprimées."
        "\r\n\r\nVous confirmez cette suppression ?");

    // Answering No leaves the folder, the block and the group.
    dialogs.queueAnswer(DialogAnswer::No);
    EXPECT_FALSE(DeleteGroup(app.users, groups, 1));
    EXPECT_EQ(texts(), QStringList{question});
    EXPECT_EQ(dialogs.messages().at(0).buttons, DialogButtons::YesNo);
    EXPECT_TRUE(exists("equipe/equipe_Histo.csv"));
    EXPECT_EQ(groups.Count(), 1);

    dialogs.clear();
    // Answering Yes removes the group's folder, its block and its line in Users.txt.
    dialogs.queueAnswer(DialogAnswer::Yes);
    EXPECT_TRUE(DeleteGroup(app.users, groups, 1));
    EXPECT_EQ(texts(), QStringList{question});
    EXPECT_FALSE(exists("equipe"));
    EXPECT_EQ(groups.Count(), 0);
    EXPECT_EQ(read("Groupes.txt"), QByteArray());
    EXPECT_EQ(read("Users.txt"), crlf("anne\npaul\nzoe\n"));
    // The size of anne's notes file is unchanged from the test data, since deletion leaves the
    // members alone.
    EXPECT_EQ(read("anne/html/fragments.txt").size(),
              QFileInfo(QStringLiteral(KEO_TEST_DATA_DIR "/groups/users/anne/html/fragments.txt"))
                  .size());

    // No group selected: the question, then nothing.
    dialogs.clear();
    // At position 0 the question is still asked, but nothing is deleted and false is returned.
    dialogs.queueAnswer(DialogAnswer::Yes);
    EXPECT_FALSE(DeleteGroup(app.users, groups, 0));
    EXPECT_EQ(dialogs.messages().size(), 1);
}

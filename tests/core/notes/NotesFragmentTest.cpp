/*
 * Checks two fragment-file helpers: one splits a file address into protocol, folder, name and
 * extension, and the other picks the next numbered fragment file in an html folder. Both tests
 * walk a table of cases under SCOPED_TRACE, so a failure names its input. Each numbering case gets
 * its own temporary program folder, so no case sees the files of another.
 */
#include "NotesFixture.h"
#include "core/notes/Fragment.h"
#include "core/notes/FragmentsFile.h"

using namespace keo;
using namespace keo::test;

namespace {

TEST(NotesFragment, CrackFileUrl)
{
    struct Case
    {
        QString input;
        bool split;
        QString proto, path, name, ext;
    };
    // The first case shows that a failed split leaves every output as it was. The rest show that
    // the folder ends at the last separator and the extension starts at the last dot of the name.
    // So a name like 260310_142233.1 keeps its .1, and a dot in a folder name never starts an
    // extension.
    const Case cases[] = {
        {"about:blank", false, "p", "d", "n", "e"},
        {"00000012.frg", true, "", "", "00000012", ".frg"},
        {"/home/anne/html/00000012.frg", true, "", "/home/anne/html/", "00000012", ".frg"},
        {"C:\\KEO\\anne\\html\\260310_142233.htm", true, "", "C:\\KEO\\anne\\html\\",
         "260310_142233", ".htm"},
        {"file:///home/anne/html/260310_142233.1.htm", true, "file://", "/home/anne/html/",
         "260310_142233.1", ".htm"},
        {"http://exemple.fr/a.b/page", true, "http://", "exemple.fr/a.b/", "page", ""},
        {"/dossier.img/nom", true, "", "/dossier.img/", "nom", ""},
        {"", true, "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input.toStdString());
        // These sentinel values are reset for each case, so they show whether CrackFileUrl wrote
        // its outputs at all.
        QString proto = "p", path = "d", name = "n", ext = "e";
        EXPECT_EQ(Fragment::CrackFileUrl(c.input, proto, path, name, ext), c.split);
        EXPECT_EQ(QStringList({proto, path, name, ext}),
                  QStringList({c.proto, c.path, c.name, c.ext}));
    }
}

TEST(NotesFragment, NumberingFollowsTheLargestFragmentFile)
{
    struct Case
    {
        const char* name;
        QStringList files;
        QStringList folders;
        QString expected;
        int id;
    };
    // The next number is one more than the largest leading-digit prefix among .frg files,
    // zero-padded to eight digits. Only the first nine digits of a long name are read: 123456789
    // gives 123456790. The number 99999999 simply grows past eight digits.
    const Case cases[] = {
        {"first fragment of a user", {}, {}, "00000001.frg", 1},
        {"after 00000003 and 00000010", {"00000003.frg", "00000010.frg"}, {}, "00000011.frg", 11},
        {"gaps are not reused", {"00000001.frg", "00000007.frg"}, {}, "00000008.frg", 8},
        {"names without digits count as 0, companions do not count",
         {"abc.frg", "00000004.frg.cmt", "00000009.htm", "00000002.frg.org"},
         {},
         "00000001.frg",
         1},
        {"leading digits only", {"12abc.frg"}, {}, "00000013.frg", 13},
        {"backup folders are not fragments",
         {"00000002.frg"},
         {"260310_142233.frg"},
         "00000003.frg",
         3},
        {"beyond eight digits", {"99999999.frg"}, {}, "100000000.frg", 100000000},
        {"very long names", {"12345678901234567890.frg"}, {}, "123456790.frg", 123456790},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempProgramFolder folder;
        for (const QString& f : c.files)
            folder.write(QStringLiteral("html/") + f, "x");
        for (const QString& d : c.folders)
            QDir().mkpath(folder.file(QStringLiteral("html/") + d));
        // The html folder is made even when a case has no files, so the first-fragment case runs
        // against an existing empty folder.
        QDir().mkpath(folder.file("html"));
        const NewFragmentFile file = GetFragmentFileName(folder.file("html"));
        EXPECT_EQ(file.FragmentName, folder.file(QStringLiteral("html/") + c.expected));
        EXPECT_EQ(file.FragID, c.id);
    }
}

} // namespace

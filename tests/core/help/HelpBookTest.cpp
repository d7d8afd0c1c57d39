/*
 * Tests the help reader. HelpBook reads a HelpArchive, taking from its #SYSTEM table the contents
 * and index files, home page and title, and from #IVB with #STRINGS the map from topic numbers to
 * pages. It parses the contents and index sitemaps into SiteMapEntry lists holding depth, name and
 * pages, and finds the index line matching what the user types. MemoryArchive keeps the archive's
 * files in a QMap keyed by path and builds those binary tables in memory. SetUp gives each
 * HelpBook test the same pages, contents and index, and the other tests cover help addresses, page
 * text and HelpSearch ranking.
 */
#include "core/help/HelpBook.h"

#include "core/help/HelpAddress.h"
#include "core/help/HelpArchive.h"
#include "core/help/HelpSearch.h"
#include "core/help/HelpText.h"
#include "core/help/SiteMap.h"

#include <QMap>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace keo;

namespace {

// A help file in memory, with the compiler's tables built as chmcmd writes them.
class MemoryArchive final : public HelpArchive
{
public:
    std::optional<QByteArray> read(const QString& path) const override
    {
        const auto found = files.constFind(path);
        if (found == files.cend())
            return std::nullopt;
        return *found;
    }
    QStringList paths() const override { return files.keys(); }

    // The table starts with a 32-bit little-endian word set to 3, then for each record a 16-bit
    // code, a 16-bit length that counts the trailing NUL, the text and the NUL; {3, "Aide de KEO"}
    // gives a length of 12.
    void addSystem(const QList<QPair<quint16, QByteArray>>& records)
    {
        QByteArray data(4, '\0');
        qToLittleEndian<quint32>(3, data.data());
        for (const auto& [code, text] : records) {
            QByteArray record(4, '\0');
            qToLittleEndian<quint16>(code, record.data());
            qToLittleEndian<quint16>(quint16(text.size() + 1), record.data() + 2);
            data += record + text + '\0';
        }
        files.insert("/#SYSTEM", data);
    }

    // chmcmd stores the path each page had on the compiling machine.
    void addTopics(const QList<QPair<quint32, QByteArray>>& topics)
    {
        // The leading NUL puts the first name at offset 1, so offset 0 always points at an empty
        // string.
        QByteArray strings(1, '\0');
        QByteArray map(4, '\0');
        for (const auto& [topic, name] : topics) {
            QByteArray pair(8, '\0');
            qToLittleEndian<quint32>(topic, pair.data());
            // The offset is taken before the name is appended, so each pair points at its own
            // name's first byte.
            qToLittleEndian<quint32>(quint32(strings.size()), pair.data() + 4);
            map += pair;
            strings += name + '\0';
        }
        // The first word gives the byte size of the pairs that follow, 8 per topic, so four topics
        // give 32.
        qToLittleEndian<quint32>(quint32(map.size() - 4), map.data());
        files.insert("/#IVB", map);
        files.insert("/#STRINGS", strings);
    }

    QMap<QString, QByteArray> files;
};

// Builds one sitemap item with Name and Local params, the form both the contents and the index
// files use.
QByteArray entry(const char* name, const char* local)
{
    return QByteArray("<LI> <OBJECT type=\"text/sitemap\">\n<param name=\"Name\" value=\"") + name +
           "\">\n<param name=\"Local\" value=\"" + local + "\">\n</OBJECT>\n";
}

class HelpBookTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        archive.files.insert("/index.htm", "<title>Bienvenue</title>");
        archive.files.insert("/Utilisation/demarrer.htm", "<title>Démarrer</title>");
        archive.files.insert("/Utilisation/Navigation/navigation.htm", "<title>Nav</title>");
        archive.files.insert("/Enseignant/administration.htm", "<title>Admin</title>");
        archive.files.insert("/images/barre.svg", "<svg/>");
        archive.files.insert("/$FIftiMain", "x");
        // The nested UL sets the depth. This list carries an entity in a name, backslashes in a
        // path, an entry with an empty Local and a Local ending in a #onglets fragment.
        archive.files.insert("/KEO.hhc",
                             "<UL>" + entry("Bienvenue", "index.htm") + "<UL>" +
                                 entry("D&eacute;marrer", "Utilisation/demarrer.htm") +
                                 entry("Naviguer", "Utilisation\\Navigation\\navigation.htm") +
                                 "</UL>" + entry("Pour l'enseignant", "") + "<UL>" +
                                 entry("Administration", "Enseignant/administration.htm#onglets") +
                                 "</UL></UL>");
        // One OBJECT here holds three Name params and two Local params, followed by a nested UL;
        // later tests show the first Name naming the line, each Local adding a page and the nested
        // item becoming a depth-1 line under it.
        archive.files.insert(
            "/KEO.hhk", "<UL>" + entry("naviguer", "Utilisation/Navigation/navigation.htm") +
                            "<LI> <OBJECT type=\"text/sitemap\"><param name=\"Name\" "
                            "value=\"\xC3\x89l\xC3\xA8ve\">"
                            "<param name=\"Name\" value=\"D\xC3\xA9marrer\"><param name=\"Local\" "
                            "value=\"Utilisation/demarrer.htm\">"
                            "<param name=\"Name\" value=\"Admin\"><param name=\"Local\" "
                            "value=\"Enseignant/administration.htm\"></OBJECT>"
                            "<UL>" +
                            entry("nom", "Utilisation/demarrer.htm") + "</UL>" +
                            entry("administration", "Enseignant/administration.htm") + "</UL>");
    }

    MemoryArchive archive;
};

} // namespace

TEST_F(HelpBookTest, TopicsLeadToThePagesWhateverFolderTheyWereCompiledIn)
{
    archive.addSystem({{0, "KEO.hhc"}, {1, "KEO.hhk"}, {2, "index.htm"}, {3, "Aide de KEO"}});
    // Stored paths from the compiling machine are matched by their tail against the archive's
    // pages, so ".../sources/Enseignant/administration.htm" leads to
    // "/Enseignant/administration.htm"; 13000 names no page in the archive and 15000 is not in the
    // table, so both give no page.
    archive.addTopics({{10000, "/home/prof/keo/build/help/sources/Enseignant/administration.htm"},
                       {11000, "/home/prof/keo/build/help/sources/Utilisation/demarrer.htm"},
                       {12000, "Utilisation/Navigation/navigation.htm"},
                       {13000, "/ailleurs/absente.htm"}});
    const HelpBook book(archive);

    EXPECT_EQ(book.topicPage(10000), QString("/Enseignant/administration.htm"));
    EXPECT_EQ(book.topicPage(11000), QString("/Utilisation/demarrer.htm"));
    EXPECT_EQ(book.topicPage(12000), QString("/Utilisation/Navigation/navigation.htm"));
    EXPECT_FALSE(book.topicPage(13000));
    EXPECT_FALSE(book.topicPage(15000));
    EXPECT_EQ(book.homePage(), "/index.htm");
    EXPECT_EQ(book.title(), "Aide de KEO");
    // Only the four .htm pages are listed, sorted by code point, so the capital N of Navigation
    // sorts before demarrer and /index.htm comes last; the image, the tables and the sitemaps are
    // left out.
    EXPECT_EQ(book.pages(), QStringList({"/Enseignant/administration.htm",
                                         "/Utilisation/Navigation/navigation.htm",
                                         "/Utilisation/demarrer.htm", "/index.htm"}));
}

TEST_F(HelpBookTest, TheContentsKeepTheirLevelsAndTheirPages)
{
    const HelpBook book(archive);
    QStringList lines;
    for (const SiteMapEntry& e : book.contents())
        lines << QString::number(e.depth) + ' ' + e.name + ' ' + e.pages.join(',');
    // Backslashes become slashes, entities are decoded and the fragment is dropped; an empty Local
    // keeps its line with no page.
    EXPECT_EQ(lines, QStringList({"0 Bienvenue /index.htm", "1 Démarrer /Utilisation/demarrer.htm",
                                  "1 Naviguer /Utilisation/Navigation/navigation.htm",
                                  "0 Pour l'enseignant ",
                                  "1 Administration /Enseignant/administration.htm"}));
}

TEST_F(HelpBookTest, WithoutItsTablesTheFirstPageOfTheContentsIsTheHome)
{
    // SetUp adds no #SYSTEM table here, so the home page falls back to the first page of the
    // contents and no topic is known.
    archive.files.insert("/KEO.hhc",
                         "<UL>" + entry("Démarrer", "Utilisation/demarrer.htm") + "</UL>");
    const HelpBook book(archive);
    EXPECT_EQ(book.homePage(), "/Utilisation/demarrer.htm");
    EXPECT_TRUE(book.topics().isEmpty());
}

TEST_F(HelpBookTest, TheIndexIsSortedAndFoundAsItIsTyped)
{
    const HelpBook book(archive);
    QStringList lines;
    for (const SiteMapEntry& e : book.index())
        lines << QString::number(e.depth) + ' ' + e.name + ' ' + e.pages.join(',');
    // Lines are sorted without regard to case or accents, and a nested item stays right after its
    // parent with depth 1.
    EXPECT_EQ(lines,
              QStringList({"0 administration /Enseignant/administration.htm",
                           "0 Élève /Utilisation/demarrer.htm,/Enseignant/administration.htm",
                           "1 nom /Utilisation/demarrer.htm",
                           "0 naviguer /Utilisation/Navigation/navigation.htm"}));
    const struct
    {
        const char* typed;
        int line;
    } cases[] = {{"a", 0}, {"ADM", 0},  {"e", 1},  {"élè", 1}, {"ELEVE", 1},
                 {"n", 3}, {"nom", -1}, {"z", -1}, {"", -1},   {"  nav", 3}};
    for (const auto& c : cases)
        EXPECT_EQ(book.indexLineFor(QString::fromUtf8(c.typed)), c.line) << c.typed;
}

TEST(HelpAddressTest, HelpAddressesAreReadAndWritten)
{
    const struct
    {
        const char* address;
        const char* file;
        const char* page;
        const char* fragment;
    } cases[] = {
        {"ms-its:/opt/keo/aide/KEO.chm::/Utilisation/Prise_de_notes/prise_de_notes.htm",
         "/opt/keo/aide/KEO.chm", "/Utilisation/Prise_de_notes/prise_de_notes.htm", ""},
        {"MS-ITS:/opt/keo\\aide\\KEO.chm::/a/../b.htm#haut", "/opt/keo/aide/KEO.chm", "/b.htm",
         "haut"},
        {"mk:@MSITStore:/opt/KEO.chm::index.htm", "/opt/KEO.chm", "/index.htm", ""},
        {"ms-its:/opt/KEO.chm", "/opt/KEO.chm", "", ""},
        {"ms-its:/opt/KEO.chm::/../../etc/passwd", "/opt/KEO.chm", "/etc/passwd", ""},
    };
    for (const auto& c : cases) {
        // Both schemes are taken in any case; backslashes in the file part become slashes, and the
        // page gains a leading slash, has ".." resolved and loses its fragment.
        const auto address = parseHelpAddress(QString::fromUtf8(c.address));
        ASSERT_TRUE(address) << c.address;
        EXPECT_EQ(address->file, c.file) << c.address;
        EXPECT_EQ(address->page, c.page) << c.address;
        EXPECT_EQ(address->fragment, c.fragment) << c.address;
    }
    // Refused: another scheme, no file after the scheme, an empty file before "::", and a plain
    // file URL.
    for (const char* refused : {"http://example.org/KEO.chm::/a.htm", "ms-its:", "ms-its:::/a.htm",
                                "file:///opt/KEO.chm"})
        EXPECT_FALSE(parseHelpAddress(QString::fromUtf8(refused))) << refused;

    // The address the views load comes back whole, spaces and accents included.
    const QUrl url = helpUrl("/opt/mes programmes/KEO.chm", "Utilisation/élève.htm", "fin");
    EXPECT_EQ(url.scheme(), "ms-its");
    // The QUrl form is decoded back, so the percent-encoded spaces and accents that helpUrl wrote
    // return as typed.
    const auto back = parseHelpAddress(url);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->file, "/opt/mes programmes/KEO.chm");
    EXPECT_EQ(back->page, "/Utilisation/élève.htm");
    EXPECT_EQ(back->fragment, "fin");
    // A relative link of a page stays inside the same help file.
    const auto linked = parseHelpAddress(url.resolved(QUrl("../Enseignant/groupes.htm")));
    ASSERT_TRUE(linked);
    EXPECT_EQ(linked->file, "/opt/mes programmes/KEO.chm");
    // "../" climbs from /Utilisation to the root before entering Enseignant, and the file part is
    // left untouched.
    EXPECT_EQ(linked->page, "/Enseignant/groupes.htm");
}

TEST(HelpTextTest, PagesAreReadAsTheReaderSeesThem)
{
    const QString html = QString::fromUtf8(
        "<html><head><title>L&apos;historique &amp; ses pages</title><style>p{color:red}</style>"
        "<script>var cache = 'secret';</script></head><body><!-- note cachée -->"
        "<p>Les <b>s&eacute;ances</b>&nbsp;de&#160;recherche &#x2192; fin</p></body></html>");
    // Named entities in the title are decoded, and style, script, comment and tag text is left out
    // of the page text.
    EXPECT_EQ(pageTitle(html), "L'historique & ses pages");
    const QString text = pageText(html).simplified();
    // Non-breaking spaces are spaces to the reader.
    EXPECT_EQ(text, QString::fromUtf8("Les séances de recherche → fin"));
    // Unknown names, &#0 and a lone surrogate stay as written, and decoding runs once, so
    // "&amp;lt;" gives "&lt;".
    EXPECT_EQ(decodeHtmlEntities("&bogus; &#0; &#xD800; &amp;lt;"), "&bogus; &#0; &#xD800; &lt;");
    EXPECT_EQ(foldedWord(QString::fromUtf8("ÉLÈVE")), "eleve");
    // Both byte forms of the word decode to the same text.
    EXPECT_EQ(decodeHelpText("caf\xE9"), QString::fromUtf8("café"));
    EXPECT_EQ(decodeHelpText("caf\xC3\xA9"), QString::fromUtf8("café"));
}

TEST(HelpSearchTest, AWordOfOnePageFindsThatPageAlone)
{
    // Words are folded, so case and accents never matter; a typed word matches by prefix; titles
    // are searched but script text is not.
    HelpSearch search;
    search.addPage("/a.htm", QString::fromUtf8("<title>Naviguer</title><p>La barre de navigation "
                                               "ouvre des fenêtres. Fenêtre, fenêtre.</p>"));
    search.addPage("/b.htm", QString::fromUtf8("<title>Historique</title><p>Les séances et les "
                                               "fenêtres.</p><script>barre</script>"));
    search.addPage("/c.htm", QString::fromUtf8("<title>Notes</title><p>Les extraits.</p>"));

    auto pagesOf = [&](const char* words) {
        QStringList pages;
        for (const auto& found : search.search(QString::fromUtf8(words)))
            pages << found.page;
        return pages;
    };
    EXPECT_EQ(pagesOf("barre"), QStringList("/a.htm"));
    EXPECT_EQ(pagesOf("SEANCES"), QStringList("/b.htm"));
    EXPECT_EQ(pagesOf("séan"), QStringList("/b.htm"));
    // The page where the word comes most often comes first.
    EXPECT_EQ(pagesOf("fenetre"), QStringList({"/a.htm", "/b.htm"}));
    // Every typed word must occur on the page: "les" alone would also find b, and "barre extraits"
    // finds nothing.
    EXPECT_EQ(pagesOf("les extraits"), QStringList("/c.htm"));
    EXPECT_EQ(pagesOf("barre extraits"), QStringList());
    EXPECT_EQ(pagesOf("  ,; "), QStringList());
    EXPECT_EQ(pagesOf("historique"), QStringList("/b.htm"));
    // value(0) returns an empty result rather than failing when nothing is found.
    EXPECT_EQ(search.search("notes").value(0).title, "Notes");
}

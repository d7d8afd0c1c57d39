/*
 * Tests the help file produced by the build and the addresses that reach it. When
 * KEO_BUILT_HELP_FILE is defined, three tests open that file through ChmArchive and HelpBook. They
 * check that each topic number maps to a page that exists and has a title, and that every contents
 * entry, index entry and page link resolves inside the archive with no absolute address. They also
 * check that truncated or damaged copies are refused or read without a crash. The last test is
 * always built: helpWindowUrl gives allowed files a keo-aide address whose host tells files apart,
 * and servedHelpAddress turns it back into file, page and fragment.
 */
#include "TempProgramFolder.h"
#include "core/help/HelpAddress.h"
#include "core/help/HelpBook.h"
#include "core/help/HelpText.h"
#include "platform/help/ChmArchive.h"
#include "platform/help/HelpScheme.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>
#include <gtest/gtest.h>

using namespace keo;
using keo::test::TempProgramFolder;

#ifdef KEO_BUILT_HELP_FILE

namespace {

const QString kBuiltHelpFile = QStringLiteral(KEO_BUILT_HELP_FILE);

// Returns the whole built file, or an empty array when it cannot be opened, which the size check
// in the damage test then rejects.
QByteArray builtBytes()
{
    QFile file(kBuiltHelpFile);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(BuiltHelpFileTest, EachWindowsTopicLeadsToItsPageAndTheNotesPageIsThere)
{
    const auto archive = ChmArchive::open(kBuiltHelpFile);
    // The test stops here if opening fails, since HelpBook and every read below go through the
    // archive.
    ASSERT_TRUE(archive) << kBuiltHelpFile.toStdString();
    const HelpBook book(*archive);

    // Topic numbers paired with the page HelpBook::topicPage must return for each.
    const struct
    {
        int topic;
        const char* page;
    } topics[] = {{10000, "/Enseignant/administration.htm"},
                  {10100, "/Enseignant/archives.htm"},
                  {10200, "/Enseignant/trace.htm"},
                  {11000, "/Utilisation/demarrer.htm"},
                  {12000, "/Utilisation/Navigation/navigation.htm"},
                  {12100, "/Utilisation/Navigation/fenetres_internet.htm"},
                  {12200, "/Utilisation/Navigation/telechargements.htm"},
                  {13000, "/Utilisation/Historique/historique.htm"},
                  {15000, "/Utilisation/Prise_de_notes/prise_de_notes.htm"},
                  {15300, "/Utilisation/Prise_de_notes/editeur.htm"},
                  {15400, "/Utilisation/Prise_de_notes/modeles.htm"},
                  {16000, "/index.htm"}};
    for (const auto& t : topics) {
        EXPECT_EQ(book.topicPage(t.topic), QString(t.page)) << t.topic;
        const auto page = archive->read(t.page);
        ASSERT_TRUE(page) << t.page;
        // Beyond the mapping, each page must be readable and its decoded text must yield a
        // non-empty title.
        EXPECT_FALSE(pageTitle(decodeHelpText(*page)).isEmpty()) << t.page;
    }
    // The address the note-taking window's help pane loads.
    const auto notes =
        parseHelpAddress(QStringLiteral("ms-its:") + kBuiltHelpFile +
                         QStringLiteral("::/Utilisation/Prise_de_notes/prise_de_notes.htm"));
    // The ms-its form, with the archive path and then the page after "::", must parse to a page
    // the archive holds.
    ASSERT_TRUE(notes);
    EXPECT_TRUE(archive->read(notes->page));
    EXPECT_EQ(book.homePage(), "/index.htm");
    EXPECT_EQ(book.title(), "Aide de KEO");
}

TEST(BuiltHelpFileTest, EveryPageItsListsAndLinksNameIsInTheFileAndNothingComesFromOutside)
{
    const auto archive = ChmArchive::open(kBuiltHelpFile);
    ASSERT_TRUE(archive);
    const HelpBook book(*archive);
    // Minimum sizes keep the checks below from passing on near-empty contents and index lists.
    ASSERT_GE(book.contents().size(), 10);
    ASSERT_GE(book.index().size(), 20);
    // An entry may list several pages; each one must be present in the archive.
    for (const QList<SiteMapEntry>* list : {&book.contents(), &book.index()}) {
        for (const SiteMapEntry& entry : *list) {
            for (const QString& page : entry.pages)
                EXPECT_TRUE(archive->read(page))
                    << entry.name.toStdString() << " " << page.toStdString();
        }
    }
    // Captures the double-quoted value of every href or src attribute, in any letter case.
    static const QRegularExpression reference(QStringLiteral("(?:href|src)\\s*=\\s*\"([^\"]*)\""),
                                              QRegularExpression::CaseInsensitiveOption);
    for (const QString& page : book.pages()) {
        const auto bytes = archive->read(page);
        ASSERT_TRUE(bytes) << page.toStdString();
        const QString html = decodeHelpText(*bytes);
        EXPECT_FALSE(pageTitle(html).isEmpty()) << page.toStdString();
        // Relative references are resolved against the page's own help address; the /KEO.chm name
        // only builds that base and is never opened.
        const QUrl base = helpUrl(QStringLiteral("/KEO.chm"), page);
        for (const QRegularExpressionMatch& match : reference.globalMatch(html)) {
            const QString target = match.captured(1);
            // Any scheme separator in a reference counts as reaching outside the file, whichever
            // scheme it names.
            EXPECT_FALSE(target.contains(QLatin1String("://")))
                << page.toStdString() << " -> " << target.toStdString();
            // A fragment-only reference stays on the same page, so there is nothing more to read.
            if (target.startsWith(u'#'))
                continue;
            // The resolved address is parsed back into a page name, which must then be found in
            // the archive.
            const auto address = parseHelpAddress(base.resolved(QUrl(target)));
            ASSERT_TRUE(address) << target.toStdString();
            EXPECT_TRUE(archive->read(address->page))
                << page.toStdString() << " -> " << target.toStdString();
        }
    }
}

TEST(BuiltHelpFileTest, FilesThatAreNotWholeHelpFilesAreRefusedWithoutACrash)
{
    const QByteArray whole = builtBytes();
    // The real file must be large enough for the truncation sizes below to span many steps.
    ASSERT_GT(whole.size(), 4096);
    TempProgramFolder folder;
    // Hand-made inputs: empty, plain text, and a four-byte marker followed by 200 0xFF bytes.
    QList<QByteArray> damaged = {QByteArray(), QByteArray("Bonjour, je ne suis pas une aide."),
                                 QByteArray("ITSF") + QByteArray(200, '\xFF')};
    // Prefixes of the real file grow about 1.5 times per step: 8, 29, 60, 107, 177 bytes and so
    // on, all shorter than the whole file.
    for (qsizetype size = 8; size < whole.size(); size = size * 3 / 2 + 17)
        damaged.append(whole.left(size));
    // Five whole copies, each with one byte set to 0x7F, at offsets 0x3D, 0x45, 0x4D, 0x55 and
    // 0x5D.
    for (qsizetype at = 0x38; at < 0x60; at += 8) {
        QByteArray wrongHeader = whole;
        wrongHeader[at + 5] = '\x7F';
        damaged.append(wrongHeader);
    }
    int refused = 0;
    for (const QByteArray& bytes : damaged) {
        folder.write(QStringLiteral("abime.chm"), bytes);
        const auto archive = ChmArchive::open(folder.file(QStringLiteral("abime.chm")));
        // A refusal is counted. An archive that does open must still let HelpBook build and every
        // listed page be read, whatever read returns.
        if (!archive) {
            ++refused;
            continue;
        }
        // What opens reads what it can, and no more.
        const HelpBook book(*archive);
        for (const QString& page : book.pages())
            archive->read(page);
    }
    // At least three refusals are required; any single truncated or edited copy may still open or
    // not.
    EXPECT_GE(refused, 3);
    // A path with no file behind it must also fail to open.
    EXPECT_FALSE(ChmArchive::open(folder.file(QStringLiteral("absent.chm"))));
}

#endif

TEST(HelpWindowAddressTest, TheWindowsAddressesLeadBackToTheirFileAndPage)
{
    TempProgramFolder folder;
    // Both files hold only four bytes; this test checks how paths become keo-aide addresses and
    // back, not what the files contain.
    folder.write(QStringLiteral("aide/Un.chm"), "ITSF");
    folder.write(QStringLiteral("aide/Deux.chm"), "ITSF");
    const QString un = folder.file(QStringLiteral("aide/Un.chm"));
    const QString deux = folder.file(QStringLiteral("aide/Deux.chm"));
    allowHelpFile(un);
    allowHelpFile(deux);
    // An unnormalized path to Un.chm is also allowed; the addresses below are still expected to
    // name its canonical path.
    allowHelpFile(folder.file(QStringLiteral("aide/../aide/Un.chm")));

    // The page is given without a leading slash and with a non-ASCII letter, and the fragment is
    // the third argument.
    const QUrl first = helpWindowUrl(un, QStringLiteral("Utilisation/élève.htm"), "haut");
    const QUrl second = helpWindowUrl(deux, QStringLiteral("/index.htm"));
    EXPECT_EQ(first.scheme(), "keo-aide");
    // The host tells which file an address serves, so two files must differ in it.
    EXPECT_NE(first.host(), second.host());
    const auto back = servedHelpAddress(first);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->file, QFileInfo(un).canonicalFilePath());
    EXPECT_EQ(back->page, "/Utilisation/élève.htm");
    EXPECT_EQ(back->fragment, "haut");
    // A link of the page stays in its file; another origin names no file.
    const auto linked = servedHelpAddress(first.resolved(QUrl("../Enseignant/groupes.htm")));
    ASSERT_TRUE(linked);
    EXPECT_EQ(linked->file, QFileInfo(un).canonicalFilePath());
    EXPECT_EQ(linked->page, "/Enseignant/groupes.htm");
    // A keo-aide host that no allowed file produced yields no address.
    EXPECT_FALSE(servedHelpAddress(QUrl("keo-aide://inconnu/index.htm")));
    // A file KEO never opened keeps its "ms-its:" address, which is not served.
    const QUrl other = helpWindowUrl(folder.file(QStringLiteral("autre.chm")), "/index.htm");
    // autre.chm was never passed to allowHelpFile, so helpWindowUrl falls back to the ms-its
    // scheme.
    EXPECT_EQ(other.scheme(), "ms-its");
    EXPECT_FALSE(helpFileAllowed(folder.file(QStringLiteral("autre.chm"))));
}

/*
 * Tests two helpers. DownloadName::safe turns a suggested name into one fit to write, and
 * DownloadName::free picks a name not yet used in a folder. safe drops leading dots, direction and
 * zero-width marks and lone surrogates. It turns controls, separators and reserved punctuation
 * into underscores and prefixes device names with "_". It squeezes runs of spaces, drops spaces
 * and dots before an extension or at the end, and falls back to a fixed name when nothing is left.
 * free puts " (n)" before the extension, counting files on disk and names in the taken set alike.
 */
#include "core/capture/DownloadName.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

using namespace keo;

namespace {

TEST(DownloadName, ASuggestedNameIsMadeSafeAndKeepsItsRealExtension)
{
    struct Cas
    {
        QString suggested, saved;
    };
    // A 300-character stem is cut to 196, so with ".pdf" the name ends at 200 characters.
    const QString longStem(300, u'x');
    // 150 two-byte characters are cut to 118, keeping the extension.
    const QString accents(150, QChar(0xE9));
    const std::vector<Cas> cases = {
        {QStringLiteral("rapport final.pdf"), QStringLiteral("rapport final.pdf")},
        {QStringLiteral("Rapport.PDF"), QStringLiteral("Rapport.PDF")},
        {QStringLiteral(".bashrc"), QStringLiteral("bashrc")},
        {QStringLiteral("..profile.sh"), QStringLiteral("profile.sh")},
        {QStringLiteral("CON"), QStringLiteral("_CON")},
        {QStringLiteral("con.txt"), QStringLiteral("_con.txt")},
        {QStringLiteral("LPT1 .doc"), QStringLiteral("_LPT1.doc")},
        {QStringLiteral("console.txt"), QStringLiteral("console.txt")},
        {QStringLiteral("ligne\r\ncoupée.txt"), QStringLiteral("ligne_coupée.txt")},
        {QStringLiteral("tab\tnul") + QChar(0) + QStringLiteral(".txt"),
         QStringLiteral("tab_nul_.txt")},
        // A right-to-left override makes "…exe" read as "…txt"; the marks go, the truth shows.
        {QStringLiteral("facture") + QChar(0x202E) + QStringLiteral("txt.exe"),
         QStringLiteral("facturetxt.exe")},
        {QChar(0x200F) + QStringLiteral("image") + QChar(0x2066) + QStringLiteral(".png") +
             QChar(0x2069),
         QStringLiteral("image.png")},
        {QStringLiteral("zero") + QChar(0x200B) + QStringLiteral("largeur.txt"),
         QStringLiteral("zerolargeur.txt")},
        {QStringLiteral("..\\..\\etc/passwd"), QStringLiteral("_.._etc_passwd")},
        {QStringLiteral("a:b?c*d\"e<f>g|h.txt"), QStringLiteral("a_b_c_d_e_f_g_h.txt")},
        {QStringLiteral("trop   d'espaces   .txt"), QStringLiteral("trop d'espaces.txt")},
        {QStringLiteral("lettre.txt                      .exe"), QStringLiteral("lettre.txt.exe")},
        {QStringLiteral("fin."), QStringLiteral("fin")},
        {QString(), QStringLiteral("telechargement")},
        {QStringLiteral("..."), QStringLiteral("telechargement")},
        {QStringLiteral(".pdf"), QStringLiteral("pdf")},
        {longStem + QStringLiteral(".pdf"), QString(196, u'x') + QStringLiteral(".pdf")},
        // Two bytes each: the name keeps within what file systems take.
        {accents + QStringLiteral(".txt"), QString(118, QChar(0xE9)) + QStringLiteral(".txt")},
        {QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b.txt"), QStringLiteral("ab.txt")},
        {QStringLiteral("smile") + QString::fromUcs4(U"\U0001F600") + QStringLiteral(".txt"),
         QStringLiteral("smile") + QString::fromUcs4(U"\U0001F600") + QStringLiteral(".txt")},
    };
    for (const Cas& c : cases)
        EXPECT_EQ(DownloadName::safe(c.suggested), c.saved) << qPrintable(c.suggested);
}

TEST(DownloadName, ATakenNameGetsANumberBeforeItsExtension)
{
    // The empty files only occupy names in the temporary folder.
    QTemporaryDir folder;
    for (const char* name : {"rapport.pdf", "rapport (1).pdf", "notes"}) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    struct Cas
    {
        QString name;
        QSet<QString> taken;
        QString saved;
    };
    // With rapport.pdf and "rapport (1).pdf" on disk, the next free number is 2. A name without an
    // extension gets its number at the end. For the 200-character name, the stem drops to 194 so
    // that " (1)" fits in the same length.
    const std::vector<Cas> cases = {
        {QStringLiteral("libre.pdf"), {}, QStringLiteral("libre.pdf")},
        {QStringLiteral("rapport.pdf"), {}, QStringLiteral("rapport (2).pdf")},
        {QStringLiteral("notes"), {}, QStringLiteral("notes (1)")},
        // A file still on its way holds its name.
        {QStringLiteral("libre.pdf"),
         {QStringLiteral("libre.pdf")},
         QStringLiteral("libre (1).pdf")},
        {QString(198, u'y') + QStringLiteral(".z"),
         {QString(198, u'y') + QStringLiteral(".z")},
         QString(194, u'y') + QStringLiteral(" (1).z")},
    };
    for (const Cas& c : cases)
        EXPECT_EQ(DownloadName::free(folder.path(), c.name, c.taken), c.saved)
            << qPrintable(c.name);
}

} // namespace

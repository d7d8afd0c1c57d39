/*
 * Tests how note-taking templates are laid out and chosen. On a first start, ModeleDefault copies
 * the program's delivered files into the templates folder under default names; it restores them
 * and rewrites the default description when one is missing. Read_File_Modele reads a description
 * file and, if it is accepted, stores its fields in the settings. Read_Modele uses the NOM= line
 * of a configuration section, and ReadDescriptionModele reads back the current description.
 * start() rebuilds the folder, services and TemplateConfig for each test or case, and a last group
 * checks the delivered files themselves.
 */
#include "core/notes/TemplateConfig.h"

#include "ScriptedDialogs.h"
#include "TempProgramFolder.h"
#include "core/base/Clock.h"
#include "core/base/TextFile.h"
#include "core/base/Windows1252.h"
#include "core/shell/ProgramServices.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Readable failures: the texts rather than their UTF-16 code units.
static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

using namespace keo;
using keo::test::ansi;
using keo::test::copyTree;
using keo::test::ScriptedDialogs;
using keo::test::TempProgramFolder;

namespace {

// These are the two information messages, compared whole, so their wording and their CRLF breaks
// are part of the test.
const QString kIncompleteTemplate =
    QStringLiteral("Le modèle précisé est incomplet ou indique des fichiers inexistants\r\n"
                   "dans le sous-répertoire \\modeles\\ de KEO");
const QString kBadSection =
    QStringLiteral("La description du modèle dans le fichier de configuration est inexacte.\r\n"
                   "Le modèle pour les prises de notes est donc le modèle par défaut.");

// The five files of the default template in the templates folder, under the names ModeleDefault
// gives them.
const char* const kDefaultFiles[] = {"digest.htm", "modele_defaut.txt", "extrait_defaut.htm",
                                     "fragment_defaut.htm", "modele_defaut.gif"};

// The expected default description: the kept first line, then the three fixed lines naming the
// default files, turned by ansi into the bytes the file holds.
QByteArray defaultDescriptionFile(const QString& firstLine)
{
    return ansi(firstLine + QStringLiteral("\nEXTRAIT=extrait_defaut.htm\n"
                                           "NOTE=fragment_defaut.htm\nIMAGE=modele_defaut.gif\n"));
}

QByteArray deliveredFile(const QString& name)
{
    // Reads a delivered file from the source data folder. A file that cannot be read compares as
    // empty bytes.
    QFile f(QStringLiteral(KEO_SOURCE_DATA_DIR) + u'/' + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A program folder whose state is built around it, as the shell does at start-up.
class TemplateConfigTest : public ::testing::Test
{
protected:
    // Everything is rebuilt on each call, so looped cases share no folder, settings or messages.
    // The templates folder is set before the TemplateConfig is built from the services, and the
    // end callback only raises `ended`.
    void start(TempProgramFolder::Content content = TempProgramFolder::WithDeliveredFiles)
    {
        dialogs.clear();
        folder = std::make_unique<TempProgramFolder>(content);
        app = std::make_unique<ProgramServices>(folder->path(), dialogs, clock,
                                                [this] { ended = true; });
        app->settings.TemplatesFolder = app->program.file(QStringLiteral("modeles"));
        config = std::make_unique<TemplateConfig>(app->errors, app->dialogs, app->templates());
    }

    // The fixture templates laid out in the templates folder, and a template made current
    // beforehand so that a refusal can be seen to leave it in place.
    void startWithFixtureTemplates()
    {
        // The program folder starts empty, so it has no delivered files, only the test templates.
        start(TempProgramFolder::Empty);
        copyTree(QStringLiteral(KEO_TEST_DATA_DIR "/templates"), folder->file("modeles"));
        AppSettings& s = app->settings;
        s.TemplateFile = folder->file("modeles/modele_precedent.txt");
        s.TemplateDescription = QStringLiteral("Précédent");
        s.TemplateExtraitFile = QStringLiteral("extrait_precedent.htm");
        s.TemplateFragmentFile = QStringLiteral("fragment_precedent.htm");
        s.TemplatePicture = QStringLiteral("precedent.gif");
    }

    QStringList templateFields() const
    {
        const AppSettings& s = app->settings;
        return {s.TemplateFile, s.TemplateDescription, s.TemplateExtraitFile,
                s.TemplateFragmentFile, s.TemplatePicture};
    }

    QStringList messageTexts() const
    {
        QStringList texts;
        for (const MessageBox& box : dialogs.messages())
            texts << box.text;
        return texts;
    }

    // The error handler's end callback must not have run in any test.
    void TearDown() override { EXPECT_FALSE(ended) << "the error handler ended KEO"; }

    ScriptedDialogs dialogs;
    FixedClock clock{QDateTime(QDate(2024, 3, 5), QTime(10, 0))};
    bool ended = false;
    std::unique_ptr<TempProgramFolder> folder;
    std::unique_ptr<ProgramServices> app;
    std::unique_ptr<TemplateConfig> config;
};

TEST_F(TemplateConfigTest, FirstStartLaysOutTheDefaultTemplateAndSelectsIt)
{
    start();
    // On a first start the templates folder does not exist yet.
    ASSERT_FALSE(folder->exists("modeles"));

    config->ModeleDefault();

    // The description is rewritten rather than copied. It keeps the delivered first line, then
    // names the files under their default names, in Windows-1252 with CRLF.
    EXPECT_EQ(folder->read("modeles/modele_defaut.txt"),
              QByteArray("DESCRIPTION=Mod\xE8le par d\xE9"
                         "faut\r\n"
                         "EXTRAIT=extrait_defaut.htm\r\n"
                         "NOTE=fragment_defaut.htm\r\n"
                         "IMAGE=modele_defaut.gif\r\n"));
    EXPECT_EQ(folder->read("modeles/digest.htm"), deliveredFile("digest.htm"));
    EXPECT_EQ(folder->read("modeles/extrait_defaut.htm"), deliveredFile("extrait.htm"));
    EXPECT_EQ(folder->read("modeles/fragment_defaut.htm"), deliveredFile("fragment.htm"));
    EXPECT_EQ(folder->read("modeles/modele_defaut.gif"), deliveredFile("modele.gif"));
    // Exactly the five default files, and nothing else.
    EXPECT_EQ(QDir(folder->file("modeles")).entryList(QDir::Files).size(), 5);
    EXPECT_TRUE(dialogs.shown().isEmpty());

    // The name from the NOM= line is looked up in the templates folder. The settings take the full
    // path, the description and the three file names.
    EXPECT_TRUE(config->Read_Modele(QStringLiteral("NOM=modele_defaut.txt\r\n")));
    EXPECT_EQ(
        templateFields(),
        (QStringList{folder->file("modeles/modele_defaut.txt"), QStringLiteral("Modèle par défaut"),
                     "extrait_defaut.htm", "fragment_defaut.htm", "modele_defaut.gif"}));
    EXPECT_EQ(config->ReadDescriptionModele(), QStringLiteral("Modèle par défaut"));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(TemplateConfigTest, ALaterStartLeavesTheTemplatesFolderAlone)
{
    start();
    config->ModeleDefault();
    const QByteArray changed = ansi("DESCRIPTION=Mon modèle\nEXTRAIT=a.htm\nNOTE=b.htm\n");
    folder->write("modeles/modele_defaut.txt", changed);
    folder->write("modeles/extrait_defaut.htm", "<BODY>#fragment#</BODY>");

    // With the folder already complete, a second start rewrites nothing, not even the edited
    // description or the edited extract.
    config->ModeleDefault();

    EXPECT_EQ(folder->read("modeles/modele_defaut.txt"), changed);
    EXPECT_EQ(folder->read("modeles/extrait_defaut.htm"), QByteArray("<BODY>#fragment#</BODY>"));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(TemplateConfigTest, TheRewrittenDescriptionKeepsTheFirstLineOfTheDeliveredFile)
{
    struct Case
    {
        QByteArray delivered;
        QString firstLine;
    };
    // The first line is trimmed. A line that starts with DESCRIPTION=, in any case, is kept as
    // written; any other line gets DESCRIPTION= in front. A blank or empty file gives the default
    // description.
    const Case cases[] = {
        {"  DESCRIPTION=Rapport de recherche  \r\nEXTRAIT=x\r\n",
         "DESCRIPTION=Rapport de recherche"},
        {"description=Minuscules\r\n", "description=Minuscules"},
        {"Rapport de stage\r\nNOTE=y\r\n", "DESCRIPTION=Rapport de stage"},
        {"   \r\nEXTRAIT=x\r\n", QStringLiteral("DESCRIPTION=Modèle par défaut")},
        {"", QStringLiteral("DESCRIPTION=Modèle par défaut")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delivered.constData());
        start();
        folder->write("modele.txt", c.delivered);
        config->ModeleDefault();
        EXPECT_EQ(folder->read("modeles/modele_defaut.txt"), defaultDescriptionFile(c.firstLine));
    }
}

TEST_F(TemplateConfigTest, OneMissingFileBringsTheDescriptionBackToItsFourLines)
{
    start();
    QDir().mkpath(folder->file("modeles"));
    // Every default file except digest.htm is present, holding the text ici. Only the missing file
    // is copied in, and the description goes back to four lines while keeping its own first line.
    for (const char* name : kDefaultFiles) {
        if (QLatin1String(name) != QLatin1String("digest.htm"))
            folder->write(QStringLiteral("modeles/") + name, "ici");
    }
    folder->write("modeles/modele_defaut.txt",
                  ansi("DESCRIPTION=Personnel\nEXTRAIT=autre.htm\nNOTE=autre.htm\n"));

    config->ModeleDefault();

    EXPECT_EQ(folder->read("modeles/digest.htm"), deliveredFile("digest.htm"));
    EXPECT_EQ(folder->read("modeles/extrait_defaut.htm"), QByteArray("ici"));
    EXPECT_EQ(folder->read("modeles/modele_defaut.txt"),
              defaultDescriptionFile("DESCRIPTION=Personnel"));
}

TEST_F(TemplateConfigTest, MissingDeliveredFilesAreSkipped)
{
    start();
    // Without the delivered picture and description, the other files are still copied. The
    // description is built from the default first line, and no message appears.
    QFile::remove(folder->file("modele.gif"));
    QFile::remove(folder->file("modele.txt"));

    config->ModeleDefault();

    EXPECT_TRUE(folder->exists("modeles/digest.htm"));
    EXPECT_TRUE(folder->exists("modeles/extrait_defaut.htm"));
    EXPECT_TRUE(folder->exists("modeles/fragment_defaut.htm"));
    EXPECT_FALSE(folder->exists("modeles/modele_defaut.gif"));
    EXPECT_EQ(folder->read("modeles/modele_defaut.txt"),
              defaultDescriptionFile(QStringLiteral("DESCRIPTION=Modèle par défaut")));
    EXPECT_TRUE(dialogs.shown().isEmpty());

    // The template stands without its preview.
    EXPECT_TRUE(config->Read_File_Modele(QStringLiteral("modele_defaut.txt")));
    EXPECT_EQ(app->settings.TemplatePicture, QString());
}

TEST_F(TemplateConfigTest, AProgramFolderWithoutDeliveredFilesOnlyGetsTheFolder)
{
    // With no delivered files at all, only the empty templates folder is made.
    start(TempProgramFolder::Empty);
    config->ModeleDefault();
    EXPECT_TRUE(QFileInfo(folder->file("modeles")).isDir());
    EXPECT_TRUE(QDir(folder->file("modeles")).isEmpty());
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(TemplateConfigTest, ReadingATemplate)
{
    struct Case
    {
        const char* name;
        bool accepted;
        bool message;
        QStringList fields; // when accepted: description, extract, note, picture
    };
    // A refusal with the incomplete-template message leaves the settings as they were.
    // modele_court, a missing file and an empty name are refused with no message at all.
    const Case cases[] = {
        {"modele_complet.txt",
         true,
         false,
         {QStringLiteral("Rapport illustré"), "extrait_a.htm", "note_a.htm", "image_a.gif"}},
        {"modele_minuscules.txt",
         true,
         false,
         {QStringLiteral("Clés en minuscules"), "extrait_a.htm", "note_a.htm", "image_a.gif"}},
        {"modele_sans_image.txt",
         true,
         false,
         {QStringLiteral("Sans aperçu"), "extrait_a.htm", "note_a.htm", ""}},
        {"modele_sans_description.txt", false, true, {}},
        {"modele_sans_extrait.txt", false, true, {}},
        {"modele_sans_note.txt", false, true, {}},
        {"modele_sans_cle_image.txt", false, true, {}},
        {"modele_extrait_dehors.txt", false, true, {}},
        {"modele_court.txt", false, false, {}},
        {"modele_absent.txt", false, false, {}},
        {"", false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startWithFixtureTemplates();
        // This file sits just outside the templates folder for every case, yet
        // modele_extrait_dehors is still refused with the incomplete-template message.
        folder->write("extrait_dehors.htm", "<BODY></BODY>");
        const QStringList before = templateFields();

        EXPECT_EQ(config->Read_File_Modele(QLatin1String(c.name)), c.accepted);

        EXPECT_EQ(messageTexts(), c.message ? QStringList{kIncompleteTemplate} : QStringList());
        if (c.message) {
            EXPECT_EQ(dialogs.messages().first().icon, DialogIcon::Information);
        }
        // An accepted template stores its full path first, then the four fields in order.
        if (c.accepted)
            EXPECT_EQ(templateFields(),
                      QStringList{folder->file(QStringLiteral("modeles/") + c.name)} + c.fields);
        else
            EXPECT_EQ(templateFields(), before);
    }
}

TEST_F(TemplateConfigTest, ANameFromKeoIniNeverReachesOutsideTheTemplatesFolder)
{
    startWithFixtureTemplates();
    // Valid templates, but not files of the templates folder.
    copyTree(QStringLiteral(KEO_TEST_DATA_DIR "/templates"), folder->file("modeles/sous"));
    // A complete template is copied into a subfolder and one level above the templates folder. So
    // any refusal cannot come from an invalid file.
    folder->write("modele_dehors.txt", folder->read("modeles/modele_complet.txt"));
    const QStringList before = templateFields();

    for (const char* name :
         {"sous/modele_complet.txt", "../modele_dehors.txt", "..\\modele_dehors.txt", "..", "."}) {
        SCOPED_TRACE(name);
        // A subfolder path, .. with either separator, and . and .. on their own are all refused by
        // Read_File_Modele. Read_Modele still reports that it used its NOM= line, yet the settings
        // stay as before and no message appears.
        EXPECT_FALSE(config->Read_File_Modele(QLatin1String(name)));
        EXPECT_TRUE(config->Read_Modele(QStringLiteral("NOM=") + name));
    }
    EXPECT_EQ(templateFields(), before);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(TemplateConfigTest, SelectingTheConfiguredTemplate)
{
    struct Case
    {
        const char* section;
        bool usedLine;
        QStringList messages;
        bool selected;
    };
    // The section must begin with a NOM= line; the key's case and spaces around the value do not
    // matter. A NOM= line naming a missing, empty or incomplete template is still used but selects
    // nothing. Any other first line, including one with a leading space, shows the bad-section
    // message and leaves the settings alone.
    const Case cases[] = {
        {"NOM=modele_complet.txt\r\n[ARCHIVAGE_SEANCE]\r\nMODE=NON\r\n", true, {}, true},
        {"nom=  modele_complet.txt  \r\n", true, {}, true},
        {"NOM=modele_sans_note.txt\r\n", true, {kIncompleteTemplate}, false},
        {"NOM=modele_absent.txt\r\n", true, {}, false},
        {"NOM=\r\n", true, {}, false},
        {"[ARCHIVAGE_SEANCE]\r\nNOM=modele_complet.txt\r\n", false, {kBadSection}, false},
        {"FICHIER=modele_complet.txt\r\n", false, {kBadSection}, false},
        {" NOM=modele_complet.txt\r\n", false, {kBadSection}, false},
        {"", false, {kBadSection}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        startWithFixtureTemplates();
        const QStringList before = templateFields();

        EXPECT_EQ(config->Read_Modele(QLatin1String(c.section)), c.usedLine);

        EXPECT_EQ(messageTexts(), c.messages);
        // Every message is an information box with the program's title.
        for (const MessageBox& box : dialogs.messages()) {
            EXPECT_EQ(box.icon, DialogIcon::Information);
            EXPECT_EQ(box.title, QStringLiteral("KEO-Keoscope"));
        }
        if (c.selected)
            EXPECT_EQ(app->settings.TemplateFile, folder->file("modeles/modele_complet.txt"));
        else
            EXPECT_EQ(templateFields(), before);
    }
}

TEST_F(TemplateConfigTest, TheDescriptionShownInTheMainWindow)
{
    struct Case
    {
        const char* fileName; // nullptr: no template file read yet
        QByteArray content;
        QString description;
    };
    // The key is matched in any case, and the value is kept as written. Having no DESCRIPTION=
    // key, an empty or missing file, or no template file set all give an empty text and no
    // message.
    const Case cases[] = {
        {"modele_a.txt", ansi("DESCRIPTION=Rapport illustré\nEXTRAIT=x\n"),
         QStringLiteral("Rapport illustré")},
        {"modele_a.txt", "Description=Casse libre", "Casse libre"},
        {"modele_a.txt", "DESCRIPTION=", ""},
        {"modele_a.txt", "Rapport sans cl\xE9\r\n", ""},
        {"modele_a.txt", "", ""},
        {"absent.txt", {}, ""},
        {nullptr, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content.constData());
        start(TempProgramFolder::Empty);
        if (c.fileName) {
            app->settings.TemplateFile = folder->file(QStringLiteral("modeles/") + c.fileName);
            // A null content means the file is not written at all, unlike an empty content, which
            // writes an empty file.
            if (!c.content.isNull())
                folder->write(QStringLiteral("modeles/") + c.fileName, c.content);
        }
        EXPECT_EQ(config->ReadDescriptionModele(), c.description);
        EXPECT_TRUE(dialogs.shown().isEmpty());
    }
}

// --- The delivered files ---

// The text between the BODY start tag and its end tag, found as the pattern loader finds it.
QString bodyContent(const QString& html)
{
    // Searching an upper-cased copy finds the tags in any case, while the text is cut from the
    // original. The start tag's attributes are skipped by going to the first > after <BODY.
    const QString upper = html.toUpper();
    const qsizetype open = upper.indexOf(QStringLiteral("<BODY"));
    const qsizetype close = open < 0 ? -1 : upper.indexOf(u'>', open);
    const qsizetype end = close < 0 ? -1 : upper.indexOf(QStringLiteral("</BODY"), close);
    // A missing start tag, a missing > or a missing end tag gives an empty body.
    return end < 0 ? QString() : html.mid(close + 1, end - close - 1);
}

void expectAnsiWithCrLf(const QByteArray& bytes)
{
    EXPECT_FALSE(bytes.isEmpty());
    // Each LF must come right after a CR. The first bare LF stops the check, since an ASSERT here
    // ends only this helper.
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes.at(i) == '\n') {
            ASSERT_TRUE(i > 0 && bytes.at(i - 1) == '\r') << "bare LF at byte " << i;
        }
    }
    // UTF-8 would show its lead bytes of Latin letters.
    EXPECT_FALSE(bytes.contains("\xC3"));
    // The file must end with a line break.
    EXPECT_TRUE(bytes.endsWith("\r\n"));
}

TEST(TemplateDeliveredFiles, PatternsHoldTheirPlaceholdersInAnUpperCaseBody)
{
    struct Case
    {
        const char* file;
        QStringList present;
        QStringList absent;
    };
    // The extract pattern holds all six placeholders. The note pattern holds only the title,
    // comment and fragment ones, and none of the page or capture-date ones.
    const Case cases[] = {
        {"extrait.htm",
         {"#titre#", "#commentaire#", "#page_origine#", "#page_locale#", "#fragment#",
          "#date_capture#"},
         {}},
        {"fragment.htm",
         {"#titre#", "#commentaire#", "#fragment#"},
         {"#page_origine#", "#page_locale#", "#date_capture#"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QByteArray bytes = deliveredFile(QLatin1String(c.file));
        expectAnsiWithCrLf(bytes);
        EXPECT_TRUE(bytes.contains("<BODY"));
        EXPECT_TRUE(bytes.contains("</BODY>"));
        const QString body = bodyContent(decodeWindows1252(bytes));
        EXPECT_FALSE(body.trimmed().isEmpty());
        for (const QString& placeholder : c.present)
            EXPECT_TRUE(body.contains(placeholder)) << placeholder.toStdString();
        for (const QString& placeholder : c.absent)
            EXPECT_FALSE(body.contains(placeholder)) << placeholder.toStdString();
    }
}

TEST(TemplateDeliveredFiles, DescriptionAndWelcomeDigest)
{
    const QByteArray description = deliveredFile("modele.txt");
    expectAnsiWithCrLf(description);
    EXPECT_TRUE(description.startsWith("DESCRIPTION=Mod\xE8le par d\xE9"
                                       "faut\r\n"));
    // Four lines, as in the default description that ModeleDefault writes.
    EXPECT_EQ(textfile::splitLines(decodeWindows1252(description)).size(), 4);

    const QByteArray digest = deliveredFile("digest.htm");
    expectAnsiWithCrLf(digest);
    // The page declares ISO-8859-1, and its text reads as expected once decoded from Windows-1252.
    EXPECT_TRUE(digest.contains("charset=ISO-8859-1"));
    const QString text = decodeWindows1252(digest);
    EXPECT_TRUE(text.contains(QStringLiteral("Aucun document n'est encore sélectionné.")));
    EXPECT_TRUE(text.contains(QStringLiteral("</HTML>")));
}

// Walks the blocks of a GIF file; returns whether they end exactly with the trailer and
// hold at least one image inside the logical screen.
bool isWellFormedGif(const QByteArray& gif, int* width, int* height)
{
    // GIF stores its 16-bit fields low byte first. The cast keeps bytes above 0x7F from turning
    // negative.
    const auto u8 = [&](qsizetype at) { return static_cast<unsigned char>(gif.at(at)); };
    const auto u16 = [&](qsizetype at) { return u8(at) | (u8(at + 1) << 8); };
    // Thirteen bytes hold the signature and the logical screen descriptor, whose first two fields
    // are the width and height.
    if (gif.size() < 13 || !(gif.startsWith("GIF89a") || gif.startsWith("GIF87a")))
        return false;
    *width = u16(6);
    *height = u16(8);
    qsizetype pos = 13;
    // Bit 7 of the packed byte flags a global colour table of 3 * (2 << n) bytes, where n is the
    // low three bits. For example, n = 7 gives 3 * 256 = 768 bytes.
    if (u8(10) & 0x80)
        pos += 3 * (2 << (u8(10) & 7));
    // Sub-blocks are length-prefixed and end with a zero byte. Afterwards pos is past that
    // terminator, and any run past the end of the data fails.
    const auto skipSubBlocks = [&]() {
        while (pos < gif.size() && u8(pos) != 0)
            pos += u8(pos) + 1;
        ++pos;
        return pos <= gif.size();
    };
    int images = 0;
    while (pos < gif.size()) {
        // 0x3B is the trailer, 0x21 starts an extension and 0x2C an image descriptor. Any other
        // byte fails.
        const int introducer = u8(pos++);
        // The trailer must be the very last byte, and at least one image must come before it.
        if (introducer == 0x3B)
            return pos == gif.size() && images > 0;
        if (introducer == 0x21) {
            // The label byte after the introducer is skipped before the sub-blocks.
            if (++pos > gif.size() || !skipSubBlocks())
                return false;
        } else if (introducer == 0x2C) {
            // The descriptor's nine bytes and the code-size byte after them must all be present.
            if (pos + 10 > gif.size())
                return false;
            const int left = u16(pos), top = u16(pos + 2), w = u16(pos + 4), h = u16(pos + 6);
            const int flags = u8(pos + 8);
            pos += 9;
            // An image of zero size, or one reaching past the logical screen, fails.
            if (w == 0 || h == 0 || left + w > *width || top + h > *height)
                return false;
            if (flags & 0x80)
                pos += 3 * (2 << (flags & 7));
            // The LZW minimum code size must lie between 2 and 8.
            if (pos >= gif.size() || u8(pos) < 2 || u8(pos) > 8)
                return false;
            ++pos; // LZW minimum code size
            if (!skipSubBlocks())
                return false;
            ++images;
        } else {
            return false;
        }
    }
    // Running out of data before a trailer fails.
    return false;
}

TEST(TemplateDeliveredFiles, PreviewPictureIsAWellFormedGif)
{
    int width = 0, height = 0;
    EXPECT_TRUE(isWellFormedGif(deliveredFile("modele.gif"), &width, &height));
    EXPECT_EQ(width, 160);
    EXPECT_EQ(height, 120);
}

} // namespace

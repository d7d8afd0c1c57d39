/*
 * Checks how the settings panel's values are written back into KEO.ini. RewriteConfiguration is
 * driven through rewritten, which decodes Windows-1252 bytes, rewrites them from ConfigValues and
 * encodes them again. Every case is rewritten a second time to prove that a repeated save changes
 * nothing. SaveConfigFile then runs SaveConfig on a sandboxed program: start writes KEO.ini and
 * loads it with Config::GetPrivateIniString, so app.settings holds the file's values before a test
 * edits them and saves. Reading the file back with a fresh ProgramServices closes the loop.
 */
#include "core/shell/SaveConfig.h"

#include "TestProgram.h"
#include "core/base/Windows1252.h"
#include "core/shell/AccessCode.h"
#include "core/shell/Config.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace keo;
using keo::test::crlf;
using keo::test::TempProgramFolder;
using keo::test::testNow;
using keo::test::TestProgram;

namespace {

// Values most cases write: an empty adminCodeHash gives CODE= and autoArchive true gives MODE=OUI.
// templateName is left empty, which the table treats as a template that is not saved.
ConfigValues panelValues()
{
    ConfigValues v;
    v.usersFolder = QStringLiteral("/srv/keo/Eleves");
    v.startingUrl = QStringLiteral("http://nouveau.fr");
    v.traceMode = QStringLiteral("Minimum");
    v.adminCodeHash = QString();
    v.autoArchive = true;
    return v;
}

// The Windows-1252 round trip lets the tables hold raw bytes such as \xe9 and checks that each one
// comes back unchanged.
QByteArray rewritten(const QByteArray& bytes, const ConfigValues& values)
{
    return encodeWindows1252(RewriteConfiguration(decodeWindows1252(bytes), values));
}

// The five panel's sections other than the one a case is about, as rewritten at the end.
const QByteArray kTail = "[ARCHIVAGE_SEANCE]\nMODE=OUI\n[ACCES_GESTION]\nCODE=\n"
                         "[TRACE_MODE]\nMODE=Minimum\n";

// One row of the table; templateName defaults to empty, and only the row that sets it rewrites
// [MODELE].
struct RewriteCase
{
    const char* name;
    QByteArray before;
    QByteArray after; // LF shown; the file has CR LF
    QString templateName = QString();
};

} // namespace

// In [ACCES_GESTION], codes in the clear, commented or not, are removed rather than commented,
// while other comments stay. Sections the panel does not write, such as [SAVEPAGE] and [STAGE],
// pass through untouched. In an unsaved [MODELE], the first NOM line is kept with its trailing
// spaces and later NOM lines are commented. CR-only and LF-only line ends all come out as CR LF.
TEST(SaveConfigRewrite, TableOfFilesBeforeAndAfter)
{
    // The new value line comes right after its header, with differing former values commented
    // below it by "' ". A former value equal to the new one is dropped, compared without regard to
    // case or to spaces after the comment mark. Headers are trimmed but matched case-sensitively,
    // so [starting_url] is copied and a [STARTING_URL] is appended. A repeated section is
    // rewritten each time. Panel sections missing from the file are appended, each after a blank
    // line.
    const RewriteCase cases[] = {
        {"the default file: new values first, former ones below as comments",
         crlf("'KEO - fichier de configuration par d\xe9"
              "faut\n\n[SAVE_PATH_USERS]\n"
              "MODE=ABSOLUTE\nREPERTOIRE=/opt/keo/Users\n\n[STARTING_URL]\nURL=\n\n[MODELE]\n"
              "NOM=modele_defaut.txt\n\n[ARCHIVAGE_SEANCE]\nMODE=NON\n\n[PASSWORD]\n' CODE=\n\n"
              "[ACCES_GESTION]\nCODE=\n\n[PUB_PATH]\nREPERTOIRE=/opt/keo\n\n[TRACE_MODE]\n"
              "MODE=Interm\xe9"
              "diaire\n' MODE=Complet\n' MODE=Interm\xe9"
              "diaire\n"
              "' MODE=Minimum\n"),
         "'KEO - fichier de configuration par d\xe9"
         "faut\n\n[SAVE_PATH_USERS]\nMODE=ABSOLUTE\n"
         "REPERTOIRE=/srv/keo/Eleves\n' REPERTOIRE=/opt/keo/Users\n\n[STARTING_URL]\n"
         "URL=http://nouveau.fr\n' URL=\n\n[MODELE]\nNOM=modele_defaut.txt\n\n"
         "[ARCHIVAGE_SEANCE]\nMODE=OUI\n' MODE=NON\n\n[PASSWORD]\n' CODE=\n\n[ACCES_GESTION]\n"
         "CODE=\n\n[PUB_PATH]\nREPERTOIRE=/opt/keo\n\n[TRACE_MODE]\nMODE=Minimum\n"
         "' MODE=Interm\xe9"
         "diaire\n' MODE=Complet\n' MODE=Interm\xe9"
         "diaire\n"},
        {"a relative users folder becomes absolute, the former mode line commented",
         crlf("[SAVE_PATH_USERS]\nMODE=RELATIVE\nREPERTOIRE=..\\Eleves\n\n[STARTING_URL]\n"
              "URL=http://nouveau.fr\n" +
              kTail),
         "[SAVE_PATH_USERS]\nMODE=ABSOLUTE\nREPERTOIRE=/srv/keo/Eleves\n' MODE=RELATIVE\n"
         "' REPERTOIRE=..\\Eleves\n\n[STARTING_URL]\nURL=http://nouveau.fr\n" +
             kTail},
        {"an empty users folder section keeps the next section's header and values",
         crlf("[SAVE_PATH_USERS]\n[STARTING_URL]\nURL=http://ancien.fr\n" + kTail),
         "[SAVE_PATH_USERS]\nMODE=ABSOLUTE\nREPERTOIRE=/srv/keo/Eleves\n[STARTING_URL]\n"
         "URL=http://nouveau.fr\n' URL=http://ancien.fr\n" +
             kTail},
        {"a users folder section that ends the file gets its lines",
         crlf("[STARTING_URL]\nURL=http://nouveau.fr\n" + kTail + "[SAVE_PATH_USERS]"),
         "[STARTING_URL]\nURL=http://nouveau.fr\n" + kTail +
             "[SAVE_PATH_USERS]\nMODE=ABSOLUTE\nREPERTOIRE=/srv/keo/Eleves\n"},
        {"an empty template section, not saved, stays empty before the next one",
         crlf("[MODELE]\n[ARCHIVAGE_SEANCE]\nMODE=NON\n[SAVE_PATH_USERS]\nMODE=ABSOLUTE\n"
              "REPERTOIRE=/srv/keo/Eleves\n[STARTING_URL]\nURL=http://nouveau.fr\n"
              "[ACCES_GESTION]\nCODE=\n[TRACE_MODE]\nMODE=Minimum\n"),
         "[MODELE]\n[ARCHIVAGE_SEANCE]\nMODE=OUI\n' MODE=NON\n[SAVE_PATH_USERS]\nMODE=ABSOLUTE\n"
         "REPERTOIRE=/srv/keo/Eleves\n[STARTING_URL]\nURL=http://nouveau.fr\n[ACCES_GESTION]\n"
         "CODE=\n[TRACE_MODE]\nMODE=Minimum\n"},
        {"a template section that ends the file, not saved, is left as it is",
         crlf("[SAVE_PATH_USERS]\nMODE=ABSOLUTE\nREPERTOIRE=/srv/keo/Eleves\n[STARTING_URL]\n"
              "URL=http://nouveau.fr\n" +
              kTail + "  [MODELE]  \n"),
         "[SAVE_PATH_USERS]\nMODE=ABSOLUTE\nREPERTOIRE=/srv/keo/Eleves\n[STARTING_URL]\n"
         "URL=http://nouveau.fr\n" +
             kTail + "[MODELE]\n"},
        {"not saved, the template line start-up reads stays first after blanks and comments",
         crlf("[MODELE]\n\n' choisi par M. Durand\nNOM=modele_bleu.txt  \nNOM=modele_vert.txt\n"
              "[SAVE_PATH_USERS]\nMODE=ABSOLUTE\nREPERTOIRE=/srv/keo/Eleves\n[STARTING_URL]\n"
              "URL=http://nouveau.fr\n" +
              kTail),
         "[MODELE]\n\n' choisi par M. Durand\nNOM=modele_bleu.txt  \n' NOM=modele_vert.txt\n"
         "[SAVE_PATH_USERS]\nMODE=ABSOLUTE\nREPERTOIRE=/srv/keo/Eleves\n[STARTING_URL]\n"
         "URL=http://nouveau.fr\n" +
             kTail},
        {"the saved template replaces the former name, kept as a comment",
         crlf("[MODELE]\nNOM=modele_defaut.txt\n' NOM=modele_bleu.txt\n[SAVE_PATH_USERS]\n"
              "MODE=ABSOLUTE\nREPERTOIRE=/srv/keo/Eleves\n[STARTING_URL]\nURL=http://nouveau.fr\n" +
              kTail),
         "[MODELE]\nNOM=modele_bleu.txt\n' NOM=modele_defaut.txt\n[SAVE_PATH_USERS]\n"
         "MODE=ABSOLUTE\nREPERTOIRE=/srv/keo/Eleves\n[STARTING_URL]\nURL=http://nouveau.fr\n" +
             kTail,
         QStringLiteral("modele_bleu.txt")},
        {"a header in another case is copied, and the missing section is added at the end",
         crlf("[starting_url]\nURL=http://ancien.fr\n[SAVE_PATH_USERS]\nMODE=ABSOLUTE\n"
              "REPERTOIRE=/srv/keo/Eleves\n" +
              kTail),
         "[starting_url]\nURL=http://ancien.fr\n[SAVE_PATH_USERS]\nMODE=ABSOLUTE\n"
         "REPERTOIRE=/srv/keo/Eleves\n" +
             kTail + "\n[STARTING_URL]\nURL=http://nouveau.fr\n"},
        {"a duplicated section is rewritten each time",
         crlf("[STARTING_URL]\nURL=http://a.fr\n[SAVE_PATH_USERS]\nMODE=ABSOLUTE\n"
              "REPERTOIRE=/srv/keo/Eleves\n[STARTING_URL]\nURL=http://b.fr\n" +
              kTail),
         "[STARTING_URL]\nURL=http://nouveau.fr\n' URL=http://a.fr\n[SAVE_PATH_USERS]\n"
         "MODE=ABSOLUTE\nREPERTOIRE=/srv/keo/Eleves\n[STARTING_URL]\nURL=http://nouveau.fr\n"
         "' URL=http://b.fr\n" +
             kTail},
        {"a former value equal to the new one goes, plain or as a comment",
         crlf("[SAVE_PATH_USERS]\nMODE=ABSOLUTE\nREPERTOIRE=/srv/keo/Eleves\n[STARTING_URL]\n"
              "url=HTTP://NOUVEAU.FR\n'   URL=http://nouveau.fr\n' URL=http://a.fr\n"
              "URL=http://a.fr\n" +
              kTail),
         "[SAVE_PATH_USERS]\nMODE=ABSOLUTE\nREPERTOIRE=/srv/keo/Eleves\n[STARTING_URL]\n"
         "URL=http://nouveau.fr\n' URL=http://a.fr\n' URL=http://a.fr\n" +
             kTail},
        {"CR-only and LF-only line ends give CR LF, every line kept",
         QByteArray("' en t\xea"
                    "te\r[SAVE_PATH_USERS]\nMODE=ABSOLUTE\rREPERTOIRE=/srv/keo/Eleves\n"
                    "[STARTING_URL]\rURL=http://vieux.fr\r\n") +
             QByteArray(kTail).replace('\n', '\r'),
         "' en t\xea"
         "te\n[SAVE_PATH_USERS]\nMODE=ABSOLUTE\nREPERTOIRE=/srv/keo/Eleves\n"
         "[STARTING_URL]\nURL=http://nouveau.fr\n' URL=http://vieux.fr\n" +
             kTail},
        {"sections start-up reads but the panel does not write keep their header and value",
         crlf("[SAVE_PATH_USERS]\nMODE=ABSOLUTE\nREPERTOIRE=/srv/keo/Eleves\n[STARTING_URL]\n"
              "URL=http://nouveau.fr\n[SAVEPAGE]\nVALUE=FALSE\n[STAGE]\nJOUR=lundi\n" +
              kTail),
         "[SAVE_PATH_USERS]\nMODE=ABSOLUTE\nREPERTOIRE=/srv/keo/Eleves\n[STARTING_URL]\n"
         "URL=http://nouveau.fr\n[SAVEPAGE]\nVALUE=FALSE\n[STAGE]\nJOUR=lundi\n" +
             kTail},
        {"codes written in the clear are dropped from the access section, never commented",
         crlf("[SAVE_PATH_USERS]\nMODE=ABSOLUTE\nREPERTOIRE=/srv/keo/Eleves\n[STARTING_URL]\n"
              "URL=http://nouveau.fr\n[ARCHIVAGE_SEANCE]\nMODE=OUI\n[ACCES_GESTION]\n"
              "CODE=secret\n' CODE=ancien\n' CODE=\n' acc\xe8s libre\n[TRACE_MODE]\n"
              "MODE=Minimum\n"),
         "[SAVE_PATH_USERS]\nMODE=ABSOLUTE\nREPERTOIRE=/srv/keo/Eleves\n[STARTING_URL]\n"
         "URL=http://nouveau.fr\n[ARCHIVAGE_SEANCE]\nMODE=OUI\n[ACCES_GESTION]\nCODE=\n"
         "' acc\xe8s libre\n[TRACE_MODE]\nMODE=Minimum\n"},
        {"a file without any of the panel's sections gets them all at its end",
         crlf("[PASSWORD]\nCODE=\n"),
         "[PASSWORD]\nCODE=\n\n[SAVE_PATH_USERS]\nMODE=ABSOLUTE\nREPERTOIRE=/srv/keo/Eleves\n\n"
         "[STARTING_URL]\nURL=http://nouveau.fr\n\n[ARCHIVAGE_SEANCE]\nMODE=OUI\n\n"
         "[ACCES_GESTION]\nCODE=\n\n[TRACE_MODE]\nMODE=Minimum\n"},
    };
    for (const RewriteCase& c : cases) {
        // Each row starts from the same panel values; only the template name varies.
        ConfigValues values = panelValues();
        values.templateName = c.templateName;
        const QByteArray once = rewritten(c.before, values);
        // c.after is written with LF, so crlf turns it into the CR LF bytes the file holds.
        EXPECT_EQ(once, crlf(c.after)) << c.name;
        // A second save must leave the bytes alone: lines commented the first time are not
        // commented again, and the new lines are not doubled.
        EXPECT_EQ(rewritten(once, values), once) << c.name << " (saved twice)";
    }
}

TEST(SaveConfigRewrite, LongLinesAndBinaryBytesAreKept)
{
    QByteArray binary;
    // Every byte value except CR and LF goes into one line, so only those two can end a line.
    for (int b = 0; b < 256; ++b) {
        if (b != '\r' && b != '\n')
            binary.append(static_cast<char>(b));
    }
    // Bytes that end or start with something trimming would take stay inside the line.
    binary = "<" + binary + ">";
    // A line of 16 bytes of URL prefix plus 1,048,576 'a's checks that no length limit cuts or
    // splits it.
    const QByteArray longLine = "URL=http://x.fr/" + QByteArray(1024 * 1024, 'a');
    const QByteArray before = crlf("[PUB_PATH]\nREPERTOIRE=/opt/keo\n") + binary + "\r\n" +
                              crlf("[STARTING_URL]\n") + longLine + "\r\n" + binary + "\r\n" +
                              crlf("[SAVE_PATH_USERS]\nMODE=ABSOLUTE\nREPERTOIRE=/x\n" + kTail);
    const QByteArray after = rewritten(before, panelValues());
    // In [PUB_PATH] the binary line is copied as it is. In [STARTING_URL], both the long URL line
    // and the binary line end up commented under the new URL, so a line there is commented even
    // when it is not KEY=value.
    const QByteArray expected = crlf("[PUB_PATH]\nREPERTOIRE=/opt/keo\n") + binary + "\r\n" +
                                crlf("[STARTING_URL]\nURL=http://nouveau.fr\n") + "' " + longLine +
                                "\r\n' " + binary + "\r\n" +
                                crlf("[SAVE_PATH_USERS]\nMODE=ABSOLUTE\n"
                                     "REPERTOIRE=/srv/keo/Eleves\n' REPERTOIRE=/x\n" +
                                     kTail);
    // Sizes are compared with EXPECT_EQ, but the contents with EXPECT_TRUE, so a failure does not
    // print two megabyte buffers.
    EXPECT_EQ(after.size(), expected.size());
    EXPECT_TRUE(after == expected);
    // Rewriting again must leave even these lines unchanged.
    EXPECT_TRUE(rewritten(after, panelValues()) == after);
}

TEST(SaveConfigRewrite, ValuesCannotStartLinesOfTheirOwn)
{
    ConfigValues values = panelValues();
    // CR and LF are removed from a value before it is written, so a URL carrying line breaks stays
    // on its URL= line instead of opening a [PASSWORD] section.
    values.startingUrl = QStringLiteral("http://a.fr\r\n[PASSWORD]\r\nCODE=x");
    const QByteArray after = rewritten(crlf("[STARTING_URL]\nURL=\n"), values);
    EXPECT_TRUE(after.startsWith("[STARTING_URL]\r\nURL=http://a.fr[PASSWORD]CODE=x\r\n"));
}

class SaveConfigFile : public ::testing::Test, public TestProgram
{
protected:
    // Runs the save on a sandboxed program holding the delivered files; the callback given to
    // TestProgram fails the test if it is ever called.
    SaveConfigFile()
        : TestProgram(
              testNow(), [] { FAIL() << "fin du programme"; },
              TempProgramFolder::WithDeliveredFiles)
    {
    }

    // Must run before SaveConfig: it writes KEO.ini and loads it so app.settings reflects the
    // file.
    void start(const QByteArray& ini)
    {
        folder.write("KEO.ini", ini);
        ASSERT_TRUE(Config(app.errors, app.dialogs, app.settings, app.program, app.session)
                        .GetPrivateIniString());
    }
};

TEST_F(SaveConfigFile, TheCodeIsWrittenHashedOnceAndTheFileIsReplacedWhole)
{
    // The access code is in the clear as CODE=prof, and [MODELE] and [ARCHIVAGE_SEANCE] are
    // missing from the file.
    start(crlf("[PASSWORD]\nCODE=\n[SAVE_PATH_USERS]\nMODE=ABSOLUTE\nREPERTOIRE=" +
               folder.file("Users").toUtf8() +
               "\n[STARTING_URL]\nURL=http://a.fr\n"
               "[ACCES_GESTION]\nCODE=prof\n[TRACE_MODE]\nMODE=Complet\n"));
    app.settings.StartingURL = QStringLiteral("http://b.fr");

    // After the first save, the stored code is a hash and only that hash is written; the missing
    // sections are appended with modele_defaut.txt and NON.
    ASSERT_TRUE(SaveConfig(app.errors, app.dialogs, app.settings, app.program, app.session, false));
    const QByteArray once = folder.read("KEO.ini");
    ASSERT_TRUE(accesscode::isHashed(app.settings.AdminCode));
    const QByteArray users = folder.file("Users").toUtf8();
    EXPECT_EQ(once,
              crlf("[PASSWORD]\nCODE=\n[SAVE_PATH_USERS]\nMODE=ABSOLUTE\nREPERTOIRE=" + users +
                   "\n[STARTING_URL]\nURL=http://b.fr\n' URL=http://a.fr\n"
                   "[ACCES_GESTION]\nCODE=" +
                   app.settings.AdminCode.toLatin1() +
                   "\n[TRACE_MODE]\nMODE=Complet\n"
                   "\n[MODELE]\nNOM=modele_defaut.txt\n\n[ARCHIVAGE_SEANCE]\nMODE=NON\n"));
    // Neither case of the clear code remains anywhere in the file.
    EXPECT_FALSE(once.contains("PROF"));
    EXPECT_FALSE(once.contains("prof"));

    // A second save writes the same bytes, so an already hashed code is not hashed again.
    ASSERT_TRUE(SaveConfig(app.errors, app.dialogs, app.settings, app.program, app.session, false));
    EXPECT_EQ(folder.read("KEO.ini"), once);
    // Nothing is left beside it: no KEO.ini_new, no temporary copy.
    QStringList left = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
    // The lock file is allowed; no other file named after KEO.ini may remain.
    left.removeAll(QStringLiteral(".KEO.ini.lck"));
    EXPECT_FALSE(left.contains(QStringLiteral("KEO.ini_new")));
    for (const QString& name : left)
        EXPECT_FALSE(name.startsWith(QStringLiteral("KEO.ini")) && name != "KEO.ini")
            << name.toStdString();

    // Start-up reads what was written, and the code is still the teacher's.
    ProgramServices again(folder.path(), dialogs, clock, [] {});
    // A fresh ProgramServices on the same folder loads the saved file, and matches accepts " Prof
    // " against the code first written as prof.
    ASSERT_TRUE(Config(again.errors, again.dialogs, again.settings, again.program, again.session)
                    .GetPrivateIniString());
    EXPECT_EQ(again.settings.StartingURL, QStringLiteral("http://b.fr"));
    EXPECT_TRUE(accesscode::matches(again.settings.AdminCode, QStringLiteral(" Prof ")));
}

TEST_F(SaveConfigFile, TheTraceModeInForceIsWrittenBeforeThePanelSetOne)
{
    // The file's MODE=Complet is loaded while settings.TraceMode stays empty. The save called with
    // true still writes Complet and appends [MODELE] with its default.
    start(crlf("[PASSWORD]\nCODE=\n[TRACE_MODE]\nMODE=Complet\n"));
    ASSERT_TRUE(app.settings.TraceMode.isEmpty());
    ASSERT_TRUE(SaveConfig(app.errors, app.dialogs, app.settings, app.program, app.session, true));
    const QByteArray file = folder.read("KEO.ini");
    EXPECT_TRUE(file.contains("[TRACE_MODE]\r\nMODE=Complet\r\n")) << file.constData();
    EXPECT_TRUE(file.contains("[MODELE]\r\nNOM=modele_defaut.txt\r\n")) << file.constData();
}

TEST_F(SaveConfigFile, AFileGoneMissingIsWrittenByDefaultThenRewritten)
{
    start(crlf("[PASSWORD]\nCODE=\n"));
    // KEO.ini is deleted after loading. The save recreates it from the default file, whose heading
    // comes first, then rewrites it, so the new URL is followed by the default layout's blank line
    // and [MODELE].
    QFile::remove(folder.file("KEO.ini"));
    app.settings.StartingURL = QStringLiteral("http://c.fr");
    ASSERT_TRUE(SaveConfig(app.errors, app.dialogs, app.settings, app.program, app.session, false));
    const QByteArray file = folder.read("KEO.ini");
    EXPECT_TRUE(file.startsWith("'KEO - fichier de configuration par d\xe9"
                                "faut\r\n"));
    EXPECT_TRUE(file.contains("[STARTING_URL]\r\nURL=http://c.fr\r\n\r\n[MODELE]"));
}

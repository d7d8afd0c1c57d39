/*
 * Runs Config against a real KEO.ini in a temporary folder, with scripted dialogs and a fixed
 * clock, and checks what it reads, writes and shows. The fixture builds ProgramServices around the
 * sandbox and passes its errors, dialogs, settings, program and session parts to Config, so tests
 * read results from the same objects. GetPrivateIniString is the main entry. It reads the file
 * through the normalising ReadPrivateIniString, asks for the start-up code when one is set,
 * applies the sections and makes the users folder. It returns false when the program must not go
 * on. Nom_de_Dossier is also tested alone as a path resolver.
 */
#include "core/shell/Config.h"

#include "ScriptedDialogs.h"
#include "TempProgramFolder.h"
#include "TestProgram.h"
#include "core/base/Clock.h"
#include "core/shell/AccessCode.h"
#include "core/shell/ProgramServices.h"

#include <QDir>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

using namespace keo;
using keo::test::ansi;
using keo::test::ProgramEnded;
using keo::test::ScriptedDialogs;
using keo::test::TempProgramFolder;

namespace {

// Shown when KEO.ini is missing or unreadable, before Config carries on with its defaults. Every
// expected text uses CR LF, exactly as the dialogs receive it.
const QString kUnreadable = QStringLiteral("Difficulté rencontré à la lecture du fichier\r\n"
                                           "de configuration KEO.ini.\r\n\r\n"
                                           "Les initialisations seront prises par défaut.");
// Shown in addition to kUnreadable only when a KEO.ini exists but nothing could be read from it.
const QString kNothingRead = QStringLiteral("Difficulté rencontré à la lecture du fichier\r\n"
                                            "de configuration KEO.ini.");
// Alert shown, together with one beep, when the configured users folder cannot be used and the
// default folder replaces it.
const QString kAlert =
    QStringLiteral("Le disque de sauvegarde des utilisateurs (précisé dans Trace.ini)\r\n"
                   "n'existe pas ou n'est pas spécifié. Les traces des utilisateurs seront\r\n"
                   "donc sauvegardées dans le répertoire par défaut :\r\n\r\n"
                   "Répertoire_de_l'application\\Users");
// Prompt of the first start-up code box. Every box after a wrong entry uses kWrongPrompt instead.
const QString kPrompt = QStringLiteral("\r\n\r\nTapez le code d'accès :");
const QString kWrongPrompt =
    QStringLiteral("Code d'accès NON VALIDE !!!\r\n\r\nTapez le code d'accès :");
// Text that Config appends to both the normalised text and the file when the MODELE and
// ARCHIVAGE_SEANCE sections are absent.
const QByteArray kAppendedSections =
    "\r\n[MODELE]\r\nNOM=modele_defaut.txt\r\n\r\n[ARCHIVAGE_SEANCE]\r\nMODE=NON\r\n";

// The program lives one level down in the sandbox, so that "..\" folders stay inside it.
QString programFolderIn(const TempProgramFolder& sandbox)
{
    // The folder is made at once, so Config can write KEO.ini there right from the first call.
    const QString path = sandbox.file(QStringLiteral("KEO"));
    QDir().mkpath(path);
    return path;
}

// Message expected once a configured users folder has just been created.
QString created(const QString& folder)
{
    return QStringLiteral("Le dossier des utilisateurs : ") + folder +
           QStringLiteral("\r\na été créé");
}

// Variant expected when the configured folder could not be made and the default folder was created
// instead.
QString createdByDefault(const QString& folder)
{
    return QStringLiteral("Le dossier des utilisateurs par défaut : ") + folder +
           QStringLiteral("\r\na été créé");
}

// Members are built in declaration order: sandbox before appFolder, dialogs and clock before app,
// app before config. Reordering them would hand unbuilt objects to the constructors that use them.
class ConfigTest : public ::testing::Test
{
protected:
    TempProgramFolder sandbox;
    QString appFolder = programFolderIn(sandbox);
    ScriptedDialogs dialogs;
    FixedClock clock{QDateTime(QDate(2026, 3, 5), QTime(9, 7, 3))};
    // The lambda throws ProgramEnded, so any test that reaches it stops with that exception
    // instead of ending the test process.
    ProgramServices app{appFolder, dialogs, clock, [] { throw ProgramEnded(); }};
    // Config receives app's parts, so its effects show in app.settings, app.session and the
    // scripted dialogs.
    Config config{app.errors, app.dialogs, app.settings, app.program, app.session};

    // Text in LF lines, written as KEO's files are: Windows-1252 with CR LF.
    void writeIni(const QString& text) { sandbox.write("KEO/KEO.ini", ansi(text)); }
    // Raw bytes are returned, so tests compare the encoding and line ends exactly.
    QByteArray iniBytes() const { return sandbox.read("KEO/KEO.ini"); }
    QString in(const QString& relative) const { return sandbox.file(relative); }
    const AppSettings& settings() const { return app.settings; }

    // Collects only message box texts, in the order shown. Input boxes and beeps are read
    // separately.
    QStringList messageTexts() const
    {
        QStringList texts;
        for (const MessageBox& box : dialogs.messages())
            texts.append(box.text);
        return texts;
    }
};

} // namespace

TEST_F(ConfigTest, DefaultsFillEveryFieldAndLeaveAdministratorMode)
{
    // Both values are set first, to show that Init_Default clears the administrator flag and the
    // chosen trace mode.
    app.session.AdminMode = true;
    app.settings.TraceMode = QStringLiteral("Complet");
    config.Init_Default();

    const AppSettings& s = settings();
    EXPECT_EQ(s.UsersFolder, appFolder + "/Users");
    EXPECT_EQ(s.PubFolder, appFolder);
    EXPECT_EQ(s.BaseFolder, appFolder);
    EXPECT_EQ(s.TemplatesFolder, appFolder + "/modeles");
    EXPECT_EQ(s.StartingURL, QString());
    EXPECT_TRUE(s.SavePage);
    EXPECT_FALSE(s.ReloadPage);
    EXPECT_FALSE(s.AutoArchive);
    EXPECT_EQ(s.AdminCode, QString());
    // The default trace mode gets a value while the chosen trace mode is emptied; the two are kept
    // apart.
    EXPECT_EQ(s.TraceModeDefault, QStringLiteral("Intermédiaire"));
    EXPECT_EQ(s.TraceMode, QString());
    EXPECT_EQ(s.TemplateFile, QString());
    EXPECT_EQ(s.TemplateDescription, QStringLiteral("Modèle par défaut"));
    EXPECT_EQ(s.TemplateExtraitFile, QStringLiteral("extrait_defaut.htm"));
    EXPECT_EQ(s.TemplateFragmentFile, QStringLiteral("fragment_defaut.htm"));
    EXPECT_EQ(s.TemplatePicture, QStringLiteral("modele_defaut.gif"));
    EXPECT_FALSE(app.session.AdminMode);
}

TEST_F(ConfigTest, WithoutFileTheDefaultFileIsWrittenAndTheUsersFolderCreated)
{
    // With no KEO.ini, Config writes the full default file in Windows-1252 with CR LF and still
    // goes on. Lines starting with a quote are comments.
    EXPECT_TRUE(config.GetPrivateIniString());

    // The folder paths appear in the file as QFile::encodeName bytes.
    const QByteArray users = QFile::encodeName(appFolder + "/Users");
    const QByteArray pub = QFile::encodeName(appFolder);
    EXPECT_EQ(iniBytes(), "'KEO - fichier de configuration par d\xE9"
                          "faut\r\n"
                          "\r\n"
                          "[SAVE_PATH_USERS]\r\n"
                          "MODE=ABSOLUTE\r\n"
                          "REPERTOIRE=" +
                              users +
                              "\r\n"
                              "\r\n"
                              "[STARTING_URL]\r\n"
                              "URL=\r\n"
                              "\r\n"
                              "[MODELE]\r\n"
                              "NOM=modele_defaut.txt\r\n"
                              "\r\n"
                              "[ARCHIVAGE_SEANCE]\r\n"
                              "MODE=NON\r\n"
                              "\r\n"
                              "[PASSWORD]\r\n"
                              "' CODE=\r\n"
                              "\r\n"
                              "[ACCES_GESTION]\r\n"
                              "CODE=\r\n"
                              "\r\n"
                              "[PUB_PATH]\r\n"
                              "REPERTOIRE=" +
                              pub +
                              "\r\n"
                              "\r\n"
                              "[TRACE_MODE]\r\n"
                              "MODE=Interm\xE9"
                              "diaire\r\n"
                              "' MODE=Complet\r\n"
                              "' MODE=Interm\xE9"
                              "diaire\r\n"
                              "' MODE=Minimum\r\n");

    // Two messages appear, the unreadable-file notice and then the folder creation. No box asks
    // for a code, since the written CODE is empty.
    ASSERT_EQ(dialogs.messages().size(), 2);
    const MessageBox unreadable = dialogs.messages().at(0);
    EXPECT_EQ(unreadable.text, kUnreadable);
    EXPECT_EQ(unreadable.title, kApplicationTitle);
    EXPECT_EQ(unreadable.icon, DialogIcon::None);
    EXPECT_EQ(unreadable.buttons, DialogButtons::Ok);
    const MessageBox usersCreated = dialogs.messages().at(1);
    EXPECT_EQ(usersCreated.text, created(appFolder + "/Users"));
    EXPECT_EQ(usersCreated.title, QStringLiteral("Dossier des utilisateurs"));
    EXPECT_EQ(usersCreated.icon, DialogIcon::Information);
    EXPECT_TRUE(dialogs.inputs().isEmpty());

    EXPECT_TRUE(QFileInfo(appFolder + "/Users").isDir());
    EXPECT_EQ(settings().UsersFolder, appFolder + "/Users");
    EXPECT_EQ(settings().PubFolder, appFolder);
    EXPECT_EQ(settings().TraceModeDefault, QStringLiteral("Intermédiaire"));
    EXPECT_EQ(settings().TraceMode, QString());
    EXPECT_EQ(settings().AdminCode, QString());

    // The next start reads that file silently and changes nothing.
    const QByteArray written = iniBytes();
    dialogs.clear();
    EXPECT_TRUE(config.GetPrivateIniString());
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(iniBytes(), written);
}

TEST_F(ConfigTest, MissingTemplateAndArchivingSectionsAreAddedToTextAndFile)
{
    writeIni("[PASSWORD]\nCODE=\n");
    // The returned text is in CR LF with the two sections added, and the same sections are
    // appended to the file on disk.
    EXPECT_EQ(config.ReadPrivateIniString(),
              QStringLiteral("[PASSWORD]\r\nCODE=\r\n[MODELE]\r\nNOM=modele_defaut.txt\r\n"
                             "[ARCHIVAGE_SEANCE]\r\nMODE=NON\r\n"));
    EXPECT_EQ(iniBytes(), QByteArray("[PASSWORD]\r\nCODE=\r\n") + kAppendedSections);
}

TEST_F(ConfigTest, OnlyAnEmptyStartUpCodeStartsWithoutQuestion)
{
    writeIni("[PASSWORD]\nCODE=\n");
    // With an empty CODE no box is shown, and the missing sections are still appended to the file.
    EXPECT_TRUE(config.GetPrivateIniString());
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(iniBytes(), QByteArray("[PASSWORD]\r\nCODE=\r\n") + kAppendedSections);
    // MODE=NON from the appended archiving section keeps automatic archiving off.
    EXPECT_FALSE(settings().AutoArchive);
}

TEST_F(ConfigTest, NormalisedText)
{
    struct Case
    {
        const char* name;
        QString file;
        QString normalised;
    };
    // Every case ends with the template and archiving sections, so nothing is appended and the
    // expected text is exactly the normalised input.
    const QString tail = QStringLiteral("[MODELE]\nNOM=m.txt\n[ARCHIVAGE_SEANCE]\nMODE=NON\n");
    const QString tailCrLf =
        QStringLiteral("[MODELE]\r\nNOM=m.txt\r\n[ARCHIVAGE_SEANCE]\r\nMODE=NON\r\n");
    // The cases spell out the normaliser's rules: only known upper-case keys under a known header
    // are kept, and a repeated header collapses. The first of two adjacent same keys wins, and a
    // comma splits items unless the item is quoted. For example, "URL=…a=1,b=2,CODE=z" keeps URL
    // cut at the first comma and turns CODE=z into a line of its own.
    const Case cases[] = {
        {"keys before the first header are dropped", "CODE=x\nURL=y\n[PASSWORD]\nCODE=a\n",
         "[PASSWORD]\r\nCODE=a\r\n"},
        {"comments, blanks and unknown keys are dropped",
         "[TRACE_MODE]\n' MODE=Complet\n\nFOO=1\nVALUE=YES\nMODE=Minimum\n",
         "[TRACE_MODE]\r\nMODE=Minimum\r\n"},
        {"items are trimmed", "   [STARTING_URL]  \n   URL=http://a.fr/  \n",
         "[STARTING_URL]\r\nURL=http://a.fr/\r\n"},
        {"of two consecutive same keys the first wins", "[STARTING_URL]\nURL=premier\nURL=second\n",
         "[STARTING_URL]\r\nURL=premier\r\n"},
        {"a whole value item after its key is dropped too",
         "[SAVE_PATH_USERS]\nMODE=RELATIVE\nMODE=ABSOLUTE\nREPERTOIRE=\\x\n",
         "[SAVE_PATH_USERS]\r\nMODE=RELATIVE\r\nREPERTOIRE=\\x\r\n"},
        {"a repeated header collapses", "[SAVEPAGE]\n[SAVEPAGE]\nVALUE=FALSE\n",
         "[SAVEPAGE]\r\nVALUE=FALSE\r\n"},
        {"a comma ends an item and the rest may be a line of its own",
         "[STARTING_URL]\nURL=http://a.fr/?a=1,b=2,CODE=z\n",
         "[STARTING_URL]\r\nURL=http://a.fr/?a=1\r\nCODE=z\r\n"},
        {"a quoted item keeps its comma", "[STARTING_URL]\n\"URL=a,b\"\n",
         "[STARTING_URL]\r\nURL=a,b\r\n"},
        {"headers and keys are matched in upper case only",
         "[PASSWORD]\n[password]\ncode=abc\nCode=abc\n", "[PASSWORD]\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeIni(c.file + tail);
        EXPECT_EQ(config.ReadPrivateIniString(), c.normalised + tailCrLf);
    }
    // Normalising shows no dialog, even when it drops content.
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(ConfigTest, StartUpCodeTypedInUpperCaseWithSpacesIsAccepted)
{
    writeIni("[PASSWORD]\nCODE=abc\n");
    dialogs.queueInput(QStringLiteral("  ABC "));
    EXPECT_TRUE(config.GetPrivateIniString());

    ASSERT_EQ(dialogs.inputs().size(), 1);
    const InputBox box = dialogs.inputs().at(0);
    EXPECT_EQ(box.title, kApplicationTitle);
    EXPECT_EQ(box.prompt, kPrompt);
    // The code box opens with a single space as its default text.
    EXPECT_EQ(box.defaultText, QStringLiteral(" "));
    // A right code makes no beep.
    EXPECT_EQ(dialogs.beeps(), 0);
}

TEST_F(ConfigTest, WrongStartUpCodeIsAskedAgainWithTheMessageAboveThePrompt)
{
    writeIni("[PASSWORD]\nCODE=abc\n");
    dialogs.queueInput(QStringLiteral("abd"));
    dialogs.queueInput(QStringLiteral(" "));
    dialogs.queueInput(QStringLiteral("abc"));
    // Each wrong entry, the blank one included, costs one beep. The next box then shows
    // kWrongPrompt and offers the wrong entry as its default text.
    EXPECT_TRUE(config.GetPrivateIniString());

    const QList<InputBox> boxes = dialogs.inputs();
    ASSERT_EQ(boxes.size(), 3);
    EXPECT_EQ(boxes.at(1).prompt, kWrongPrompt);
    EXPECT_EQ(boxes.at(1).defaultText, QStringLiteral("abd"));
    EXPECT_EQ(boxes.at(2).prompt, kWrongPrompt);
    EXPECT_EQ(boxes.at(2).defaultText, QStringLiteral(" "));
    EXPECT_EQ(dialogs.beeps(), 2);
}

TEST_F(ConfigTest, CancelledStartUpCodeEndsBeforeAnyOtherSection)
{
    writeIni("[PASSWORD]\nCODE=abc\n[SAVE_PATH_USERS]\nMODE=ABSOLUTE\nREPERTOIRE=" + in("Eleves") +
             "\n[PASSWORD]\nCODE=\n");
    dialogs.queueInput(QStringLiteral("xyz"));
    // Only one answer is queued, so the second box goes unanswered and Config returns false. It
    // stops before SAVE_PATH_USERS, which leaves the Eleves folder unmade and shows no message.
    // The later empty PASSWORD section is never reached.
    EXPECT_FALSE(config.GetPrivateIniString());

    EXPECT_EQ(dialogs.inputs().size(), 2);
    EXPECT_EQ(dialogs.beeps(), 1);
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(in("Eleves")));
}

TEST_F(ConfigTest, HashedCodesAreCheckedAndKeptAsWritten)
{
    // Hashed codes are checked with matches and kept exactly as written rather than upper-cased
    // like plain codes. AdminCode therefore keeps a hash that can still be matched later.
    const QString startUp = accesscode::hash(QStringLiteral("abc"));
    const QString admin = accesscode::hash(QStringLiteral("Prof"));
    writeIni("[PASSWORD]\nCODE=" + startUp + "\n[ACCES_GESTION]\nCODE=" + admin + "\n");
    dialogs.queueInput(QStringLiteral("abd"));
    dialogs.queueInput(QStringLiteral(" abc"));
    EXPECT_TRUE(config.GetPrivateIniString());
    EXPECT_EQ(dialogs.inputs().size(), 2);
    EXPECT_EQ(settings().AdminCode, admin);
    EXPECT_TRUE(accesscode::matches(settings().AdminCode, QStringLiteral("prof")));
}

TEST_F(ConfigTest, WithoutPasswordSectionKeoEndsSilently)
{
    writeIni("[STARTING_URL]\nURL=http://a.fr/\n' [PASSWORD]\n");
    // A commented-out PASSWORD header does not count, and without that section Config returns
    // false without a single dialog.
    EXPECT_FALSE(config.GetPrivateIniString());
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(ConfigTest, SectionValues)
{
    struct Case
    {
        const char* name;
        QString body;
        std::function<void(const AppSettings&)> check;
    };
    const Case cases[] = {
        {"a starting address is cut at a comma", "[STARTING_URL]\nURL=http://a.fr/p?x=1,y=2\n",
         [](const AppSettings& s) { EXPECT_EQ(s.StartingURL, "http://a.fr/p?x=1"); }},
        {"the first of two URL lines counts",
         "[STARTING_URL]\nURL=http://un.fr/\nURL=http://deux.fr/\n",
         [](const AppSettings& s) { EXPECT_EQ(s.StartingURL, "http://un.fr/"); }},
        {"a section read twice keeps the later value",
         "[STARTING_URL]\nURL=http://un.fr/\n[STARTING_URL]\nURL=http://deux.fr/\n",
         [](const AppSettings& s) { EXPECT_EQ(s.StartingURL, "http://deux.fr/"); }},
        {"saving pages off", "[SAVEPAGE]\nVALUE=FALSE\n",
         [](const AppSettings& s) { EXPECT_FALSE(s.SavePage); }},
        {"SAVEPAGE followed directly by RELOADPAGE", "[SAVEPAGE]\n[RELOADPAGE]\nVALUE=FALSE\n",
         [](const AppSettings& s) {
             // A header right after SAVEPAGE leaves it without a value, so it stays at its default
             // of true.
             EXPECT_TRUE(s.SavePage);
             EXPECT_FALSE(s.ReloadPage);
         }},
        {"RELOADPAGE without a value line", "[SAVEPAGE]\nVALUE=FALSE\n[RELOADPAGE]\n",
         [](const AppSettings& s) {
             EXPECT_FALSE(s.SavePage);
             EXPECT_TRUE(s.ReloadPage);
         }},
        {"RELOADPAGE true", "[RELOADPAGE]\nVALUE=TRUE\n",
         [](const AppSettings& s) { EXPECT_TRUE(s.ReloadPage); }},
        {"copy limits in MiB", "[TAILLE_MAX_RESSOURCE]\nMO=5\n[TAILLE_MAX_COPIE]\nMO=50\n",
         [](const AppSettings& s) {
             EXPECT_EQ(s.CopyResourceLimit, 5);
             EXPECT_EQ(s.CopyLimit, 50);
         }},
        {"copy limits absent", "[SAVEPAGE]\nVALUE=TRUE\n",
         [](const AppSettings& s) {
             EXPECT_EQ(s.CopyResourceLimit, 20);
             EXPECT_EQ(s.CopyLimit, 200);
         }},
        {"a copy limit that is no whole number of MiB keeps its default",
         "[TAILLE_MAX_RESSOURCE]\nMO=beaucoup\n[TAILLE_MAX_COPIE]\nMO=0\n",
         [](const AppSettings& s) {
             // A non-numeric value and a zero both keep the defaults of 20 and 200.
             EXPECT_EQ(s.CopyResourceLimit, 20);
             EXPECT_EQ(s.CopyLimit, 200);
         }},
        {"disk reserve in MiB", "[RESERVE_DISQUE]\nMO=4096\n",
         [](const AppSettings& s) { EXPECT_EQ(s.DiskReserveMiB, 4096); }},
        {"disk reserve absent or not a whole number of MiB",
         "[SAVEPAGE]\nVALUE=TRUE\n[RESERVE_DISQUE]\nMO=-5\n",
         [](const AppSettings& s) { EXPECT_EQ(s.DiskReserveMiB, 1024); }},
        {"archiving needs exactly OUI", "[ARCHIVAGE_SEANCE]\nMODE=oui\n",
         [](const AppSettings& s) { EXPECT_FALSE(s.AutoArchive); }},
        {"archiving on", "[ARCHIVAGE_SEANCE]\nMODE=OUI\n",
         [](const AppSettings& s) { EXPECT_TRUE(s.AutoArchive); }},
        {"administrator code trimmed and in upper case", "[ACCES_GESTION]\nCODE=  prof x \n",
         [](const AppSettings& s) { EXPECT_EQ(s.AdminCode, "PROF X"); }},
        {"administrator section without code gives free access", "[ACCES_GESTION]\n' CODE=prof\n",
         [](const AppSettings& s) { EXPECT_EQ(s.AdminCode, ""); }},
        {"trace mode", "[TRACE_MODE]\nMODE=Complet\n' MODE=Minimum\n",
         [](const AppSettings& s) {
             // The active MODE line sets only the default trace mode, and the chosen trace mode
             // stays empty.
             EXPECT_EQ(s.TraceModeDefault, "Complet");
             EXPECT_EQ(s.TraceMode, "");
         }},
        {"a publicity folder without mode line is ignored", "[PUB_PATH]\nREPERTOIRE=/ailleurs\n",
         [this](const AppSettings& s) {
             // Without a MODE line the folder is never resolved, so both folders keep the program
             // folder.
             EXPECT_EQ(s.PubFolder, appFolder);
             EXPECT_EQ(s.BaseFolder, appFolder);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each body follows a PASSWORD header without a code, so no box is asked. The fixture's
        // settings persist between cases, so the absent-value cases show that each run starts
        // again from defaults.
        writeIni("[PASSWORD]\n" + c.body);
        dialogs.clear();
        EXPECT_TRUE(config.GetPrivateIniString());
        c.check(settings());
        EXPECT_TRUE(dialogs.shown().isEmpty());
    }
}

TEST_F(ConfigTest, FolderValidationAndResolution)
{
    struct Case
    {
        QString folder;
        const char* mode;
        QString base;
        QString expected;
    };
    const char* abs = "MODE=ABSOLUTE";
    const char* rel = "MODE=RELATIVE";
    const QString keo = QStringLiteral("/opt/keo");
    // The fields are folder text, mode line, base and expected path, and an empty result means the
    // folder is refused. Backslashes become slashes, and RELATIVE needs a leading separator and
    // joins the text to the base. ABSOLUTE needs a leading slash or a double-slash share. For
    // example, "..\Donnees" from /opt/keo climbs to /opt and gives /opt/Donnees, while climbing
    // three levels goes past the root and is refused.
    const Case cases[] = {
        {"..\\Donnees", rel, keo, "/opt/Donnees"},
        {"\\Donnees", rel, keo, "/opt/keo/Donnees"},
        {"..\\..\\x", rel, keo, "/x"},
        {"..\\..\\..\\x", rel, keo, ""},
        {"../Donnees/Eleves", rel, keo, "/opt/Donnees/Eleves"},
        {"/data/Eleves", abs, keo, "/data/Eleves"},
        {"/data/Eleves", rel, keo, "/opt/keo/data/Eleves"},
        {"D:\\Eleves", abs, keo, ""},
        {"D:\\Eleves", rel, keo, ""},
        {"//serveur/partage/Eleves", abs, keo, "//serveur/partage/Eleves"},
        {"\\\\serveur\\partage", abs, keo, "//serveur/partage"},
        {"//serveur/./partage", abs, keo, ""},
        {"/data//Eleves", abs, keo, ""},
        {"/data/Eleves/", abs, keo, ""},
        {"/data/El*ves", abs, keo, ""},
        {"/data/\"Eleves\"", abs, keo, ""},
        {"/data/<Eleves>", rel, keo, ""},
        {"/data/El|ves", abs, keo, ""},
        {"/data/El?ves", abs, keo, ""},
        {"/data/../Eleves", abs, keo, ""},
        {"/da:ta", abs, keo, ""},
        {"Eleves", abs, keo, ""},
        {"Eleves", rel, keo, ""},
        {"", abs, keo, ""},
        {"", rel, keo, ""},
        {"/data/Eleves", "MODE=AUTRE", keo, ""},
        {"\\a\\..\\b", rel, keo, "/opt/b"},
        {"/x..y", rel, keo, "/opt/keo/x..y"},
        {"\\Donnees", rel, "", "/Donnees"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.folder + " " + c.mode + " " + c.base));
        // Nom_de_Dossier is called without a Config instance, and the base folder need not exist.
        EXPECT_EQ(Config::Nom_de_Dossier(c.folder, QString::fromLatin1(c.mode), c.base),
                  c.expected);
    }
}

TEST_F(ConfigTest, RelativeUsersFolderIsResolvedAgainstTheProgramAndCreatedOnce)
{
    // A trailing backslash is accepted in the file. The path "..\" climbs from the KEO program
    // folder to the sandbox, where Eleves is made once and also becomes the base folder.
    writeIni("[SAVE_PATH_USERS]\nMODE=RELATIVE\nREPERTOIRE=..\\Eleves\\\n[PASSWORD]\n");
    EXPECT_TRUE(config.GetPrivateIniString());

    const QString eleves = in("Eleves");
    EXPECT_EQ(settings().UsersFolder, eleves);
    EXPECT_EQ(settings().BaseFolder, eleves);
    EXPECT_TRUE(QFileInfo(eleves).isDir());
    EXPECT_EQ(messageTexts(), QStringList{created(eleves)});
}

TEST_F(ConfigTest, PublicityFolderAfterUsersFolderResolvesAgainstTheUsersFolder)
{
    // PUB_PATH follows the users folder, so its relative path joins Eleves rather than the program
    // folder, and the base folder follows it.
    writeIni("[SAVE_PATH_USERS]\nMODE=RELATIVE\nREPERTOIRE=..\\Eleves\n"
             "[PUB_PATH]\nMODE=RELATIVE\nREPERTOIRE=\\pub\n[PASSWORD]\n");
    EXPECT_TRUE(config.GetPrivateIniString());
    EXPECT_EQ(settings().PubFolder, in("Eleves/pub"));
    EXPECT_EQ(settings().BaseFolder, in("Eleves/pub"));
}

TEST_F(ConfigTest, InvalidUsersFolderKeepsTheDefaultAndEmptiesTheBase)
{
    // A drive letter is refused, so the default folder is kept and created, and the base folder is
    // emptied.
    writeIni("[SAVE_PATH_USERS]\nMODE=ABSOLUTE\nREPERTOIRE=D:\\Eleves\n[PASSWORD]\n");
    EXPECT_TRUE(config.GetPrivateIniString());
    EXPECT_EQ(settings().UsersFolder, appFolder + "/Users");
    EXPECT_EQ(settings().BaseFolder, QString());
    EXPECT_EQ(messageTexts(), QStringList{created(appFolder + "/Users")});
}

TEST_F(ConfigTest, AbsoluteUsersFolderIsCreatedLevelByLevelWithOneMessage)
{
    const QString deep = in("ecole/classes/Eleves");
    // Three missing levels are created in one go with a single message. A second run finds the
    // folder already there and shows nothing.
    writeIni("[SAVE_PATH_USERS]\nMODE=ABSOLUTE\nREPERTOIRE=" + deep + "\n[PASSWORD]\n");
    EXPECT_TRUE(config.GetPrivateIniString());
    EXPECT_TRUE(QFileInfo(deep).isDir());
    EXPECT_EQ(messageTexts(), QStringList{created(deep)});

    dialogs.clear();
    EXPECT_TRUE(config.GetPrivateIniString());
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(ConfigTest, UsersFolderThatCannotBeCreatedFallsBackToTheDefault)
{
    sandbox.write("fichier.txt", "x");
    // A path below a regular file cannot be created. Config beeps once, shows kAlert, then creates
    // the default folder and shows its own message.
    writeIni("[SAVE_PATH_USERS]\nMODE=ABSOLUTE\nREPERTOIRE=" + in("fichier.txt/Users") +
             "\n[PASSWORD]\n");
    EXPECT_TRUE(config.GetPrivateIniString());

    EXPECT_EQ(settings().UsersFolder, appFolder + "/Users");
    EXPECT_TRUE(QFileInfo(appFolder + "/Users").isDir());
    ASSERT_EQ(dialogs.messages().size(), 2);
    const MessageBox alert = dialogs.messages().at(0);
    EXPECT_EQ(alert.text, kAlert);
    EXPECT_EQ(alert.title, kApplicationTitle);
    EXPECT_EQ(alert.buttons, DialogButtons::Ok);
    const MessageBox fallback = dialogs.messages().at(1);
    EXPECT_EQ(fallback.text, createdByDefault(appFolder + "/Users"));
    EXPECT_EQ(fallback.title, QStringLiteral("Dossier des utilisateurs"));
    EXPECT_EQ(fallback.icon, DialogIcon::Information);
    EXPECT_EQ(dialogs.beeps(), 1);

    // A regular file where the users folder should be is no folder either.
    dialogs.clear();
    writeIni("[SAVE_PATH_USERS]\nMODE=ABSOLUTE\nREPERTOIRE=" + in("fichier.txt") +
             "\n[PASSWORD]\n");
    EXPECT_TRUE(config.GetPrivateIniString());
    // The default folder already exists from the first part, so the alert is the only message
    // left.
    EXPECT_EQ(messageTexts(), QStringList{kAlert});
    EXPECT_EQ(settings().UsersFolder, appFolder + "/Users");
}

TEST_F(ConfigTest, IniFileThatCannotBeReadGoesOnWithTheDefaults)
{
    // A directory named KEO.ini cannot be read as a file. Both read messages appear, the defaults
    // stay in place and the run goes on.
    QDir().mkpath(appFolder + "/KEO.ini");
    EXPECT_TRUE(config.GetPrivateIniString());

    EXPECT_EQ(messageTexts(),
              (QStringList{kUnreadable, kNothingRead, created(appFolder + "/Users")}));
    EXPECT_TRUE(QFileInfo(appFolder + "/KEO.ini").isDir());
    // Nothing is written in the program folder, so no default file replaces the directory.
    EXPECT_EQ(QDir(appFolder).entryList(QDir::Files), QStringList());
    EXPECT_EQ(settings().UsersFolder, appFolder + "/Users");
}

TEST_F(ConfigTest, BadContentNeverBreaksTheReader)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        bool goesOn;
    };
    // Bytes derived from the loop index, so every run sees the same content.
    QByteArray binary;
    for (int i = 0; i < 4096; ++i)
        binary.append(static_cast<char>((i * 37 + 11) % 256));
    // Without quotes, so that the section between the two halves stays a line of its own.
    QByteArray unquoted = binary;
    unquoted.replace('"', 'x');
    const QByteArray longValue(10 * 1024 * 1024, 'a');
    const QByteArray commas(1024 * 1024, ',');
    // goesOn is the expected return of GetPrivateIniString. Only files with a usable PASSWORD
    // section and no code demanded return true. The unclosed quote carries CODE=abc into a single
    // item that brings a code, and with no answer queued the start ends.
    const Case cases[] = {
        {"empty file", "", false},
        {"binary bytes", binary, false},
        {"binary bytes around a section",
         unquoted + "\r\n[PASSWORD]\r\n\x01\x02" + QByteArray(1, '\0') + ",CODE=\r\n" + unquoted,
         true},
        {"an unclosed quote runs to the end and brings a code",
         "[PASSWORD]\r\n\"CODE=abc\r\n[SAVEPAGE]\r\n", false},
        {"a line of a million commas", "[PASSWORD]\r\n" + commas + "\r\n", true},
        {"10 MB line without line end", longValue, false},
        {"keys without sections", "CODE=abc\r\nURL=x\r\nMODE=OUI\r\nVALUE=FALSE\r\n", false},
        {"sections without keys",
         "[SAVE_PATH_USERS]\r\n[STARTING_URL]\r\n[ARCHIVAGE_SEANCE]\r\n[PASSWORD]\r\n"
         "[ACCES_GESTION]\r\n[PUB_PATH]\r\n[TRACE_MODE]\r\n[SAVEPAGE]\r\n[RELOADPAGE]\r\n",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sandbox.write("KEO/KEO.ini", c.bytes);
        dialogs.clear();
        EXPECT_EQ(config.GetPrivateIniString(), c.goesOn);
    }

    // The last case, sections without keys, leaves every checked setting at its default.
    EXPECT_EQ(settings().UsersFolder, appFolder + "/Users");
    EXPECT_TRUE(settings().SavePage);
    EXPECT_TRUE(settings().ReloadPage);
    EXPECT_EQ(settings().AdminCode, QString());
}

TEST_F(ConfigTest, EmptyFileGainsOnlyTheAppendedSections)
{
    sandbox.write("KEO/KEO.ini", "");
    // An empty file has no PASSWORD section, so the start fails. The missing sections are still
    // appended, and nothing else is written.
    EXPECT_FALSE(config.GetPrivateIniString());
    EXPECT_EQ(iniBytes(), kAppendedSections);
}

TEST_F(ConfigTest, LongValueIsKeptWhole)
{
    const QByteArray longValue(10 * 1024 * 1024, 'a');
    sandbox.write("KEO/KEO.ini", "[PASSWORD]\r\n[STARTING_URL]\r\nURL=" + longValue + "\r\n");
    // A 10 MiB URL is read whole with no length cap, and the start still succeeds.
    EXPECT_TRUE(config.GetPrivateIniString());
    EXPECT_EQ(settings().StartingURL.size(), longValue.size());
}

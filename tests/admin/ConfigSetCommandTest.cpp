/*
 * Checks keo-admin config --set, which changes named configuration fields, writes them into
 * KEO.ini and prints the resulting listing. SetUp first runs config with no words so that a
 * default KEO.ini exists, then creates the Eleves folder used as a users folder. Each test sets
 * fields and then compares the printed values, through printed(), and the bytes of KEO.ini. The
 * tests cover the file layout written, reading the file back, the separate --save-template step
 * for the template line, and the usage errors that must leave KEO.ini as it was.
 */
#include "AdminRun.h"
#include "TempProgramFolder.h"

#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace keo::test;

namespace {

class AdminConfigSet : public ::testing::Test
{
protected:
    TempProgramFolder folder{TempProgramFolder::WithDeliveredFiles};

    void SetUp() override
    {
        // The default file, as a first start writes it.
        ASSERT_EQ(config({}).status, 0);
        // Eleves must exist before it is set, since setting UsersFolder to a missing folder is
        // refused.
        QDir().mkpath(folder.file("Eleves"));
    }

    AdminRun config(const QStringList& words)
    {
        // The given words follow the config command and the test's program folder.
        return runAdmin(QStringList{"config", "--app-folder", folder.path()} + words);
    }

    QString printed(const AdminRun& run, const QString& field) const
    {
        // The first line that starts with the field name and "=" gives the value after the "=".
        for (const QString& line : run.out.split(u'\n')) {
            if (line.startsWith(field + u'='))
                return line.mid(field.size() + 1);
        }
        // A field that is not printed gives (absent), so a missing line fails the comparison
        // instead of matching an empty value.
        return QStringLiteral("(absent)");
    }
};

} // namespace

TEST_F(AdminConfigSet, ValuesAreSavedAsThePanelSavesThemAndReadBack)
{
    const QString eleves = folder.file("Eleves");
    const QString app = folder.path();
    const AdminRun set =
        config({"--set", "StartingURL=http://ecole.fr/accueil", QStringLiteral("TraceMode=Minimum"),
                "AutoArchive=true", "AdminCode= prof ", "UsersFolder=" + eleves});
    ASSERT_EQ(set.status, 0) << set.err.toStdString();
    EXPECT_EQ(printed(set, "StartingURL"), QStringLiteral("http://ecole.fr/accueil"));
    EXPECT_EQ(printed(set, "TraceMode"), QStringLiteral("Minimum"));
    EXPECT_EQ(printed(set, "AutoArchive"), QStringLiteral("true"));
    EXPECT_EQ(printed(set, "AdminCode"), QStringLiteral("(défini)"));
    EXPECT_EQ(printed(set, "UsersFolder"), eleves);

    const QByteArray ini = folder.read("KEO.ini");
    // Each changed value is written on its own line, and the former value is kept below it as a
    // line starting with a quote. For example, AutoArchive=true becomes MODE=OUI above ' MODE=NON,
    // and UsersFolder becomes MODE=ABSOLUTE with the new REPERTOIRE above the former one. The
    // expected text is CRLF-separated and compared as Latin-1 bytes.
    const QByteArray written =
        crlf("'KEO - fichier de configuration par d\xe9"
             "faut\n\n[SAVE_PATH_USERS]\nMODE=ABSOLUTE\nREPERTOIRE=" +
             eleves.toUtf8() + "\n' REPERTOIRE=" + app.toUtf8() +
             "/Users\n\n[STARTING_URL]\nURL=http://ecole.fr/accueil\n' URL=\n\n[MODELE]\n"
             "NOM=modele_defaut.txt\n\n[ARCHIVAGE_SEANCE]\nMODE=OUI\n' MODE=NON\n\n[PASSWORD]\n"
             "' CODE=\n\n[ACCES_GESTION]\nCODE=XXHASHXX\n' CODE=\n\n[PUB_PATH]\nREPERTOIRE=" +
             app.toUtf8() +
             "\n\n[TRACE_MODE]\nMODE=Minimum\n' MODE=Interm\xe9"
             "diaire\n' MODE=Complet\n' MODE=Interm\xe9"
             "diaire\n");
    // The hash is salted: only its form is known.
    QString pattern = QRegularExpression::escape(QString::fromLatin1(written));
    // The whole file is escaped so it must match exactly, except the hash line, which only has to
    // be pbkdf2$ followed by hex digits and dollar signs.
    pattern.replace(QStringLiteral("XXHASHXX"), QStringLiteral("pbkdf2\\$[0-9a-f$]+"));
    const QRegularExpression expected(QRegularExpression::anchoredPattern(pattern));
    EXPECT_TRUE(expected.match(QString::fromLatin1(ini)).hasMatch()) << ini.constData();
    // The plain code prof must not appear in the file in any letter case.
    EXPECT_FALSE(ini.toUpper().contains("PROF"));

    // Start-up reads back what was saved; saving the same values again changes nothing.
    const AdminRun again = config({});
    EXPECT_EQ(printed(again, "StartingURL"), QStringLiteral("http://ecole.fr/accueil"));
    EXPECT_EQ(printed(again, "TraceModeDefault"), QStringLiteral("Minimum"));
    EXPECT_EQ(printed(again, "AutoArchive"), QStringLiteral("true"));
    EXPECT_EQ(printed(again, "AdminCode"), QStringLiteral("(défini)"));
    EXPECT_EQ(printed(again, "UsersFolder"), eleves);
    ASSERT_EQ(config({"--set", "StartingURL=http://ecole.fr/accueil"}).status, 0);
    // Setting a value already held rewrites nothing: the file stays byte for byte the same, with
    // no new quoted line added.
    EXPECT_EQ(folder.read("KEO.ini"), ini);

    // An empty code gives the free access back.
    ASSERT_EQ(config({"--set", "AdminCode="}).status, 0);
    EXPECT_EQ(printed(config({}), "AdminCode"), QStringLiteral("(vide)"));
    // An emptied administration code is written as a bare CODE= line.
    EXPECT_TRUE(folder.read("KEO.ini").contains("[ACCES_GESTION]\r\nCODE=\r\n"));
}

TEST_F(AdminConfigSet, ATemplateIsWrittenOnlyWhenAskedFor)
{
    // Chosen but not asked for: the choice holds for this run, the template line stays.
    const AdminRun chosen = config({"--set", "TemplateFile=modele_fiche.txt"});
    ASSERT_EQ(chosen.status, 0) << chosen.err.toStdString();
    // A bare file name is looked up in the program's modeles folder.
    EXPECT_EQ(printed(chosen, "TemplateFile"), folder.file("modeles/modele_fiche.txt"));
    EXPECT_TRUE(folder.read("KEO.ini").contains("[MODELE]\r\nNOM=modele_defaut.txt\r\n"));

    const AdminRun set = config({"--set", "TemplateFile=modele_fiche.txt", "--save-template"});
    ASSERT_EQ(set.status, 0) << set.err.toStdString();
    EXPECT_EQ(printed(set, "TemplateFile"), folder.file("modeles/modele_fiche.txt"));
    EXPECT_TRUE(folder.read("KEO.ini").contains(
        "[MODELE]\r\nNOM=modele_fiche.txt\r\n' NOM=modele_defaut.txt\r\n"));
    EXPECT_EQ(printed(config({}), "TemplateFile"), folder.file("modeles/modele_fiche.txt"));

    // Without it, the template line is kept as it is.
    ASSERT_EQ(config({"--set", "StartingURL=http://a.fr"}).status, 0);
    EXPECT_TRUE(folder.read("KEO.ini").contains("[MODELE]\r\nNOM=modele_fiche.txt\r\n"));
}

TEST_F(AdminConfigSet, BadWordsAreUsageErrorsAndLeaveKeoIniUntouched)
{
    const QByteArray before = folder.read("KEO.ini");
    // Each case is a word list and a piece of the message it must print. Values holding a comma
    // are refused, for StartingURL as for UsersFolder, because KEO.ini cannot contain them.
    const struct
    {
        QStringList words;
        const char* told;
    } cases[] = {
        {{"--set"}, "--set attend au moins un CHAMP=VALEUR"},
        {{"--set", "Couleur=bleu"}, "champ inconnu « Couleur »"},
        {{"--set", "StartingURL"}, "« StartingURL » n'est pas de la forme CHAMP=VALEUR"},
        {{"--set", "AutoArchive=oui"}, "AutoArchive attend true ou false"},
        {{"--set", "TraceMode=complet"}, "TraceMode attend Complet, Intermédiaire ou Minimum"},
        {{"--set", "StartingURL=http://a.fr/?a=1,2"}, "StartingURL ne peut contenir"},
        {{"--set", "StartingURL=http://a.fr", "UsersFolder=/proc/sys"},
         "KEO ne peut pas écrire dans le dossier « /proc/sys »"},
        {{"--set", "UsersFolder=/absent/Eleves"}, "le dossier « /absent/Eleves » n'existe pas"},
        {{"--set", "UsersFolder=/srv/a,b"}, "KEO.ini ne peut contenir le dossier"},
        {{"--set", "TemplateFile=../KEO.ini"}, "TemplateFile attend le nom d'un fichier"},
        {{"--set", "TemplateFile=modele_absent.txt"}, "n'est pas un modèle valable"},
        {{"--set", "StartingURL=http://a.fr", "--users-folder", "/tmp"},
         "--users-folder ne se combine pas avec --set"},
        {{"en-trop"}, "arguments incorrects pour « config »"},
    };
    // Every case must end with status 2, print nothing on standard output, name the problem and
    // show the config usage line. KEO.ini must also stay byte for byte unchanged: the case with a
    // valid StartingURL before a bad UsersFolder shows that no field is saved when any later one
    // is refused.
    for (const auto& c : cases) {
        const AdminRun run = config(c.words);
        const std::string shown = c.words.join(' ').toStdString();
        EXPECT_EQ(run.status, 2) << shown;
        EXPECT_TRUE(run.out.isEmpty()) << shown;
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.told))) << shown << run.err.toStdString();
        EXPECT_TRUE(
            run.err.contains(QStringLiteral("Utilisation : keo-admin config [--set CHAMP=VALEUR... "
                                            "[--save-template]]")))
            << shown;
        EXPECT_EQ(folder.read("KEO.ini"), before) << shown;
    }
}

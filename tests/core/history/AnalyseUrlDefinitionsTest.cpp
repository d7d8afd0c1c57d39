/*
 * Tests how AnalyseURL reads the search-engine definition files. ReadMoteurs reads, in name order,
 * the files of a folder whose names start with "Moteur_" in any case, and ReadUnMoteur splits each
 * line on tabs into at most nine fields, the first being a bracketed tag that chooses the list the
 * record is appended to. Valide and A_Eliminer then look up those lists and return the matching
 * record's name through their first argument. Fixtures are copied from the test data folder into
 * the program folder's Moteurs folder, where the TestProgram base provides the folder, dialogs and
 * error handler.
 */
#include "HangGuard.h"
#include "TestProgram.h"
#include "core/history/Analyse_URL.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace keo;
using keo::test::TestProgram;

namespace {

QByteArray fixture(const char* name)
{
    QFile f(QStringLiteral(KEO_TEST_DATA_DIR "/moteurs/") + QLatin1String(name));
    // A fixture that cannot be opened is written as an empty file and so adds no definitions.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class AnalyseUrlDefinitions : public ::testing::Test, public TestProgram
{
protected:
    AnalyseURL moteurs;

    const EngineDefinitions& defs() const { return moteurs.definitions(); }

    // Each call reads the whole folder again, so fixtures copied by earlier calls in the same test
    // are read too.
    void readFixture(const char* name)
    {
        folder.write(QStringLiteral("Moteurs/Moteur_") + QLatin1String(name), fixture(name));
        moteurs.ReadMoteurs(app.errors, app.program.file(QStringLiteral("Moteurs")));
    }
};

} // namespace

TEST_F(AnalyseUrlDefinitions, EveryTagGoesToItsList)
{
    readFixture("all_tags.txt");
    EXPECT_TRUE(dialogs.shown().isEmpty());
    ASSERT_EQ(defs().count(), 10);

    auto urlIndic = [](const CarMotUrlIndic& r) { return QStringList{r.Nom, r.URL, r.Indic}; };
    EXPECT_EQ(urlIndic(defs().UrlValide.at(0)), QStringList({"Valide", "h", "/v"}));
    EXPECT_EQ(urlIndic(defs().UrlElimine.at(0)), QStringList({"Elimine", "h", "/e"}));
    EXPECT_EQ(urlIndic(defs().AppelSimple.at(0)), QStringList({"Simple", "h", "/s"}));
    EXPECT_EQ(urlIndic(defs().AppelThematique.at(0)), QStringList({"Thematique", "h", "/t"}));
    EXPECT_EQ(urlIndic(defs().AppelAvance.at(0)), QStringList({"Avance", "h", "/a"}));

    auto rech = [](const CarMotRech& r) {
        return QStringList{r.Nom, r.URL, r.Indic, r.Sans, r.Equ, r.IdPaquet};
    };
    EXPECT_EQ(rech(defs().AppelIndirect.at(0)),
              QStringList({"Indirect", "h", "/i", "sans", "?", "pi="}));
    EXPECT_EQ(rech(defs().RechercheSimple.at(0)),
              QStringList({"RSimple", "h", "/rs", "sans=", "q=", "start="}));
    EXPECT_EQ(rech(defs().RechercheAvance.at(0)),
              QStringList({"RAvance", "h", "/ra", "safe=", "as_q=", "start="}));

    const CarMotRechTheme& theme = defs().RechercheThematique.at(0);
    EXPECT_EQ(
        QStringList({theme.Nom, theme.URL, theme.Indic, theme.Equ, theme.Theme, theme.IdPaquet}),
        QStringList({"RThème", "h", "/rt", "q=", "cat=", "p="}));
    const CarMotRechComplexe& complexe = defs().AvanceComplexe.at(0);
    EXPECT_EQ(QStringList({complexe.Nom, complexe.URL, complexe.Indic, complexe.Booleen,
                           complexe.Param, complexe.Valeur, complexe.Equ, complexe.IdPaquet}),
              QStringList({"Complexe", "h", "/c", "ET", "mode=", "avance", "all=", "pg="}));
}

TEST_F(AnalyseUrlDefinitions, FaultyLinesNeverStopTheReading)
{
    readFixture("missing_tab.txt");
    // The joined fields shift the others; a tag glued to its name is no tag.
    ASSERT_EQ(defs().RechercheSimple.size(), 1);
    // Two fields are joined by a space in URL, and every field after them lands one place to the
    // left.
    const CarMotRech& shifted = defs().RechercheSimple.at(0);
    EXPECT_EQ(shifted.URL, "h /search");
    EXPECT_EQ(shifted.Indic, "");
    EXPECT_EQ(shifted.Sans, "q=");
    EXPECT_EQ(shifted.Equ, "start=");
    EXPECT_EQ(shifted.IdPaquet, "");
    ASSERT_EQ(defs().UrlValide.size(), 1);
    EXPECT_EQ(defs().UrlValide.at(0).Indic, "");
    EXPECT_TRUE(defs().AppelSimple.isEmpty());

    readFixture("twenty_fields.txt");
    // Fields beyond the ninth are dropped.
    ASSERT_EQ(defs().AvanceComplexe.size(), 1);
    EXPECT_EQ(defs().AvanceComplexe.at(0).IdPaquet, "pg=");
    EXPECT_EQ(defs().UrlValide.last().Indic, "");

    // Empty fields between tabs are kept, and fields past the ninth ("j" and "k") are dropped.
    const EngineLine ligne = EngineDefinitions::DispatchElement("a\tb\t\t\td\t\t\t\ti\tj\tk");
    EXPECT_EQ(QStringList(ligne.begin(), ligne.end()),
              QStringList({"a", "b", "", "", "d", "", "", "", "i"}));
    // An empty line still yields a first field, which is empty.
    EXPECT_EQ(EngineDefinitions::DispatchElement("")[0], "");

    // The binary fixture still gives records that Valide and A_Eliminer match, and no box is
    // shown.
    readFixture("binary.txt");
    QString nom;
    EXPECT_TRUE(moteurs.Valide(nom, "hb", "/x"));
    EXPECT_EQ(nom, "Binaire");
    EXPECT_TRUE(moteurs.A_Eliminer(nom, "hb", "/pub/1"));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(AnalyseUrlDefinitions, OnlyEngineFilesInNameOrder)
{
    // Only the first three names start with "Moteur_" in some case; Autre.txt, Moteur.txt, the
    // subfolder and its file are skipped, and the names sort without regard to case, giving A
    // before b.
    folder.write("Moteurs/Moteur_b.txt", "[URL VALIDE]\tB\th\t\r\n");
    folder.write("Moteurs/moteur_A.txt", "[URL VALIDE]\tA\th\t\r\n");
    folder.write("Moteurs/MOTEUR_c", "[URL VALIDE]\tC\th\t\r\n");
    folder.write("Moteurs/Autre.txt", "[URL VALIDE]\tX\th\t\r\n");
    folder.write("Moteurs/Moteur.txt", "[URL VALIDE]\tY\th\t\r\n");
    folder.write("Moteurs/Moteur_dossier/Moteur_z.txt", "[URL VALIDE]\tZ\th\t\r\n");
    // A pipe would block whoever opens it: it is no definition file.
    ASSERT_EQ(::mkfifo(folder.file("Moteurs/Moteur_tube").toLocal8Bit().constData(), 0600), 0);

    moteurs.ReadMoteurs(app.errors, app.program.file(QStringLiteral("Moteurs")));
    QStringList names;
    for (const CarMotUrlIndic& entry : defs().UrlValide)
        names << entry.Nom;
    EXPECT_EQ(names, QStringList({"A", "B", "C"}));
    QString nom;
    // Valide returns the first match in list order, here A's record.
    EXPECT_TRUE(moteurs.Valide(nom, "h", "/"));
    EXPECT_EQ(nom, "A");

    // Read again, the lists start afresh.
    moteurs.ReadMoteurs(app.errors, app.program.file(QStringLiteral("Moteurs")));
    // The lists are cleared before a new read, so the count stays at 3 rather than 6.
    EXPECT_EQ(defs().count(), 3);
}

TEST_F(AnalyseUrlDefinitions, AHundredThousandLines)
{
    QByteArray text;
    for (int i = 0; i < 100000; ++i)
        text += "[RECHERCHE SIMPLE]\tM" + QByteArray::number(i) + "\th" + QByteArray::number(i) +
                "\t/search\t\tq=\tstart=\r\n";
    folder.write("Moteurs/Moteur_grand.txt", text);
    QElapsedTimer timer;
    timer.start();
    moteurs.ReadMoteurs(app.errors, app.program.file(QStringLiteral("Moteurs")));
    EXPECT_EQ(defs().RechercheSimple.size(), 100000);
    // The whole read must finish within the hang guard, and the last name shows the lines kept
    // their order.
    EXPECT_LT(timer.elapsed(), keo::test::kHangGuardMs);
    EXPECT_EQ(defs().RechercheSimple.last().Nom, "M99999");
}

TEST_F(AnalyseUrlDefinitions, AFileThatCannotBeReadIsSkippedSilently)
{
    readFixture("all_tags.txt");
    // A missing file and a folder passed as a file are both skipped with no box and no log file.
    moteurs.ReadUnMoteur(app.errors, folder.file("Moteurs/Moteur_absent.txt"));
    moteurs.ReadUnMoteur(app.errors, folder.file("Moteurs"));
    EXPECT_EQ(defs().count(), 10);
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_FALSE(folder.exists("KEO_ERR.LOG"));
}

TEST_F(AnalyseUrlDefinitions, AMissingFolderIsReportedAndLeavesNoDefinitions)
{
    // A record added by hand shows that a failed read also clears what was there; Ignore is queued
    // so the handler returns.
    moteurs.definitions().addText("[URL VALIDE]\tAncien\th\t");
    dialogs.queueAnswer(DialogAnswer::Ignore);
    moteurs.ReadMoteurs(app.errors, app.program.file(QStringLiteral("Moteurs")));

    EXPECT_EQ(defs().count(), 0);
    ASSERT_EQ(dialogs.messages().size(), 1);
    const MessageBox box = dialogs.messages().at(0);
    EXPECT_EQ(box.title, "Analyse_URL.ReadMoteurs()");
    EXPECT_EQ(box.text,
              "Erreur 76 à la ligne 10.\r\nChemin d'accès introuvable : " + folder.file("Moteurs"));
    EXPECT_EQ(box.buttons, DialogButtons::AbortRetryIgnore);
    EXPECT_TRUE(folder.read("KEO_ERR.LOG").contains("Erreur 76 dans (Analyse_URL.ReadMoteurs)"));

    QString nom;
    EXPECT_FALSE(moteurs.Valide(nom, "h", "/"));
}

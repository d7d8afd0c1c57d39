/*
 * Checks the url command. It analyses each address in the order given and prints one block of
 * Key=value lines per address, with a blank line between blocks. Engine fields appear only when an
 * engine definition under Moteurs matches. The first test uses the delivered definitions, and the
 * second writes its own definitions to show a query carried over through //LAST//. Without a
 * Moteurs folder the command reports the error, still prints every block, and returns status 1.
 */
#include "AdminRun.h"
#include "TempProgramFolder.h"

#include <gtest/gtest.h>

using namespace keo::test;

TEST(AdminUrl, AnalysesAddressesInOrderAsTheHistoryDoes)
{
    TempProgramFolder folder(TempProgramFolder::WithDeliveredFiles);
    const AdminRun run = runAdmin(
        {"url", "https://www.google.fr/search?q=r%C3%A9volution+fran%C3%A7aise&start=10",
         "https://www.google.fr/url?sa=t&url=https%3A%2F%2Ffr.wikipedia.org%2F",
         "https://fr.wikipedia.org/wiki/R%C3%A9volution_fran%C3%A7aise#Causes", "about:blank",
         "https://www.bing.com/search?hl=fr", "--app-folder", folder.path()});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.err, "");
    // Google search: the query is percent-decoded from UTF-8 with '+' as a space, and start=10
    // gives Paquet=10.
    EXPECT_EQ(run.out, QStringLiteral("Protocole=https:\n"
                                      "Separateur=//\n"
                                      "Serveur=www.google.fr\n"
                                      "Chemin=/\n"
                                      "Fichier=search?q=r%C3%A9volution+fran%C3%A7aise&start=10\n"
                                      "Extension=\n"
                                      "Signet=\n"
                                      "Reste=/search?q=r%C3%A9volution+fran%C3%A7aise&start=10\n"
                                      "Elimine=non\n"
                                      "Moteur=oui\n"
                                      "NomMoteur=Google\n"
                                      "TypeRech=Simple\n"
                                      "EqRech=révolution française\n"
                                      "Theme=\n"
                                      "Paquet=10\n"
                                      "Autre=\n"
                                      "\n"
                                      "Protocole=https:\n"
                                      "Separateur=//\n"
                                      "Serveur=www.google.fr\n"
                                      "Chemin=/\n"
                                      "Fichier=url?sa=t&url=https%3A%2F%2Ffr.wikipedia\n"
                                      "Extension=.org%2F\n"
                                      "Signet=\n"
                                      "Reste=/url?sa=t&url=https%3A%2F%2Ffr.wikipedia.org%2F\n"
                                      "Elimine=oui\n"
                                      "NomElimine=Google (redirection)\n"
                                      "Moteur=non\n"
                                      "\n"
                                      "Protocole=https:\n"
                                      "Separateur=//\n"
                                      "Serveur=fr.wikipedia.org\n"
                                      "Chemin=/wiki/\n"
                                      "Fichier=R%C3%A9volution_fran%C3%A7aise#Causes\n"
                                      "Extension=\n"
                                      "Signet=\n"
                                      "Reste=/wiki/R%C3%A9volution_fran%C3%A7aise#Causes\n"
                                      "Elimine=non\n"
                                      "Moteur=non\n"
                                      "\n"
                                      "Protocole=\n"
                                      "Separateur=\n"
                                      "Serveur=about:blank\n"
                                      "Chemin=\n"
                                      "Fichier=\n"
                                      "Extension=\n"
                                      "Signet=\n"
                                      "Reste=\n"
                                      "Elimine=non\n"
                                      "Moteur=non\n"
                                      "\n"
                                      "Protocole=https:\n"
                                      "Separateur=//\n"
                                      "Serveur=www.bing.com\n"
                                      "Chemin=/\n"
                                      "Fichier=search?hl=fr\n"
                                      "Extension=\n"
                                      "Signet=\n"
                                      "Reste=/search?hl=fr\n"
                                      "Elimine=non\n"
                                      "Moteur=oui\n"
                                      "NomMoteur=Bing\n"
                                      "TypeRech=***\n"
                                      "EqRech=\n"
                                      "Theme=\n"
                                      "Paquet=\n"
                                      "Autre=/search?hl=fr\n"));
}

namespace {

// The lines of the engine part of each block.
QStringList requests(const QString& out)
{
    // Splits at blank lines; a block without an engine part becomes an empty string.
    QStringList blocks;
    for (const QString& block : out.split(QStringLiteral("\n\n"))) {
        QStringList kept;
        for (const QString& line : block.split(u'\n')) {
            if (line.startsWith("NomMoteur=") || line.startsWith("TypeRech=") ||
                line.startsWith("EqRech=") || line.startsWith("Paquet="))
                kept << line;
        }
        // The four fields are joined with spaces, so each block compares as one line.
        blocks << kept.join(u' ');
    }
    return blocks;
}

} // namespace

TEST(AdminUrl, TheLastQueryCarriesFromOneAddressToTheNext)
{
    TempProgramFolder folder;
    // Engine Essai on server m has a search page with q= and start=, and a /next page that reuses
    // the last query through //LAST// with page=; engine Autre on server n has only a search page.
    folder.write("Moteurs/Moteur_essai.txt",
                 "[URL VALIDE]\tEssai\tm\t\r\n"
                 "[RECHERCHE SIMPLE]\tEssai\tm\t/search\t\tq=\tstart=\r\n"
                 "[RECHERCHE SIMPLE]\tEssai\tm\t/next\t\t//LAST//\tpage=\r\n"
                 "[URL VALIDE]\tAutre\tn\t\r\n"
                 "[RECHERCHE SIMPLE]\tAutre\tn\t/search\t\tq=\tstart=\r\n");
    // "caf%E9" is single-byte percent-encoding and "th%C3%A9" is UTF-8; both decode, to "café" and
    // "thé".
    const AdminRun run = runAdmin({"url", "http://m/search?q=caf%E9", "http://m/next?page=2",
                                   "http://n/search?q=th%C3%A9", "http://m/next?page=3",
                                   "--app-folder", folder.path()});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    // With no start= the packet is 1; /next?page=2 takes Essai's last query "café"; after Autre's
    // address the /next page of Essai gets no query and TypeRech=***.
    EXPECT_EQ(requests(run.out),
              QStringList({"NomMoteur=Essai TypeRech=Simple EqRech=café Paquet=1",
                           "NomMoteur=Essai TypeRech=Simple EqRech=café Paquet=2",
                           "NomMoteur=Autre TypeRech=Simple EqRech=thé Paquet=1",
                           "NomMoteur=Essai TypeRech=*** EqRech= Paquet="}));
}

TEST(AdminUrl, WithoutDefinitionsTheFolderIsReportedAndEveryAddressIsAPage)
{
    // Created without the delivered files, so there is no Moteurs folder.
    TempProgramFolder folder;
    const AdminRun run =
        runAdmin({"url", "https://www.google.fr/search?q=chat", "--app-folder", folder.path()});
    // Status 1 with output still printed: the analysis runs with no definitions.
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.out.endsWith("Elimine=non\nMoteur=non\n")) << run.out.toStdString();
    EXPECT_EQ(run.err, "[Analyse_URL.ReadMoteurs()] Erreur 76 à la ligne 10.\n"
                       "Chemin d'accès introuvable : " +
                           folder.file("Moteurs") + "\n");

    // No address at all is a usage error, with status 2.
    const AdminRun none = runAdmin({"url", "--app-folder", folder.path()});
    EXPECT_EQ(none.status, 2);
}

#include "core/users/VersionUpgrade.h"

#include "TestProgram.h"
#include "core/capture/AdvertisingFilter.h"
#include "core/history/Analyse_URL.h"
#include "core/history/Histo.h"
#include "core/users/User.h"
#include "core/users/UsersFolder.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace keo;
using namespace keo::test;

namespace {

const QByteArray kHeader = "version 4.3\r\nanne\r\n";

// Trace lines as KEO writes them.
QByteArray ev(const char* heure, int code, const char* name, const QByteArray& content,
              int window = 1)
{
    return "\"05/03/2026\",\"" + QByteArray(heure) + "\"," + QByteArray::number(code) + ",\"" +
           name + "\"," + QByteArray::number(window) + "," + content + "\r\n";
}

QByteArray nav(const char* heure, const char* address, const char* frame = "vers cadre : - ")
{
    return ev(heure, 10, "DNav", "\"\",\"" + QByteArray(frame) + "\",\"" + address + "\"");
}

QByteArray osess(const char* heure)
{
    return ev(heure, 1, "OSess", "\"\"", 0);
}

class VersionUpgradeTest : public ::testing::Test, public TestProgram
{
protected:
    VersionUpgradeTest()
        : TestProgram(
              testNow(), [] { throw ProgramEnded(); }, TempProgramFolder::WithDeliveredFiles)
    {
        app.settings.UsersFolder = folder.file("Users");
        app.settings.PubFolder = folder.path();
        QDir().mkpath(folder.file("Users/anne/html"));
        auto user = std::make_unique<User>(app.users);
        user->Name = QStringLiteral("anne");
        user->setSavePath(folder.file("Users/anne"));
        app.session.CurrentUser = std::move(user);
        app.session.CurrentUserName = QStringLiteral("anne");
    }

    User& user() { return *app.session.CurrentUser; }
    void write(const QString& relative, const QByteArray& bytes)
    {
        folder.write(QStringLiteral("Users/anne/") + relative, bytes);
    }
    QByteArray read(const QString& relative) const
    {
        return folder.read(QStringLiteral("Users/anne/") + relative);
    }
    bool exists(const QString& relative) const
    {
        return folder.exists(QStringLiteral("Users/anne/") + relative);
    }
    QStringList texts() const
    {
        QStringList all;
        for (const MessageBox& box : dialogs.messages())
            all << box.title + QStringLiteral(" | ") + box.text;
        return all;
    }
};

} // namespace

TEST_F(VersionUpgradeTest, AFailedConversionLeavesTheFileAndTheEarlierBackup)
{
    // A file that cannot be read.
    QDir().mkpath(folder.file("Users/anne/anne.csv/inside"));
    write("anne.csv_Old", "ancienne sauvegarde\r\n");

    EXPECT_FALSE(ModifierVersionDansFichier(app.users, user().FileTraceName(),
                                            user().FileTraceNameAncien()));
    EXPECT_TRUE(QFileInfo(user().FileTraceName()).isDir());
    EXPECT_TRUE(exists("anne.csv/inside"));
    EXPECT_EQ(read("anne.csv_Old"), "ancienne sauvegarde\r\n");
    EXPECT_EQ(texts(), QStringList({"KEO-Keoscope | erreur dans la conversion des fichiersde la "
                                    "version 4.2 vers la version 4.3"}));
}

TEST_F(VersionUpgradeTest, AConversionKeepsEveryEarlierBackupUnderANameOfItsOwn)
{
    const QByteArray body = "\"05/03/2026\",\"09:00:00\",1,\"OSess\",0,\"\"\r\n";
    write("anne.csv", "version 4.2\r\nanne\r\n" + body);
    write("anne_Histo.csv", "version 4.2\r\nanne\r\n");
    write("anne.csv_Old", "sauvegarde 1\r\n");
    write("anne.csv_Old1", "sauvegarde 2\r\n");
    write("anne_Histo.csv_Old", "sauvegarde H\r\n");

    EXPECT_TRUE(Convertir_V42_Vers_V43(app.users, user()));
    EXPECT_EQ(read("anne.csv"), "version 4.3\r\nanne\r\n" + body);
    EXPECT_EQ(read("anne.csv_Old"), "version 4.2\r\nanne\r\n" + body);
    EXPECT_EQ(read("anne.csv_Old1"), "sauvegarde 2\r\n");
    EXPECT_EQ(read("anne.csv_Old2"), "sauvegarde 1\r\n");
    EXPECT_EQ(read("anne_Histo.csv"), "version 4.3\r\nanne\r\n");
    EXPECT_EQ(read("anne_Histo.csv_Old"), "version 4.2\r\nanne\r\n");
    EXPECT_EQ(read("anne_Histo.csv_Old1"), "sauvegarde H\r\n");
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(VersionUpgradeTest, TheBackupQuestion)
{
    dialogs.queueAnswer(DialogAnswer::Yes);
    EXPECT_TRUE(ReponseOui(app.users, QStringLiteral("TRACES")));
    EXPECT_FALSE(ReponseOui(app.users, QStringLiteral("HISTORIQUE")));
    ASSERT_EQ(dialogs.messages().size(), 2);
    const MessageBox box = dialogs.messages().at(1);
    EXPECT_EQ(box.title, QStringLiteral("Mise à jour de fichier"));
    EXPECT_EQ(box.icon, DialogIcon::Critical);
    EXPECT_EQ(box.buttons, DialogButtons::YesNo);
    EXPECT_EQ(box.defaultAnswer, DialogAnswer::No);
    EXPECT_EQ(box.text,
              QStringLiteral("ATTENTION : Lors de la mise à jour, il y a sauvegarde\r\ndu "
                             "fichier à convertir.\r\nOr il y a déjà une sauvegarde du "
                             "fichier HISTORIQUE\r\n\r\nVoulez-vous écraser cette "
                             "sauvegarde ?"));
}

TEST_F(VersionUpgradeTest, ACurrentTraceNeedsNoUpdate)
{
    const QByteArray trace = kHeader + osess("09:00:00");
    write("anne.csv", trace);
    UpdateResult result = UpdateResult::Echec;
    EXPECT_FALSE(MajTraces(app.users, user(), &result));
    EXPECT_EQ(result, UpdateResult::Inutile);
    EXPECT_EQ(read("anne.csv"), trace);
    EXPECT_FALSE(exists("anne.csv_Old"));
    EXPECT_EQ(texts(), QStringList({"KEO-Keoscope |  Mise à jour inutile ...\r\n\r\nLe fichier "
                                    "des TRACES correspond déjà à la version actuelle"}));
}

TEST_F(VersionUpgradeTest, AnEarlierTraceIsUpdatedAndItsCopiesMoveIntoHtml)
{
    const QByteArray old = "version 4.1\r\nanne\r\n" + osess("09:00:00") + "ligne \xE9t\xE9\r\n";
    write("anne.csv", old);
    write("anne_Histo.csv", "version 4.1\r\nanne\r\n");
    write("anne_Histo_M.txt", "\"\"\r\n");
    write("page1.htm", "<html>1</html>");
    write("page1.img/a.gif", "GIF");
    write("notes.img.txt", "x");
    write("html/page2.htm", "<html>2</html>");

    UpdateResult result = UpdateResult::Echec;
    EXPECT_TRUE(MajTraces(app.users, user(), &result));
    EXPECT_EQ(result, UpdateResult::Effectuee);
    EXPECT_EQ(read("anne.csv"), kHeader + osess("09:00:00") + "ligne \xE9t\xE9\r\n");
    EXPECT_EQ(read("anne.csv_Old"), old);
    EXPECT_EQ(read("html/page1.htm"), "<html>1</html>");
    EXPECT_EQ(read("html/page1.img/a.gif"), "GIF");
    EXPECT_TRUE(exists("html/notes.img.txt"));
    EXPECT_TRUE(exists("html/page2.htm"));
    for (const char* kept : {"anne.csv", "anne.csv_Old", "anne_Histo.csv", "anne_Histo_M.txt"}) {
        EXPECT_TRUE(exists(kept)) << kept;
        EXPECT_FALSE(exists(QStringLiteral("html/") + kept)) << kept;
    }
    EXPECT_FALSE(exists("page1.htm"));
    EXPECT_FALSE(exists("page1.img"));
    EXPECT_EQ(texts(), QStringList({"KEO-Keoscope | Le fichier des TRACES a été mis à jour :\r\n" +
                                    user().FileTraceName()}));
}

TEST_F(VersionUpgradeTest, AnUpdateRefusedOrFailedLeavesTheFilesAsTheyWere)
{
    const QByteArray old = "version 4.1\r\nanne\r\n" + osess("09:00:00");
    write("anne.csv", old);
    write("anne.csv_Old", "sauvegarde\r\n");

    // No to the backup question.
    EXPECT_FALSE(MajTraces(app.users, user()));
    EXPECT_EQ(texts().last(),
              QStringLiteral("Mise à jour de fichier | Mise à jour non effectuée."));
    EXPECT_EQ(read("anne.csv"), old);
    EXPECT_EQ(read("anne.csv_Old"), "sauvegarde\r\n");

    // Yes, then the html folder cannot be made: the trace goes back in place.
    QDir(folder.file("Users/anne/html")).removeRecursively();
    write("html", "un fichier, pas un dossier");
    dialogs.clear();
    dialogs.queueAnswer(DialogAnswer::Yes);
    UpdateResult result = UpdateResult::Effectuee;
    EXPECT_FALSE(MajTraces(app.users, user(), &result));
    EXPECT_EQ(result, UpdateResult::Echec);
    EXPECT_EQ(read("anne.csv"), old);
    EXPECT_FALSE(exists("anne.csv_Old"));
    EXPECT_EQ(texts().last(),
              "KEO-Keoscope | Une erreur est survenue lors de la conversion du fichier\r\n" +
                  user().FileTraceName());
}

TEST_F(VersionUpgradeTest, ARebuildWithoutHistoryUsesTheTraceOnly)
{
    folder.write("pub.txt", "[TYPE 1]\r\npopunder\r\n[TYPE 2]\r\n/pubs/\r\n");
    app.pub.Read_Pub(app.errors, app.dialogs, app.settings.PubFolder);
    app.engines.ReadMoteurs(app.errors, app.program.file(QStringLiteral("Moteurs")));
    write("anne.csv", kHeader + osess("09:00:00") + nav("09:00:05", "http://www.a.fr/") +
                          ev("09:00:06", 13, "FNav", "\"\",\"\",\"http://www.a.fr/\"") +
                          nav("09:00:07", "http://www.a.fr/pubs/bandeau.htm") +
                          nav("09:00:08", "http://x.fr/popunder.htm") +
                          ev("09:00:09", 14, "PostTrace", "\"\",\"\",\"http://www.b.fr/\"") +
                          ev("09:00:10", 2, "FSess", "\"\"", 0));

    EXPECT_EQ(MiseAJourFichierHisto(app.users, user()), UpdateResult::Effectuee);
    EXPECT_EQ(read("anne_Histo.csv"),
              kHeader + "\"1\",\"O\",\"OSess\",\"05/03/2026\",\"09:00:00\"\r\n"
                        "\"2\",\"S\",\"www.a.fr\",\"/\",\"vers cadre : - \",\"http://www.a.fr/\","
                        "\"05/03/2026\",\"09:00:05\",\"\"\r\n"
                        "\"3\",\"S\",\"www.b.fr\",\"/\",\"\",\"http://www.b.fr/\","
                        "\"05/03/2026\",\"09:00:09\",\"\"\r\n");
    EXPECT_FALSE(exists("anne_Histo.csv_Old"));
    EXPECT_EQ(texts(), QStringList({"KEO-Keoscope | Le fichier historique a été créé uniquement à "
                                    "partir\r\n du fichier des traces :\r\n" +
                                    user().FileHistoName()}));
}

TEST_F(VersionUpgradeTest, ARebuildTakesTheLocalCopyNamesBackFromThePreviousHistory)
{
    app.engines.ReadMoteurs(app.errors, app.program.file(QStringLiteral("Moteurs")));
    write("anne.csv",
          kHeader + osess("09:00:00") + nav("09:00:05", "https://www.google.fr/search?q=chat") +
              nav("09:00:10", "http://www.a.fr/") + nav("09:00:20", "http://www.b.fr/nouveau.htm") +
              nav("09:00:30", "http://www.a.fr/"));
    // The previous history: the same lines but the third, with their copies; a marks list.
    const QByteArray previous =
        kHeader + "\"1\",\"O\",\"OSess\",\"05/03/2026\",\"09:00:00\"\r\n"
                  "\"2\",\"M\",\"Google\",\"Simple\",\"chat\",\"\","
                  "\"https://www.google.fr/search?q=chat\",\"05/03/2026\",\"09:00:05\","
                  "\"260305_090005.htm\",\"1\",\"\"\r\n"
                  "\"3\",\"S\",\"www.a.fr\",\"/\",\"vers cadre : - \",\"http://www.a.fr/\","
                  "\"05/03/2026\",\"09:00:10\",\"260305_090010.htm\"\r\n"
                  "\"4\",\"S\",\"www.a.fr\",\"/\",\"vers cadre : - \",\"http://www.a.fr/\","
                  "\"05/03/2026\",\"09:00:30\",\"260305_090030.htm\"\r\n";
    write("anne_Histo.csv", previous);
    write("anne_Histo_M.txt", "\"3\r\n\"\r\n");

    EXPECT_EQ(MiseAJourFichierHisto(app.users, user()), UpdateResult::Effectuee);
    EXPECT_EQ(read("anne_Histo.csv_Old"), previous);
    EXPECT_EQ(read("anne_Histo.csv"),
              kHeader + "\"1\",\"O\",\"OSess\",\"05/03/2026\",\"09:00:00\"\r\n"
                        "\"2\",\"M\",\"Google\",\"Simple\",\"chat\",\"\","
                        "\"https://www.google.fr/search?q=chat\",\"05/03/2026\",\"09:00:05\","
                        "\"260305_090005.htm\",\"1\",\"\"\r\n"
                        "\"3\",\"S\",\"www.a.fr\",\"/\",\"vers cadre : - \",\"http://www.a.fr/\","
                        "\"05/03/2026\",\"09:00:10\",\"260305_090010.htm\"\r\n"
                        "\"4\",\"S\",\"www.b.fr\",\"/nouveau.htm\",\"vers cadre : - \","
                        "\"http://www.b.fr/nouveau.htm\",\"05/03/2026\",\"09:00:20\",\"\"\r\n"
                        "\"5\",\"S\",\"www.a.fr\",\"/\",\"vers cadre : - \",\"http://www.a.fr/\","
                        "\"05/03/2026\",\"09:00:30\",\"260305_090030.htm\"\r\n");
    EXPECT_EQ(read("anne_Histo_M.txt"), "\"3\r\n\"\r\n");
    EXPECT_EQ(texts(),
              QStringList({"KEO-Keoscope | Le fichier historique a été créé à partir du fichier "
                           "des traces\r\net du précédent fichier des historiques :\r\n" +
                           user().FileHistoName()}));
    // The history held is the rebuilt one, names recovered.
    EXPECT_EQ(std::get<RequeteSite>(user().Historique().Item(5)).FichierHTMLLocal,
              QStringLiteral("260305_090030.htm"));
}

TEST_F(VersionUpgradeTest, ARebuildOverAnExistingBackupAsksFirst)
{
    app.engines.ReadMoteurs(app.errors, app.program.file(QStringLiteral("Moteurs")));
    const QByteArray trace = kHeader + osess("09:00:00") + nav("09:00:05", "http://www.a.fr/");
    const QByteArray histo = kHeader + "\"1\",\"O\",\"OSess\",\"05/03/2026\",\"09:00:00\"\r\n";
    write("anne.csv", trace);
    write("anne_Histo.csv", histo);
    write("anne_Histo.csv_Old", "sauvegarde\r\n");

    EXPECT_EQ(MiseAJourFichierHisto(app.users, user()), UpdateResult::NonEffectuee);
    EXPECT_EQ(dialogs.messages().first().title, QStringLiteral("Mise à jour de fichier"));
    EXPECT_TRUE(dialogs.messages().first().text.contains(QStringLiteral("fichier HISTORIQUE")));
    EXPECT_EQ(texts().last(),
              QStringLiteral("Mise à jour de fichier | Mise à jour non effectuée."));
    EXPECT_EQ(read("anne.csv"), trace);
    EXPECT_EQ(read("anne_Histo.csv"), histo);
    EXPECT_EQ(read("anne_Histo.csv_Old"), "sauvegarde\r\n");

    // A backup that cannot be removed: the message, and nothing changed.
    dialogs.clear();
    QDir().mkpath(folder.file("Users/anne/anne_Histo.csv_Old2"));
    QFile::remove(user().FileHistoNameAncien());
    QDir().rename(folder.file("Users/anne/anne_Histo.csv_Old2"), user().FileHistoNameAncien());
    write("anne_Histo.csv_Old/plein", "x");
    dialogs.queueAnswer(DialogAnswer::Yes);
    EXPECT_EQ(MiseAJourFichierHisto(app.users, user()), UpdateResult::Echec);
    EXPECT_EQ(texts().last(),
              "KEO-Keoscope | Une erreur est survenue lors de la conversion du fichier\r\n" +
                  user().FileHistoName());
    EXPECT_EQ(read("anne_Histo.csv"), histo);
}

TEST_F(VersionUpgradeTest, MatchingOnlyMovesForward)
{
    Histo ancien(app.errors, app.dialogs, app.program.path());
    const QSignalBlocker quiet(ancien);
    auto site = [](const char* heure, const char* url, const char* copie) {
        RequeteSite s;
        s.Jour = QStringLiteral("05/03/2026");
        s.Heure = QString::fromLatin1(heure);
        s.URL = QString::fromLatin1(url);
        s.FichierHTMLLocal = QString::fromLatin1(copie);
        return s;
    };
    ancien.AddRequete(RequeteSession{{}, QStringLiteral("OSess"), {}, {}});
    ancien.AddRequete(site("09:00:10", "http://a/", "a1.htm"));
    ancien.AddRequete(site("09:00:20", "http://b/", "b1.htm"));
    ancien.AddRequete(site("09:00:30", "http://a/", "a2.htm"));

    OldHistoCursor c;
    const QString jour = QStringLiteral("05/03/2026");
    EXPECT_EQ(ExtraireURLHistoAncien(ancien, c, 2, jour, "09:00:10", "http://a/"), "a1.htm");
    EXPECT_EQ(c.courant, 2);
    // No counterpart: back to the last match, which the next line still finds after.
    EXPECT_EQ(ExtraireURLHistoAncien(ancien, c, 3, jour, "09:00:15", "http://z/"), "");
    EXPECT_EQ(c.courant, 2);
    EXPECT_EQ(ExtraireURLHistoAncien(ancien, c, 4, jour, "09:00:30", "http://a/"), "a2.htm");
    // Earlier lines are not looked at again, until a new run starts at position 1.
    EXPECT_EQ(ExtraireURLHistoAncien(ancien, c, 5, jour, "09:00:20", "http://b/"), "");
    EXPECT_EQ(ExtraireURLHistoAncien(ancien, c, 1, jour, "09:00:20", "http://b/"), "b1.htm");
}

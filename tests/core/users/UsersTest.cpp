#include "core/users/Users.h"

#include "TestProgram.h"
#include "core/history/Histo.h"
#include "core/users/Groupes.h"
#include "core/users/User.h"
#include "core/users/UserNames.h"
#include "core/users/UsersFolder.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace keo;
using namespace keo::test;

namespace {

class UsersTest : public ::testing::Test, public TestProgram
{
protected:
    UsersTest() : TestProgram(QDateTime(QDate(2026, 12, 11), QTime(16, 45, 11)))
    {
        app.settings.UsersFolder = folder.file("Users");
        QDir().mkpath(app.settings.UsersFolder);
    }

    QString users(const QString& relative = QString()) const
    {
        return relative.isEmpty() ? app.settings.UsersFolder
                                  : app.settings.UsersFolder + u'/' + relative;
    }
    void writeUsers(const QString& relative, const QByteArray& bytes)
    {
        folder.write(QStringLiteral("Users/") + relative, bytes);
    }
    QByteArray readUsers(const QString& relative) const
    {
        return folder.read(QStringLiteral("Users/") + relative);
    }

    std::unique_ptr<User> openUser(const QString& name)
    {
        auto user = std::make_unique<User>(app.users);
        user->Name = name;
        user->setSavePath(users(name));
        return user;
    }
};

const QString kForbiddenMessage =
    QStringLiteral("Les caractères suivants sont interdits dans le nom d'un utilisateur : \r\n\r\n"
                   "\\/:*?<>|\"\r\n\r\nCet utilisateur n'est donc pas inscrit.");

} // namespace

TEST_F(UsersTest, PathsDeriveFromTheFolderAndTheName)
{
    const auto user = openUser(QStringLiteral("anne"));
    const QString f = users(QStringLiteral("anne"));
    EXPECT_EQ(user->SavePath(), f);
    EXPECT_EQ(user->GetRootPath(), f);
    EXPECT_EQ(user->SavePathHtml(), f + "/html");
    EXPECT_EQ(user->FileTraceName(), f + "/anne.csv");
    EXPECT_EQ(user->FileHistoName(), f + "/anne_Histo.csv");
    EXPECT_EQ(user->FileTraceNameAncien(), f + "/anne.csv_Old");
    EXPECT_EQ(user->FileHistoNameAncien(), f + "/anne_Histo.csv_Old");
    EXPECT_EQ(user->FileListMarksName(), f + "/anne_Histo_M.txt");
    EXPECT_EQ(user->FileListDelName(), f + "/anne_Histo_S.txt");
    EXPECT_EQ(user->FileExtraitHtmlName(), f + "/html/extrait.htm");
    EXPECT_EQ(user->FileFragmentHtmlName(), f + "/html/fragment.htm");
    EXPECT_EQ(user->FileDigestHtmlName(), f + "/html/digest.htm");
}

struct NameCase
{
    QString candidate;
    QStringList typed; // answers to the question, in order
    QString result;
    int questions;
    bool forbiddenMessage;
};

TEST_F(UsersTest, NameRules)
{
    const NameCase cases[] = {
        {"Anne", {}, "anne", 0, false},
        {"abcdefghijklmn", {}, "abcdefghijklmn", 0, false}, // 14: accepted
        {"abcdefghijklmno", {"court"}, "court", 1, false},  // 15: asked again
        {"", {"Jean  Paul "}, "jean_paul", 1, false},
        {"", {"   ", " _ _ ", "ok"}, "ok", 3, false}, // blank asked again
        {"", {}, "", 1, false},                       // Cancel
        {"", {"qui?"}, "", 1, true},
        {"a/b", {}, "", 0, true},
        {"a\\b", {}, "", 0, true},
        {"\"x\"", {}, "", 0, true},
        {".", {}, "", 0, true},
        {"..", {}, "", 0, true},
        {" ", {}, "", 0, false}, // "_" alone
        {"Élève", {}, "élève", 0, false},
        {"Œdipe", {}, "œdipe", 0, false},
        // What the registry cannot hold: a line end, a control, no Windows-1252 byte.
        {"ab\ncd", {}, "", 0, true},
        {"a\tb", {}, "", 0, true},
        {"a\u007fb", {}, "", 0, true},
        {"ŝimon", {}, "", 0, true},
        {"ami\u200b", {}, "", 0, true},
    };
    for (const NameCase& c : cases) {
        dialogs.clear();
        for (const QString& t : c.typed)
            dialogs.queueInput(t);
        EXPECT_EQ(ReturnValideNameUser(app.users, c.candidate), c.result)
            << c.candidate.toStdString();
        EXPECT_EQ(dialogs.inputs().size(), c.questions) << c.candidate.toStdString();
        EXPECT_EQ(dialogs.beeps(), c.questions) << c.candidate.toStdString();
        const bool shown =
            !dialogs.messages().isEmpty() && dialogs.messages().last().text == kForbiddenMessage;
        EXPECT_EQ(shown, c.forbiddenMessage) << c.candidate.toStdString();
    }
}

TEST_F(UsersTest, TheNameQuestionReadsAsKeoAsksIt)
{
    dialogs.queueInput(QStringLiteral("paul"));
    ReturnValideNameUser(app.users, QString());
    ASSERT_EQ(dialogs.inputs().size(), 1);
    const InputBox box = dialogs.inputs().at(0);
    EXPECT_EQ(box.title, QStringLiteral("Inscription sans espace et en minuscules"));
    EXPECT_EQ(box.prompt, QStringLiteral("Entrez un nom :\r\n(Maximum 14 caractères)"));
    EXPECT_EQ(box.defaultText, QString());
}

TEST_F(UsersTest, TheNameQuestionSaysTheRuleInFull)
{
    dialogs.queueInput(QStringLiteral("paul"));
    ReturnValideNameUser(app.users, QString());
    ASSERT_EQ(dialogs.inputs().size(), 1);
    EXPECT_EQ(dialogs.inputs().at(0).note,
              QStringLiteral("Le nom est enregistré sans espace et en minuscules :\r\n"
                             "chaque espace devient « _ », chaque majuscule une minuscule\r\n"
                             "(« Équipe A » devient « équipe_a »).\r\n"
                             "Caractères interdits : \\ / : * ? < > | \""));
}

TEST_F(UsersTest, AKeptNameThatDiffersFromTheTypedOneIsTold)
{
    struct Case
    {
        QStringList typed; // answers to the question, in order
        QString given;     // the name given without a question
        QString kept;
        QString notice;
    };
    const Case cases[] = {
        {{}, "Anne", "anne", "Le nom « Anne » a été enregistré sous la forme « anne »."},
        {{},
         "Équipe A",
         "équipe_a",
         "Le nom « Équipe A » a été enregistré sous la forme « équipe_a »."},
        {{"abcdefghijklmno", " Jean  Paul "},
         QString(),
         "jean_paul",
         "Le nom « Jean  Paul » a été enregistré sous la forme « jean_paul »."},
        {{}, "paul", "paul", QString()},
        {{" marc "}, QString(), "marc", QString()},
        {{}, "élève_2", "élève_2", QString()},
    };
    writeUsers("Users.txt", "");
    Users registry(app.users);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kept.toStdString());
        dialogs.clear();
        for (const QString& answer : c.typed)
            dialogs.queueInput(answer);
        QString typed;
        const QString kept =
            c.given.isEmpty()
                ? NewUser(app.users, registry, registry.ReadUsers(), std::nullopt, &typed)
                : NewUser(app.users, registry, registry.ReadUsers(), c.given, &typed);
        EXPECT_EQ(kept, c.kept);
        EXPECT_EQ(nameKeptNotice(typed, kept), c.notice);
        // Registration itself stays silent: its callers say it.
        EXPECT_TRUE(dialogs.messages().isEmpty());
    }
    // Nothing kept, nothing told.
    EXPECT_EQ(nameKeptNotice(QStringLiteral("Anne"), QString()), QString());
}

TEST_F(UsersTest, RegistrationCreatesTheFolderThenAppendsTheName)
{
    writeUsers("Users.txt", "anne\r\n");
    Users registry(app.users);
    const QStringList listed = registry.ReadUsers();

    EXPECT_EQ(NewUser(app.users, registry, listed, QStringLiteral(" Jean  Paul")),
              QStringLiteral("jean_paul"));
    EXPECT_EQ(readUsers("Users.txt"), QByteArray("anne\r\njean_paul\r\n"));
    EXPECT_EQ(readUsers("jean_paul/jean_paul.csv"), QByteArray("version 4.3\r\njean_paul\r\n"));
    EXPECT_EQ(readUsers("jean_paul/jean_paul_Histo.csv"),
              QByteArray("version 4.3\r\njean_paul\r\n"));
    EXPECT_TRUE(QDir(users("jean_paul/html")).isEmpty());
    EXPECT_TRUE(QDir(users("jean_paul/html")).exists());
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(UsersTest, RegistrationRefusesAListedNameOrAnExistingFolder)
{
    writeUsers("Users.txt", "anne\r\n");
    QDir().mkpath(users("paul"));
    Users registry(app.users);
    const QStringList listed = registry.ReadUsers();

    EXPECT_EQ(NewUser(app.users, registry, listed, QStringLiteral("Anne")), QString());
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages().at(0).text,
              QStringLiteral("Cet utilisateur existe déjà !! \t\nInscrivez-le sous un autre nom"));
    EXPECT_FALSE(QDir(users("anne")).exists());

    EXPECT_EQ(NewUser(app.users, registry, listed, QStringLiteral("paul")), QString());
    EXPECT_EQ(dialogs.messages().at(1).text,
              QStringLiteral("Cet utilisateur ne peut-être inscrit car\t\nil existe déjà un "
                             "dossier de même nom !! \t\n\nSupprimez ce dossier ou renommez le "
                             "ou\t\ninscrivez l'utilisateur sous un autre nom."));

    EXPECT_EQ(NewUser(app.users, registry, listed, QStringLiteral("qui?")), QString());
    EXPECT_EQ(readUsers("Users.txt"), QByteArray("anne\r\n"));
    EXPECT_EQ(QDir(users()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"paul"});
}

TEST_F(UsersTest, TheRegistryReadsEveryKindOfLineEnd)
{
    writeUsers("Users.txt", "anne\r\npaul\nzo\xE9\r\n");
    Users registry(app.users);
    EXPECT_EQ(registry.ReadUsers(), (QStringList{"anne", "paul", QStringLiteral("zo\u00e9")}));
    EXPECT_EQ(registry.NamesList, QStringLiteral("anne\r\npaul\r\nzo\u00e9\r\n"));
}

TEST_F(UsersTest, BlankLinesAndSpacesAroundNamesAreNotNames)
{
    writeUsers("Users.txt", "\r\nanne  \r\n\r\n  paul\n   \n");
    Users registry(app.users);
    EXPECT_EQ(registry.ReadUsers(), (QStringList{"anne", "paul"}));

    QByteArray many;
    for (int i = 0; i < 10000; ++i)
        many += "eleve" + QByteArray::number(i) + "\r\n";
    writeUsers("Users.txt", many);
    const QStringList names = registry.ReadUsers();
    ASSERT_EQ(names.size(), 10000);
    EXPECT_EQ(names.last(), QStringLiteral("eleve9999"));
}

TEST_F(UsersTest, DeletingANameLeavesTheOthersIntact)
{
    writeUsers("Users.txt", "cab\r\nab\r\nabc\r\n");
    Users registry(app.users);
    registry.DeleteUser(QStringLiteral("ab"));
    EXPECT_EQ(readUsers("Users.txt"), QByteArray("cab\r\nabc\r\n"));
}

TEST_F(UsersTest, AMissingRegistryIsEmptyAndAnUnreachableFolderIsReportedOnce)
{
    Users registry(app.users);
    EXPECT_TRUE(registry.ReadUsers().isEmpty());
    EXPECT_TRUE(dialogs.messages().isEmpty());

    app.settings.UsersFolder = folder.file("absent");
    registry.ReadUsers();
    registry.ReadUsers();
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages().at(0).title,
              QStringLiteral("Lecture du fichier des utilisateurs"));
    EXPECT_EQ(dialogs.messages().at(0).text,
              QStringLiteral("Erreur lors de la lecture du fichier des utilisateurs :\r\n"
                             "l'accès au dossier des utilisateurs est introuvable ou incomplet"));

    // A successful read clears the flag: the next failure is reported again.
    app.settings.UsersFolder = folder.file("Users");
    writeUsers("Users.txt", "anne\r\n");
    registry.ReadUsers();
    app.settings.UsersFolder = folder.file("absent");
    registry.ReadUsers();
    EXPECT_EQ(dialogs.messages().size(), 2);
}

TEST_F(UsersTest, FileCheckMessages)
{
    writeUsers("anne/anne.csv", "version 4.3\r\nanne\r\n");
    writeUsers("anne/anne_Histo.csv", "version 4.3\r\npaul\r\n");
    auto anne = openUser(QStringLiteral("anne"));
    EXPECT_TRUE(anne->TraceCompatible());
    EXPECT_FALSE(anne->HistoCompatible());
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages().at(0).icon, DialogIcon::Warning);
    EXPECT_EQ(dialogs.messages().at(0).title, QStringLiteral("KEO-Keoscope"));
    EXPECT_EQ(dialogs.messages().at(0).text, "Le fichier des HISTORIQUES " + anne->FileHistoName() +
                                                 "\r\nn'est pas compatible avec cette version.");

    dialogs.clear();
    QFile::remove(anne->FileTraceName());
    EXPECT_FALSE(anne->TraceCompatible());
    EXPECT_EQ(dialogs.messages().at(0).text,
              "Le fichier des TRACES " + anne->FileTraceName() + "\r\nest absent.");

    dialogs.clear();
    auto ghost = openUser(QStringLiteral("ghost"));
    EXPECT_FALSE(ghost->HistoCompatible());
    EXPECT_FALSE(ghost->TraceCompatible());
    ASSERT_EQ(dialogs.messages().size(), 2);
    EXPECT_EQ(dialogs.messages().at(1).text,
              "Le chemin d'accès au fichier TRACES " + ghost->FileTraceName() +
                  "\r\nn'existe pas. L'utilisateur est inscrit mais son dossier est inexistant. "
                  "\r\nSupprimez cet utilisateur et réinscrivez le.");
}

TEST_F(UsersTest, APreviousVersionFileIsConvertedSilently)
{
    writeUsers("anne/anne.csv",
               "version 4.2\r\nanne\r\n\"11/12/2026\",\"16:45:11\",1,\"OSess\",0,\"\"\r\n");
    writeUsers("anne/anne_Histo.csv", "version 4.2\r\nanne\r\n");
    auto anne = openUser(QStringLiteral("anne"));
    EXPECT_TRUE(anne->TraceCompatible());
    EXPECT_TRUE(anne->HistoCompatible());
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(
        readUsers("anne/anne.csv"),
        QByteArray("version 4.3\r\nanne\r\n\"11/12/2026\",\"16:45:11\",1,\"OSess\",0,\"\"\r\n"));
    EXPECT_EQ(
        readUsers("anne/anne.csv_Old"),
        QByteArray("version 4.2\r\nanne\r\n\"11/12/2026\",\"16:45:11\",1,\"OSess\",0,\"\"\r\n"));
    EXPECT_EQ(readUsers("anne/anne_Histo.csv"), QByteArray("version 4.3\r\nanne\r\n"));

    writeUsers("paul/paul.csv", "version 4.2\r\nanne\r\n");
    auto paul = openUser(QStringLiteral("paul"));
    EXPECT_FALSE(paul->TraceCompatible());
}

TEST_F(UsersTest, ALocalCopyIsFoundOnlyWhenItExists)
{
    writeUsers("anne/html/260101_101010.htm", "<html></html>");
    app.session.CurrentUser = openUser(QStringLiteral("anne"));
    EXPECT_EQ(
        app.session.CurrentUser->NomFichierCompletHTMLlocal(QStringLiteral("260101_101010.htm")),
        users("anne/html/260101_101010.htm"));
    EXPECT_EQ(app.session.CurrentUser->NomFichierCompletHTMLlocal(QStringLiteral("absent.htm")),
              QString());
    // A merged group history names its members' copies with backslashes.
    writeUsers("paul/html/p1.htm", "<html></html>");
    EXPECT_EQ(QFileInfo(app.session.CurrentUser->NomFichierCompletHTMLlocal(
                            QStringLiteral("..\\..\\paul\\html\\p1.htm")))
                  .canonicalFilePath(),
              QFileInfo(users("paul/html/p1.htm")).canonicalFilePath());
}

TEST_F(UsersTest, AUsersHistoryFindsHisOwnCopiesWhoeverIsOpen)
{
    writeUsers("anne/html/a.htm", "<html></html>");
    writeUsers("paul/html/p.htm", "<html></html>");
    app.session.CurrentUser = openUser(QStringLiteral("paul"));
    const auto anne = openUser(QStringLiteral("anne"));

    EXPECT_EQ(anne->NomFichierCompletHTMLlocal(QStringLiteral("a.htm")), users("anne/html/a.htm"));
    EXPECT_EQ(anne->NomFichierCompletHTMLlocal(QStringLiteral("p.htm")), QString());
    EXPECT_EQ(anne->Historique().CopiesLocales()(QStringLiteral("a.htm")),
              users("anne/html/a.htm"));
    EXPECT_EQ(anne->Historique().CopiesLocales()(QStringLiteral("p.htm")), QString());
    EXPECT_EQ(app.session.CurrentUser->Historique().CopiesLocales()(QStringLiteral("p.htm")),
              users("paul/html/p.htm"));
}

TEST_F(UsersTest, GroupMembershipFollowsExactNames)
{
    Groupes groups;
    groups.append(
        {QStringLiteral("g1"), QString(), {QStringLiteral("anne"), QStringLiteral("paul")}});
    groups.append({QStringLiteral("ann"), QString(), {QStringLiteral("zoe")}});
    groups.append({QStringLiteral("g3"), QString(), {QStringLiteral("paul")}});

    User ann(app.users);
    ann.Name = QStringLiteral("ann");
    applyGroupMembership(ann, groups);
    EXPECT_TRUE(ann.estunGroupe);
    EXPECT_EQ(ann.idxGroupeInGroupes, 2);
    EXPECT_FALSE(ann.estdansunGroupe);
    EXPECT_EQ(ann.strGroupeName, QString());

    User paul(app.users);
    paul.Name = QStringLiteral("paul");
    applyGroupMembership(paul, groups);
    EXPECT_FALSE(paul.estunGroupe);
    EXPECT_TRUE(paul.estdansunGroupe);
    EXPECT_EQ(paul.strGroupeName, QStringLiteral("\r\ng1\r\ng3"));
}

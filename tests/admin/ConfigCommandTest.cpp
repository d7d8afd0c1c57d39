/*
 * Runs keo-admin config on a fresh program folder and checks what it prints and writes. Standard
 * output carries every configuration field as FIELD=value; standard error carries the start-up
 * messages and prompts, each as a bracketed title followed by its text. The tests cover a first
 * start without KEO.ini, the start-up code answered with --code, the --users-folder override, and
 * a KEO.ini lacking [PASSWORD]. They also check the exit statuses of usage errors.
 */
#include "AdminRun.h"
#include "TempProgramFolder.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace keo::test;

namespace {

QStringList configLines(const QString& out)
{
    // Skipping empty parts drops the empty piece after the final newline, so a whole listing
    // compares as a plain list.
    return out.split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

TEST(AdminConfig, WithoutKeoIniWritesTheDefaultFileAndPrintsEveryFieldInOrder)
{
    TempProgramFolder folder(TempProgramFolder::WithDeliveredFiles);
    const AdminRun run = runAdmin({"config", "--app-folder", folder.path()});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();

    const QString app = folder.path();
    // The list is compared in printing order. With no KEO.ini every folder defaults under the
    // program folder, and AdminCode prints (vide) rather than a value.
    EXPECT_EQ(configLines(run.out), (QStringList{
                                        "UsersFolder=" + app + "/Users",
                                        "PubFolder=" + app,
                                        "BaseFolder=" + app + "/Users",
                                        "TemplatesFolder=" + app + "/modeles",
                                        "StartingURL=",
                                        "SavePage=true",
                                        "ReloadPage=false",
                                        "AutoArchive=false",
                                        "AdminCode=(vide)",
                                        QStringLiteral("TraceModeDefault=Intermédiaire"),
                                        "TraceMode=",
                                        "TemplateFile=" + app + "/modeles/modele_defaut.txt",
                                        QStringLiteral("TemplateDescription=Modèle par défaut"),
                                        "TemplateExtraitFile=extrait_defaut.htm",
                                        "TemplateFragmentFile=fragment_defaut.htm",
                                        "TemplatePicture=modele_defaut.gif",
                                    }));
    EXPECT_TRUE(run.err.startsWith(QStringLiteral(
        "[KEO-Keoscope] Difficulté rencontré à la lecture du fichier\nde "
        "configuration KEO.ini.\n\nLes initialisations seront prises par défaut.\n")))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("[Dossier des utilisateurs] Le dossier des "
                                                "utilisateurs : ") +
                                 app + QStringLiteral("/Users\na été créé\n")));
    // The run leaves behind a default KEO.ini and the Users folder it reported creating.
    EXPECT_TRUE(folder.exists("KEO.ini"));
    EXPECT_TRUE(QDir(folder.file("Users")).exists());
}

TEST(AdminConfig, TheStartupCodeIsAnsweredFromTheCommandLineOnlyOnce)
{
    TempProgramFolder folder(TempProgramFolder::WithDeliveredFiles);
    // CODE under [PASSWORD] is the start-up code abc; the code under [ACCES_GESTION] is the
    // administration code, which the listing must not reveal.
    folder.write("KEO.ini", crlf("[PASSWORD]\nCODE=abc\n[ACCES_GESTION]\nCODE=prof\n"));

    // The answer " ABC " is accepted for abc, so surrounding spaces and letter case do not matter
    // in the comparison.
    const AdminRun right = runAdmin({"config", "--app-folder", folder.path(), "--code", " ABC "});
    EXPECT_EQ(right.status, 0) << right.err.toStdString();
    EXPECT_TRUE(right.err.contains(QStringLiteral("[KEO-Keoscope] \n\nTapez le code d'accès :\n")));
    EXPECT_TRUE(right.out.contains(QStringLiteral("AdminCode=(défini)\n")));
    // The administration code must not appear in the output; it is checked here in upper case, as
    // PROF.
    EXPECT_FALSE(right.out.contains(QStringLiteral("PROF")));

    // A wrong code is asked again, and the second question is cancelled: KEO would end.
    const AdminRun wrong = runAdmin({"config", "--app-folder", folder.path(), "--code", "xyz"});
    EXPECT_EQ(wrong.status, 1);
    EXPECT_TRUE(wrong.out.isEmpty());
    EXPECT_TRUE(wrong.err.contains(
        QStringLiteral("[KEO-Keoscope] Code d'accès NON VALIDE !!!\n\nTapez le code d'accès :\n")));

    // Without --code even the first question goes unanswered, so the run stops the same way, with
    // status 1 and no listing.
    const AdminRun none = runAdmin({"config", "--app-folder", folder.path()});
    EXPECT_EQ(none.status, 1);
    EXPECT_TRUE(none.out.isEmpty());
}

TEST(AdminConfig, TheUsersFolderOptionOverridesTheConfiguredOne)
{
    TempProgramFolder folder(TempProgramFolder::WithDeliveredFiles);
    folder.write("KEO.ini", crlf("[PASSWORD]\nCODE=\n"));
    const QString users = folder.file("ailleurs");
    // The override points at a folder that was never created, and it is printed first, as
    // UsersFolder.
    const AdminRun run =
        runAdmin({"config", "--app-folder", folder.path(), "--users-folder", users});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out.startsWith("UsersFolder=" + users + "\n"));
}

TEST(AdminConfig, AFileWithoutPasswordSectionEndsLikeKeo)
{
    TempProgramFolder folder(TempProgramFolder::WithDeliveredFiles);
    // Here KEO.ini exists but has no [PASSWORD] section. The run stops with status 1 and no
    // listing, unlike the missing file of the first test, which falls back to the defaults.
    folder.write("KEO.ini", crlf("[STARTING_URL]\nURL=http://exemple.fr\n"));
    const AdminRun run = runAdmin({"config", "--app-folder", folder.path()});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.out.isEmpty());
}

// An argument list and the exit status it must give.
struct UsageCase
{
    QStringList arguments;
    int status;
};

TEST(AdminUsage, UsageErrorsEndWithStatusTwo)
{
    // Status 2 marks usage errors: no command, an unknown command, an extra word, or an option
    // without its value. --help shows the same usage text but ends with 0.
    const UsageCase cases[] = {
        {{}, 2},
        {{"inconnue"}, 2},
        {{"config", "en-trop"}, 2},
        {{"config", "--app-folder"}, 2},
        {{"--help"}, 0},
    };
    for (const UsageCase& c : cases) {
        const AdminRun run = runAdmin(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments.join(' ').toStdString();
        // The usage text may be on either stream, so both are searched.
        EXPECT_TRUE((run.out + run.err).contains(QStringLiteral("Utilisation : keo-admin")));
    }
}

TEST(AdminUsage, AMissingProgramFolderIsRefused)
{
    // The folder here has no delivered files. The program folder given does not exist, and it must
    // be refused with status 1 rather than created.
    TempProgramFolder folder;
    const AdminRun run = runAdmin({"config", "--app-folder", folder.file("absent")});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("dossier du programme")));
    EXPECT_FALSE(folder.exists("absent"));
}

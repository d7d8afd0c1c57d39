/*
 * Tests the template chooser: ModelsView lists the templates in the templates folder, and
 * selecting one writes its files into the settings only if it reads completely. The fixture copies
 * the test templates and reads modele_test.txt, so that template starts as the current one;
 * testFields holds the settings this leaves. NewTemplateChoice wraps a view: Annuler puts back the
 * settings from Open, and Valider keeps the new ones. The last tests install the templates
 * delivered with the program and check their two HTML patterns.
 */
#include "NotesFixture.h"
#include "core/notes/Digest.h"
#include "core/notes/ModelsView.h"
#include "core/notes/TemplateConfig.h"

using namespace keo;
using namespace keo::test;

namespace {

// Text of the message shown when a chosen template names files that are not there.
const QString kIncompleteTemplate =
    QStringLiteral("Le modèle précisé est incomplet ou indique des fichiers inexistants\r\n"
                   "dans le sous-répertoire \\modeles\\ de KEO");

class DigestModelsViewTest : public NotesFixture
{
protected:
    DigestModelsViewTest()
    {
        // Must run before TemplateConfig reads modele_test.txt, which is looked up in this copied
        // folder.
        copyTree(QStringLiteral(KEO_TEST_DATA_DIR "/notes/modeles"), folder.file("modeles"));
        EXPECT_TRUE(TemplateConfig(app.errors, app.dialogs, app.templates())
                        .Read_File_Modele(QStringLiteral("modele_test.txt")));
    }

    // The five template settings in a fixed order, so a whole template choice can be compared in
    // one assertion.
    QStringList templateFields() const
    {
        const AppSettings& s = app.settings;
        return {s.TemplateFile, s.TemplateDescription, s.TemplateExtraitFile,
                s.TemplateFragmentFile, s.TemplatePicture};
    }

    // Settings expected after reading modele_test.txt: the template file as a full path, then the
    // description, and the extract, note and picture files as bare names.
    const QStringList testFields{folder.file("modeles/modele_test.txt"),
                                 QStringLiteral("Modèle d'essai"), "extrait_test.htm",
                                 "note_test.htm", "test.gif"};
};

TEST_F(DigestModelsViewTest, InitListsTheTemplatesAndSelectsTheCurrentOne)
{
    ModelsView view(app.errors, app.dialogs, app.templates());
    view.Init();

    EXPECT_EQ(view.descriptions(),
              (QStringList{"Majuscules", QStringLiteral("Sans aperçu"), "Une seule ligne",
                           "Sans note", QStringLiteral("Modèle d'essai")}));
    EXPECT_EQ(view.entries().at(1).fileName, QStringLiteral("modele_b_sans_image.txt"));
    // The current entry is found by matching TemplateFile, here index 4. The picture path joins
    // the templates folder and the bare picture name.
    EXPECT_EQ(view.selectedIndex(), 4);
    EXPECT_EQ(view.picturePath(), folder.file("modeles/test.gif"));
    EXPECT_EQ(templateFields(), testFields);
    EXPECT_TRUE(dialogs.shown().isEmpty());

    // A template file that is not in the list selects nothing.
    app.settings.TemplateFile = folder.file("ailleurs/modele_test.txt");
    // The same file name in another folder matches nothing, so the comparison uses the whole path.
    view.Init();
    EXPECT_EQ(view.selectedIndex(), -1);
}

TEST_F(DigestModelsViewTest, SelectingATemplateMakesItCurrentWhenItReads)
{
    ModelsView view(app.errors, app.dialogs, app.templates());
    view.Init();

    EXPECT_TRUE(view.Select(1));
    EXPECT_EQ(app.settings.TemplateFile, folder.file("modeles/modele_b_sans_image.txt"));
    EXPECT_EQ(app.settings.TemplateDescription, QStringLiteral("Sans aperçu"));
    // A template without a picture gives an empty picture path.
    EXPECT_EQ(view.picturePath(), QString());
    // Saved so the refused selections below can be shown to leave the settings as Select(1) set
    // them.
    const QStringList afterB = templateFields();

    // One line only: refused without a message.
    EXPECT_FALSE(view.Select(2));
    EXPECT_TRUE(dialogs.shown().isEmpty());
    // A missing note pattern: refused with the message.
    EXPECT_FALSE(view.Select(3));
    EXPECT_EQ(messageTexts(), QStringList{kIncompleteTemplate});
    EXPECT_EQ(templateFields(), afterB);
    // The view's index still moves to the refused entry, while the settings stay on entry 1.
    EXPECT_EQ(view.selectedIndex(), 3);
    // Five entries: 5 is one past the last and -1 is before the first, so both are refused.
    EXPECT_FALSE(view.Select(5));
    EXPECT_FALSE(view.Select(-1));
}

TEST_F(DigestModelsViewTest, CancellingTheChooserRestoresTheTemplateOfItsOpening)
{
    NewTemplateChoice dialog(app.errors, app.dialogs, app.templates());
    dialog.Open();
    // Each Select changes the settings at once, as the next check shows; only the way the dialog
    // closes decides whether they last.
    dialog.view().Select(1);
    dialog.view().Select(0);
    EXPECT_EQ(app.settings.TemplateDescription, QStringLiteral("Majuscules"));
    // Restores every field recorded at Open, undoing both selections.
    dialog.Annuler();
    EXPECT_EQ(templateFields(), testFields);

    NewTemplateChoice kept(app.errors, app.dialogs, app.templates());
    kept.Open();
    kept.view().Select(1);
    kept.Valider();
    EXPECT_EQ(app.settings.TemplateFile, folder.file("modeles/modele_b_sans_image.txt"));

    // The patterns follow the choice once reloaded.
    app.settings.TemplateFragmentFile = QStringLiteral("extrait_test.htm");
    Digest digest(app.errors, app.dialogs, app.templates(), user.files());
    digest.relire_frag_extrait_templates();
    EXPECT_TRUE(digest.NotePattern().startsWith(QStringLiteral("[E ")));
}

TEST(DigestDeliveredTemplates, TheResearchCardTemplateReachesTheTemplatesFolder)
{
    // A fixed clock, an error handler that fails the test, and a program folder that holds the
    // delivered templates.
    TestProgram program(
        QDateTime(QDate(2026, 3, 14), QTime(9, 0)), [] { FAIL() << "the error handler ended KEO"; },
        TempProgramFolder::WithDeliveredFiles);
    auto& folder = program.folder;
    auto& dialogs = program.dialogs;
    auto& clock = program.clock;
    auto& app = program.app;
    app.settings.TemplatesFolder = folder.file("modeles");
    // Written before the copy, to check that CopyDeliveredTemplates leaves an existing file alone.
    folder.write("modeles/extrait_fiche.htm", "<BODY>mien</BODY>");

    TemplateConfig(app.errors, app.dialogs, app.templates()).ModeleDefault();
    CopyDeliveredTemplates(app.errors, app.templates());

    // A file already there is the administrator's.
    EXPECT_EQ(folder.read("modeles/extrait_fiche.htm"), QByteArray("<BODY>mien</BODY>"));
    // A file missing from the target is copied byte for byte from modeles_livres.
    EXPECT_EQ(folder.read("modeles/modele_fiche.gif"),
              folder.read("modeles_livres/modele_fiche.gif"));
    ModelsView view(app.errors, app.dialogs, app.templates());
    view.Init();
    EXPECT_EQ(view.descriptions(),
              (QStringList{QStringLiteral("Modèle par défaut"), "Fiche de recherche"}));
    // Selecting the delivered research-card template succeeds without a message and sets its bare
    // file names.
    EXPECT_TRUE(view.Select(1));
    EXPECT_EQ(app.settings.TemplateExtraitFile, QStringLiteral("extrait_fiche.htm"));
    EXPECT_EQ(app.settings.TemplateFragmentFile, QStringLiteral("fragment_fiche.htm"));
    EXPECT_EQ(view.picturePath(), folder.file("modeles/modele_fiche.gif"));
    EXPECT_TRUE(dialogs.shown().isEmpty());

    // Without delivered templates nothing happens.
    TempProgramFolder empty;
    // An empty folder has no delivered templates to copy, and its error handler would fail the
    // test if it were called.
    ProgramServices bare(empty.path(), dialogs, clock, [] { FAIL(); });
    CopyDeliveredTemplates(bare.errors, bare.templates());
    EXPECT_FALSE(empty.exists("modeles"));
}

TEST(DigestDeliveredTemplates, TheResearchCardPatterns)
{
    struct Case
    {
        const char* file;
        QStringList present;
        QStringList absent;
    };
    const Case cases[] = {
        {"extrait_fiche.htm",
         {"#titre#", "#commentaire#", "#page_origine#", "#page_locale#", "#fragment#",
          "#date_capture#"},
         {}},
        {"fragment_fiche.htm",
         {"#titre#", "#commentaire#", "#fragment#"},
         {"#page_origine#", "#page_locale#", "#date_capture#"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Reads the delivered files from the source tree, not from a copy.
        QFile file(QStringLiteral(KEO_SOURCE_DATA_DIR "/modeles_livres/") + QLatin1String(c.file));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_FALSE(bytes.contains("\xC3")) << "UTF-8 instead of Windows-1252";
        // Equal counts mean every line feed follows a carriage return, so all line endings are
        // CRLF.
        EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n'));
        const QString text = decodeWindows1252(bytes);
        const qsizetype body = text.indexOf(QStringLiteral("<BODY>"));
        const qsizetype end = text.indexOf(QStringLiteral("</BODY>"));
        // body > 0 also requires text before <BODY>, such as the head, and the end tag must come
        // after it.
        ASSERT_TRUE(body > 0 && end > body);
        // From <BODY> up to, but not including, </BODY>. Present placeholders are looked for
        // there, and absent ones in the whole file.
        const QString pattern = text.mid(body, end - body);
        for (const QString& p : c.present)
            EXPECT_TRUE(pattern.contains(p)) << p.toStdString();
        for (const QString& p : c.absent)
            EXPECT_FALSE(text.contains(p)) << p.toStdString();
    }
}

} // namespace

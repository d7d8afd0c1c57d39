/*
 * Checks that DigestRoutes opens the notes window from the user window, hides one window while the
 * other is shown, and saves the notes before the user's session ends. SetUp builds on
 * FormUsersFixture: it points the settings at template files, writes those files, builds the
 * default template, creates the user's html folder and opens the user window. It then creates
 * DigestRoutes over the program's services and that window, routes takeNotesRequested to
 * openNotes, picks the user and clicks the third toolbar action, so each test starts with a notes
 * window. TearDown closes any notes window still open and drops the routes before the base
 * teardown.
 */
#include "ui/notes/DigestRoutes.h"

#include "FormUsersFixture.h"
#include "core/notes/TemplateConfig.h"
#include "platform/web/OfflineState.h"
#include "ui/notes/FormDigest.h"

#include <QAction>
#include <QComboBox>
#include <QTest>
#include <QToolBar>

using namespace keo;
using namespace keo::test;

namespace {

// The main window wired to the notes window as the program wires it.
class DigestRoutesTest : public FormUsersFixture
{
protected:
    // A throw during preparation would otherwise hide the dialogs that explain it, so each
    // recorded message box is reported as a failure before the exception is passed on.
    void SetUp() override
    {
        try {
            prepare();
        } catch (const std::exception&) {
            for (const MessageBox& box : dialogs.messages())
                ADD_FAILURE() << box.title.toStdString() << " | " << box.text.toStdString();
            throw;
        }
    }

    void prepare()
    {
        // The base SetUp runs first, since the settings, folders and form used below come from it.
        FormUsersFixture::SetUp();
        app.settings.TemplatesFolder = app.program.file(QStringLiteral("modeles"));
        app.settings.TemplateExtraitFile = QStringLiteral("extrait_defaut.htm");
        app.settings.TemplateFragmentFile = QStringLiteral("fragment_defaut.htm");
        folder.write(QStringLiteral("digest.htm"), "<HTML><BODY></BODY></HTML>");
        folder.write(QStringLiteral("extrait.htm"), "<HTML><BODY>#fragment#</BODY></HTML>");
        folder.write(QStringLiteral("fragment.htm"), "<HTML><BODY>#fragment#</BODY></HTML>");
        folder.write(QStringLiteral("modele.txt"), "DESCRIPTION=Essai\r\n");
        folder.write(QStringLiteral("modele.gif"), "GIF89a");
        // The default template is built only after the template files it needs have been written.
        TemplateConfig(app.errors, app.dialogs, app.templates()).ModeleDefault();
        // The user's html folder must exist, because fragments.txt is later expected there.
        QDir(usersFolder.path()).mkpath(QStringLiteral("Alice/html"));
        openForm();
        routes =
            std::make_unique<DigestRoutes>(app.errors, app.dialogs, app.clock, app.settings,
                                           app.program, app.engines, app.pub, app.session, *form);
        // Using routes as the connection context drops the connection once routes is destroyed.
        QObject::connect(form.data(), &FormUsers::takeNotesRequested, routes.get(),
                         [this] { routes->openNotes(); });
        pickInCombo(form->findChild<QComboBox*>(QStringLiteral("UserList")),
                    QStringLiteral("Alice"));
        auto* toolbar = form->findChild<QToolBar*>(QStringLiteral("Toolbar1"));
        // The third action of Toolbar1 is the one the tests expect to have opened the notes
        // window.
        QTest::mouseClick(toolbar->widgetForAction(toolbar->actions().at(2)), Qt::LeftButton);
    }

    void TearDown() override
    {
        // The QPointer is null if the notes window is already gone, as after Fermer, so it is
        // closed and deleted only when still alive.
        if (QPointer<FormDigest> notes = routes->notes()) {
            notes->closeForProgramEnd();
            delete notes.data();
        }
        routes.reset();
        FormUsersFixture::TearDown();
        // The offline flag is global, so it is cleared before the next test.
        SetGlobalOffline(false);
    }

    std::unique_ptr<DigestRoutes> routes;
};

TEST_F(DigestRoutesTest, PrendreDesNotesOpensTheWindowAndFermerBringsBackTheMainWindow)
{
    FormDigest* notes = routes->notes();
    ASSERT_NE(notes, nullptr);
    EXPECT_TRUE(notes->isVisible());
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(notes->windowTitle(), QStringLiteral("Alice -  KEO - Prise de notes"));

    notes->button(FormDigest::Fermer)->trigger();
    // Fermer hands control back asynchronously, so the test waits up to a minute for the user
    // window to show again before checking that the notes were saved and released.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->isVisible(); }, 60000));
    EXPECT_EQ(routes->notes(), nullptr);
    EXPECT_TRUE(QFile::exists(usersFolder.filePath(QStringLiteral("Alice/html/fragments.txt"))));
}

TEST_F(DigestRoutesTest, ClosingTheMainWindowSavesTheNotesBeforeTheUserIsClosed)
{
    ASSERT_NE(routes->notes(), nullptr);
    form->close();
    // The notes' closing line comes before the session's.
    const QByteArray trace = FormUsersFixture::trace(QStringLiteral("Alice"));
    // Each event is found by its number and label in the user's trace; the order opened, then
    // closed, then session proves the notes were saved before the session closed.
    const qsizetype opened = trace.indexOf(",5,\"ONotes\",0,\"\"\r\n");
    const qsizetype closed = trace.indexOf(",6,\"FNotes\",0,\"\"\r\n");
    const qsizetype session = trace.indexOf(",2,\"FSess\",0,\"\"\r\n");
    ASSERT_GE(opened, 0) << trace.toStdString();
    EXPECT_GT(closed, opened);
    EXPECT_GT(session, closed);
    EXPECT_TRUE(QFile::exists(usersFolder.filePath(QStringLiteral("Alice/html/fragments.txt"))));
    EXPECT_EQ(routes->notes(), nullptr);
}

} // namespace

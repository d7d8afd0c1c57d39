// The deletion box as the teacher sees it: Enter answers "Non" and nothing is deleted.

#include "TempProgramFolder.h"
#include "UiTestSupport.h"
#include "core/base/Clock.h"
#include "core/shell/ProgramServices.h"
#include "core/users/AdminOperations.h"
#include "core/users/UserDeletion.h"
#include "core/users/UsersFolder.h"
#include "ui/base/QtDialogs.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace keo;
using namespace keo::test;

TEST(DeletionBoxTest, EnterAnswersNonAndTheFolderStays)
{
    TempProgramFolder folder;
    QtDialogs dialogs;
    FixedClock clock(QDateTime(QDate(2026, 12, 14), QTime(9, 0)));
    // The last argument is a callback; if the program services ever call it during the test, the
    // test fails.
    ProgramServices app(folder.path(), dialogs, clock, [] { FAIL() << "fin du programme"; });
    app.settings.UsersFolder = folder.file(QStringLiteral("Users"));
    // The copied tree holds the users list Users.txt, whose content is checked at the end.
    copyTree(QStringLiteral(KEO_TEST_DATA_DIR "/adminops/users"), app.settings.UsersFolder);
    app.users.Groups.ReadGroups(app.users);

    QString text;
    QString defaultCaption;
    // The handler records the box's text and default button, then presses Return, so the box is
    // answered by whichever button is the default.
    const ModalWatch watch([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        text = box->text();
        // A box without a default button gives an empty caption, which fails the "Non" check
        // below.
        defaultCaption = box->defaultButton() ? box->defaultButton()->text() : QString();
        QTest::keyClick(box, Qt::Key_Return);
    });
    // The name is passed with a trailing CRLF, yet the box shows it ending in a single "\n".
    const OperationResult result =
        DelUser(app.users, DeletionMode::ListAndData, QStringLiteral("ab\r\n"));

    EXPECT_EQ(text, QStringLiteral("Attention !!! La suppression du dossier est\nirréversible.\n\n"
                                   "Suppression du nom et du dossier de : \n\nab\n"));
    EXPECT_EQ(defaultCaption, QStringLiteral("Non"));
    // A refused box leaves the operation unconfirmed.
    EXPECT_FALSE(result.confirmee);
    EXPECT_TRUE(QFileInfo(app.settings.UsersFolder + QStringLiteral("/ab")).isDir());
    // The list file keeps "ab" as its first entry, with every other line unchanged.
    EXPECT_EQ(folder.read(QStringLiteral("Users/Users.txt")),
              QByteArray("ab\r\nanne\r\ncab\r\nabc\r\npaul\r\nequipe\r\n"));
}

/*
 * Checks that, with automatic archiving on, choosing another user in the users form ends the
 * previous user's session and archives it through the modal progress window. ProgressWatch records
 * each window run with its title, label and the files it showed. The resulting zip is read back
 * with unzipList to compare its entries with the files listed.
 */
#include "FormUsersFixture.h"
#include "ProgressWatch.h"
#include "ZipTools.h"

#include <QComboBox>

using namespace keo;
using namespace keo::test;

namespace {

class SessionEndArchiveTest : public FormUsersFixture
{
protected:
    void pick(const QString& name)
    {
        pickInCombo(form->findChild<QComboBox*>(QStringLiteral("UserList")), name);
    }
};

TEST_F(SessionEndArchiveTest, TheArchiveOfASessionsEndShowsItsWindow)
{
    // Set before the form opens, so the form works with archiving already on.
    app.settings.AutoArchive = true;
    openForm();
    pick(QStringLiteral("Alice"));
    ProgressWatch watch;

    // Opening another user closes Alice's session.
    pick(QStringLiteral("david"));

    ASSERT_EQ(watch.runs.size(), 1);
    const ProgressWatch::Run& run = watch.runs.first();
    EXPECT_EQ(run.title, QStringLiteral("Archivage"));
    EXPECT_EQ(run.label1, QStringLiteral("Archivage en cours de : Alice"));
    EXPECT_TRUE(run.modal);
    EXPECT_EQ(run.files, (QStringList{QStringLiteral("Archivage de : Alice.csv"),
                                      QStringLiteral("Archivage de : Alice_Histo.csv")}));
    // The zip is written beside the users' folders, named after the user, and holds the trace and
    // history files.
    EXPECT_EQ(unzipList(usersFolder.filePath(QStringLiteral("Alice.zip"))),
              (QStringList{QStringLiteral("Alice.csv"), QStringLiteral("Alice_Histo.csv")}));
    EXPECT_FALSE(watch.last);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

} // namespace

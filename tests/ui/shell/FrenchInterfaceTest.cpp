/*
 * Checks that a FrenchInterface object, while it exists, switches Qt's own texts, the default
 * locale and Qt's file dialogs to French, and that destroying it restores the earlier texts and
 * locale. The tests read Qt's standard button captions through a throwaway QDialogButtonBox and
 * ask QCoreApplication::translate for single catalogue words. They also read the rows of a
 * non-native file dialog's detail view. Each test builds its own FrenchInterface, so the French
 * state lasts only as long as the scope that holds it.
 */
#include "platform/shell/FrenchInterface.h"

#include "HangGuard.h"
#include "UiTestSupport.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

namespace keo::test {
namespace {

// Builds a button box only to read the captions Qt gives its standard Cancel and Open buttons at
// this moment, joined by a bar so that one comparison checks both. The result depends on whichever
// translations are installed when it is called.
QString cancelCaption()
{
    QDialogButtonBox box(QDialogButtonBox::Cancel | QDialogButtonBox::Open);
    return box.button(QDialogButtonBox::Cancel)->text() + QLatin1Char('|') +
           box.button(QDialogButtonBox::Open)->text();
}

// Qt's own dialogs (print, files, the standard buttons) speak French while KEO runs, and stop
// when it ends.
TEST(FrenchInterfaceTest, QtsOwnWordsAreFrenchWhileItLives)
{
    // Read before any FrenchInterface exists, so the check after the inner block can prove the
    // captions return to exactly what they were, whatever language they started in.
    const QString english = cancelCaption();
    {
        const FrenchInterface french;
        // ASSERT rather than EXPECT: if no translation was loaded, every French comparison below
        // would fail for that one reason.
        ASSERT_TRUE(french.translated());
        EXPECT_EQ(cancelCaption(), QString::fromUtf8("Annuler|Ouvrir"));
        EXPECT_EQ(QLocale().language(), QLocale::French);
        // Only checks that the file dialog's text differs from the English source; its exact
        // French wording is not pinned.
        EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"),
                  QStringLiteral("Look in:"));
    }
    // The inner block has ended, so the FrenchInterface has been destroyed here; the captions and
    // the locale must be back to their values from before it.
    EXPECT_EQ(cancelCaption(), english);
    EXPECT_NE(QLocale().language(), QLocale::French);
}

// Words that Qt 6 asks for and Debian's French catalogue lacks.
TEST(FrenchInterfaceTest, WordsMissingFromQtsCatalogueAreFrenchToo)
{
    const FrenchInterface french;
    ASSERT_TRUE(french.translated());
    const struct
    {
        const char* context;
        const char* english;
        const char* french;
    } words[] = {
        {"QAbstractFileIconProvider", "Folder", "Dossier"},
        {"QPrintPropertiesDialog", "Printer Properties", "Propriétés de l'imprimante"},
        {"QPrintPropertiesWidget", "Advanced", "Avancé"},
        {"QPrintSettingsOutput", "Double Sided Printing", "Impression recto verso"},
        {"QPrintSettingsOutput", "Long side binding", "Reliure sur le grand côté"},
    };
    for (const auto& w : words)
        EXPECT_EQ(QCoreApplication::translate(w.context, w.english), QString::fromUtf8(w.french))
            << w.english;
}

// Whatever the desktop's language (the tests run in "C"), Qt's file dialogs write the type of a
// folder, the size and the date of a file the French way.
TEST(FrenchInterfaceTest, FileDialogsWriteTypesSizesAndDatesInFrench)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("dossier")));
    QFile file(dir.filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(1300, 'a'));
    ASSERT_TRUE(file.flush());
    // The modification time set here is what the dialog's date column must show at the end,
    // written day first as in French.
    ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2026, 12, 1), QTime(9, 5)),
                                 QFileDevice::FileModificationTime));
    file.close();

    const FrenchInterface french;
    QFileDialog dialog(nullptr, QStringLiteral("Fichiers"), dir.path());
    // Forces Qt's own widget-based dialog: the "treeView" child searched below and its model exist
    // only there.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.show();
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(view, nullptr);
    QAbstractItemModel* model = view->model();
    // The model lists the folder asynchronously, so the test waits until both entries are present,
    // bounded by the hang guard so a stuck model fails instead of hanging.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount(view->rootIndex()) == 2; },
                                int(kHangGuardMs)));
    QStringList rows;
    for (int row = 0; row < 2; ++row) {
        QStringList columns;
        for (int column = 0; column < 4; ++column)
            columns << model->index(row, column, view->rootIndex()).data().toString();
        rows << columns.join(QStringLiteral(" | "));
    }
    // Sorted so the folder row comes first whatever order the model lists the two entries in.
    rows.sort();
    ASSERT_EQ(rows.size(), 2);
    // The folder's size column is empty, hence the two spaces between bars, and its type reads
    // Dossier.
    EXPECT_TRUE(rows.at(0).startsWith(QStringLiteral("dossier |  | Dossier | ")))
        << rows.at(0).toStdString();
    // 1300 bytes divided by 1024 gives about 1.2695, shown rounded to two decimals with a decimal
    // comma and the French unit Kio.
    EXPECT_TRUE(rows.at(1).startsWith(QStringLiteral("notes.txt | 1,27 Kio | ")))
        << rows.at(1).toStdString();
    EXPECT_TRUE(rows.at(1).endsWith(QStringLiteral(" | 01/12/2026 09:05")))
        << rows.at(1).toStdString();
    dialog.reject();
}

} // namespace
} // namespace keo::test

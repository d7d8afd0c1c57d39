/*
 * Checks the folder and file choosers of QtDialogs: each opens a Qt file dialog whose captions are
 * French, and a ModalWatch callback inspects that dialog and then accepts or rejects it. The
 * folder chooser runs twice: accepted, it returns the chosen path, and rejected, it returns an
 * empty string. The file chooser is checked for its filter, its starting folder and its Ouvrir
 * caption, then rejected.
 */
#include "UiTestSupport.h"
#include "ui/base/QtDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace keo;

TEST(QtChoosers, FolderAndFileChoosersInFrenchAnswerTheChoiceOrNothing)
{
    QTemporaryDir dir;
    // The temporary QFile is destroyed at the end of the statement, which closes it and leaves an
    // empty zip-named file in the folder.
    QFile(dir.filePath("eleve.zip")).open(QIODevice::WriteOnly);
    QtDialogs dialogs;

    for (const bool accept : {true, false}) {
        QString title;
        QString acceptCaption;
        const keo::test::ModalWatch watch([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            title = dialog->windowTitle();
            acceptCaption = dialog->labelText(QFileDialog::Accept);
            EXPECT_EQ(dialog->labelText(QFileDialog::Reject), QStringLiteral("Annuler"));
            if (accept)
                dialog->selectFile(dir.path());
            // Invoked by slot name so that one line serves both passes of the loop.
            QMetaObject::invokeMethod(dialog, accept ? "accept" : "reject");
        });
        const QString chosen =
            dialogs.chooseFolder(QStringLiteral("Sélectionner un dossier :"), dir.path());
        EXPECT_EQ(title, QStringLiteral("Sélectionner un dossier :"));
        EXPECT_EQ(acceptCaption, QStringLiteral("Choisir"));
        EXPECT_EQ(chosen, accept ? dir.path() : QString());
    }

    QStringList filters;
    QString startFolder;
    const keo::test::ModalWatch watch([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        filters = dialog->nameFilters();
        startFolder = dialog->directory().absolutePath();
        EXPECT_EQ(dialog->labelText(QFileDialog::Accept), QStringLiteral("Ouvrir"));
        dialog->reject();
    });
    EXPECT_EQ(dialogs.chooseOpenFile(QStringLiteral("Regénération"),
                                     QStringLiteral("Fichiers zip (*.zip)"), dir.path()),
              QString());
    EXPECT_EQ(filters, QStringList{QStringLiteral("Fichiers zip (*.zip)")});
    // Compared as absolute paths, so a temporary path given in another form still matches the
    // directory the dialog reports.
    EXPECT_EQ(startFolder, QDir(dir.path()).absolutePath());
}

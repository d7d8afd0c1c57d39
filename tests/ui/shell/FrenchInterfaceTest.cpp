#include "platform/shell/FrenchInterface.h"

#include "UiTestSupport.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace keo::test {
namespace {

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
    const QString english = cancelCaption();
    {
        const FrenchInterface french;
        ASSERT_TRUE(french.translated());
        EXPECT_EQ(cancelCaption(), QString::fromUtf8("Annuler|Ouvrir"));
        EXPECT_EQ(QLocale().language(), QLocale::French);
        EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"),
                  QStringLiteral("Look in:"));
    }
    EXPECT_EQ(cancelCaption(), english);
    EXPECT_NE(QLocale().language(), QLocale::French);
}

#ifdef KEO_FRENCH_DIALOGS_CHILD
// A desktop in English: Qt's file dialogs still write the type of a folder, the size and the
// date of a file in French, and the programs KEO starts get the desktop's language back.
TEST(FrenchInterfaceTest, FileDialogsWriteSizesDatesAndTypesInFrenchOnAnEnglishDesktop)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("dossier")));
    QFile file(dir.filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(1300, 'a'));
    ASSERT_TRUE(file.flush());
    ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2026, 12, 1), QTime(9, 5), Qt::UTC),
                                 QFileDevice::FileModificationTime));
    file.close();

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
    env.remove(QStringLiteral("LC_TIME"));
    env.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    child.start(QStringLiteral(KEO_FRENCH_DIALOGS_CHILD), {dir.path()});
    ASSERT_TRUE(child.waitForFinished(3 * 60 * 1000));
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
    const QStringList lines =
        QString::fromUtf8(child.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.at(0).startsWith(QStringLiteral("dossier |  | Dossier | ")))
        << lines.at(0).toStdString();
    EXPECT_TRUE(lines.at(1).startsWith(QStringLiteral("notes.txt | 1,27 Kio | ")))
        << lines.at(1).toStdString();
    EXPECT_TRUE(lines.at(1).endsWith(QStringLiteral(" | 01/12/2026 09:05")))
        << lines.at(1).toStdString();
    EXPECT_EQ(lines.at(2), QStringLiteral("LC_ALL=en_US.UTF-8"));
    EXPECT_EQ(lines.at(3), QStringLiteral("LC_TIME="));
}
#endif

} // namespace
} // namespace keo::test

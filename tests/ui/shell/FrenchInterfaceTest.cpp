#include "platform/shell/FrenchInterface.h"

#include "UiTestSupport.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPushButton>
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

} // namespace
} // namespace keo::test

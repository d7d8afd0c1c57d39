/*
 * Drives the FrmSplash window through its numbered modes and checks which frame each one shows,
 * the texts it puts there and when the window deletes itself. Modes stack: SetMode pushes one,
 * SetTitle, SetMsg and SetValue act on the mode on top, and QuitMode goes back to the mode below.
 * Quitting mode 0 unloads the window even with other modes still above it. The fixture holds the
 * window through a QPointer, so a self-deletion shows as a null pointer rather than a dangling
 * one.
 */
#include "ui/shell/FrmSplash.h"

#include "UiTestSupport.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

using keo::FrmSplash;

namespace {

class FrmSplashTest : public ::testing::Test
{
protected:
    // Deleting a null pointer does nothing, so this also covers tests where the window already
    // unloaded itself; flushDeletes then runs any deferred deletion still pending before the next
    // test starts.
    void TearDown() override
    {
        delete splash.data();
        keo::test::flushDeletes();
    }

    // The frames on show, by name.
    QStringList visibleFrames() const
    {
        QStringList names;
        for (QGroupBox* frame : splash->findChildren<QGroupBox*>()) {
            if (frame->isVisible())
                names << frame->objectName();
        }
        return names;
    }

    QLabel* label(const char* name) const
    {
        return splash->findChild<QLabel*>(QLatin1String(name));
    }

    // Pending deferred deletions are run first, so a deleteLater the window posted has taken
    // effect before the QPointer is read.
    bool unloaded()
    {
        keo::test::flushDeletes();
        return splash.isNull();
    }

    // Guarded pointer: it becomes null when the window deletes itself, which is how the tests
    // detect unloading.
    QPointer<FrmSplash> splash = new FrmSplash;
};

} // namespace

TEST_F(FrmSplashTest, LoadingNoticeShowsItsMessageUntilQuit)
{
    splash->SetMode(0, false);
    splash->SetTitle(QString());
    splash->SetMsg(QStringLiteral("Chargement en cours ..."));
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(visibleFrames(), QStringList{"FrameInformation"});
    EXPECT_EQ(label("LabelInformation")->text(), QStringLiteral("Chargement en cours ..."));
    EXPECT_EQ(label("LabelProduct")->text(), QStringLiteral("KEO-Keoscope"));
    EXPECT_EQ(label("LabelVersion")->text(), QStringLiteral("Version 4.3.1"));

    // The window wraps its frame: 60 twips to the left, 180 twips more in all.
    auto* frame = splash->findChild<QGroupBox*>(QStringLiteral("FrameInformation"));
    // At 15 twips a pixel, the 60 twips give the frame's x of 4 and the 180 twips the 12 pixels
    // added to its width; the height adds 8 pixels below the frame's bottom edge.
    EXPECT_EQ(frame->x(), 4);
    EXPECT_EQ(splash->width(), frame->width() + 12);
    EXPECT_EQ(splash->height(), frame->y() + frame->height() + 8);
    EXPECT_TRUE(splash->windowFlags() & Qt::WindowStaysOnTopHint);

    splash->QuitMode(0);
    EXPECT_TRUE(unloaded());
}

TEST_F(FrmSplashTest, QuittingAModeShowsTheOneBelow)
{
    splash->SetMode(0, false);
    splash->SetMsg(QStringLiteral("un"));
    splash->SetMode(1, false);
    splash->SetTitle(QStringLiteral("Archivage"));
    splash->SetMsg(QStringLiteral("deux"));
    splash->SetValue(40);
    EXPECT_EQ(visibleFrames(), QStringList{"FrameProgress"});
    EXPECT_EQ(splash->findChild<QGroupBox*>(QStringLiteral("FrameProgress"))->title(),
              QStringLiteral("Archivage"));

    splash->SetMode(2, false);
    // The farewell screen has neither caption nor message of its own.
    splash->SetTitle(QStringLiteral("x"));
    splash->SetMsg(QStringLiteral("x"));
    // The value goes to the farewell mode on top; the checks after QuitMode(2) show that mode 1
    // kept its own 40.
    splash->SetValue(90);
    EXPECT_EQ(visibleFrames(), QStringList{"FrameFarewell"});
    EXPECT_EQ(label("LabelFarewell")->text(), QStringLiteral("KEO - Keoscope - Au revoir !"));

    splash->QuitMode(2);
    ASSERT_FALSE(unloaded());
    // Mode 1's caption, message and value survived the farewell mode, and mode 0's information
    // label still holds its own message underneath.
    EXPECT_EQ(splash->currentMode(), 1);
    EXPECT_EQ(visibleFrames(), QStringList{"FrameProgress"});
    EXPECT_EQ(label("LabelProgress")->text(), QStringLiteral("deux"));
    EXPECT_EQ(splash->findChild<QProgressBar*>()->value(), 40);
    EXPECT_EQ(label("LabelInformation")->text(), QStringLiteral("un"));

    // Quitting the base mode unloads the window even though mode 1 is still stacked above it.
    splash->QuitMode(0);
    EXPECT_TRUE(unloaded());
}

TEST_F(FrmSplashTest, AboutBoxIsModalAndFermerUnloadsWhateverWasStacked)
{
    splash->SetMode(0, false);
    splash->SetMode(2, false);
    QString caption;
    QString title;
    QString text;
    bool bold = false;
    bool modal = false;
    // Runs once the modal window appears. Everything is read inside the callback because
    // SetMode(3, true) does not return until the window closes, which happens through the Fermer
    // click at its end.
    const keo::test::ModalWatch watch([&](QWidget* shown) {
        modal = shown == splash.data();
        caption = splash->findChild<QGroupBox*>(QStringLiteral("FrameAbout"))->title();
        title = label("LabelTitle")->text();
        bold = label("LabelTitle")->font().bold();
        text = splash->findChild<QPlainTextEdit*>()->toPlainText();
        EXPECT_EQ(visibleFrames(), QStringList{"FrameAbout"});
        QTest::mouseClick(splash->findChild<QPushButton*>(QStringLiteral("CommandFermer")),
                          Qt::LeftButton);
    });
    splash->SetMode(3, true);
    EXPECT_TRUE(modal);
    EXPECT_EQ(caption, QStringLiteral("A propos "));
    EXPECT_EQ(title, QStringLiteral("Keoscope"));
    EXPECT_TRUE(bold);
    // The plain text edit stores line breaks as bare newlines, so the CRLF about text is
    // normalised the same way before comparing.
    EXPECT_EQ(text, QString(FrmSplash::aboutText()).replace("\r\n", "\n"));
    EXPECT_TRUE(unloaded());
}

TEST(FrmSplash, AboutTextStartsWithTheProductAndVersion)
{
    const QString about = FrmSplash::aboutText();
    EXPECT_TRUE(about.startsWith(QStringLiteral("KEO - Keoscope\r\n\r\nversion 4.3.1\r\n\r\n")))
        << about.toStdString();
    // The pattern finds a newline preceded by anything other than a carriage return, so every line
    // break in the about text must be CRLF.
    EXPECT_FALSE(about.contains(QRegularExpression(QStringLiteral("[^\r]\n"))));
}

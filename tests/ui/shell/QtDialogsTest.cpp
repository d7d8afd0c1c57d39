/*
 * Checks how QtDialogs turns the program's message, input and progress requests into Qt dialogs
 * with French captions. Each test installs a ModalWatch whose callback receives the modal widget
 * once it shows, records what it displays and closes it by a click or by accept or reject. The
 * call under test then returns, and its answer is compared. The message-box test is parameterised
 * over every button set, each case naming the captions, the default button and the button to
 * press.
 */
#include "ui/base/QtDialogs.h"

#include "UiTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <gtest/gtest.h>
#include <string>

using namespace keo;

namespace {

// Sorted so the comparison does not depend on the order the box holds its buttons in; the expected
// captions of each case are listed in sorted order to match.
QStringList captionsOf(QMessageBox* box)
{
    QStringList captions;
    for (QAbstractButton* button : box->buttons())
        captions.append(button->text());
    captions.sort();
    return captions;
}

// Looks a button up by its visible caption and returns nullptr when none matches, so each case's
// press text must be one of its captions.
QAbstractButton* buttonCalled(QMessageBox* box, const QString& caption)
{
    for (QAbstractButton* button : box->buttons()) {
        if (button->text() == caption)
            return button;
    }
    return nullptr;
}

// One row of the parameterised test: the button set and default answer asked for, the captions and
// default caption the box must show, the caption clicked, and the answer that click must produce.
struct BoxCase
{
    const char* name;
    DialogButtons buttons;
    DialogAnswer defaultAnswer;
    QStringList captions; // sorted
    QString defaultCaption;
    QString press;
    DialogAnswer expected;
};

// Shown by the test's name and by the runner instead of the case's bytes.
void PrintTo(const BoxCase& c, std::ostream* os)
{
    *os << c.name;
}

class QtDialogsBoxes : public ::testing::TestWithParam<BoxCase>
{
};

} // namespace

TEST_P(QtDialogsBoxes, ShowFrenchButtonsAndAnswerThePressedOne)
{
    const BoxCase& c = GetParam();
    QtDialogs dialogs;
    QStringList seenCaptions;
    QString seenDefault;
    const keo::test::ModalWatch watch([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        seenCaptions = captionsOf(box);
        // A box with no default button is recorded as an empty caption.
        seenDefault = box->defaultButton() ? box->defaultButton()->text() : QString();
        buttonCalled(box, c.press)->click();
    });
    const DialogAnswer answer =
        dialogs.question(QStringLiteral("Continuer ?"), c.buttons, c.defaultAnswer);
    EXPECT_EQ(seenCaptions, c.captions);
    EXPECT_EQ(seenDefault, c.defaultCaption);
    EXPECT_EQ(answer, c.expected);
}

// Each case's default answer must appear as the box's default button. For example, YesNoCancel
// with a Yes default shows Oui as default, while pressing Annuler still returns Cancel;
// RetryCancel presses its own default.
INSTANTIATE_TEST_SUITE_P(
    AllButtonSets, QtDialogsBoxes,
    ::testing::Values(
        BoxCase{"Ok", DialogButtons::Ok, DialogAnswer::Ok, {"OK"}, "OK", "OK", DialogAnswer::Ok},
        BoxCase{"OkCancel",
                DialogButtons::OkCancel,
                DialogAnswer::Cancel,
                {"Annuler", "OK"},
                "Annuler",
                "OK",
                DialogAnswer::Ok},
        BoxCase{"YesNo",
                DialogButtons::YesNo,
                DialogAnswer::No,
                {"Non", "Oui"},
                "Non",
                "Oui",
                DialogAnswer::Yes},
        BoxCase{"YesNoCancel",
                DialogButtons::YesNoCancel,
                DialogAnswer::Yes,
                {"Annuler", "Non", "Oui"},
                "Oui",
                "Annuler",
                DialogAnswer::Cancel},
        BoxCase{"AbortRetryIgnore",
                DialogButtons::AbortRetryIgnore,
                DialogAnswer::Abort,
                {"Abandonner", "Ignorer", "Recommencer"},
                "Abandonner",
                "Ignorer",
                DialogAnswer::Ignore},
        BoxCase{"RetryCancel",
                DialogButtons::RetryCancel,
                DialogAnswer::Retry,
                {"Annuler", "Recommencer"},
                "Recommencer",
                "Recommencer",
                DialogAnswer::Retry}),
    // Named after the case: a name printed from the bytes would change with every run.
    [](const ::testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

TEST(QtDialogs, BoxShowsTitleIconAndPlainTextLines)
{
    struct IconCase
    {
        DialogIcon icon;
        QMessageBox::Icon expected;
    };
    // One case for each DialogIcon value, with the QMessageBox icon it must produce.
    const IconCase cases[] = {{DialogIcon::None, QMessageBox::NoIcon},
                              {DialogIcon::Information, QMessageBox::Information},
                              {DialogIcon::Warning, QMessageBox::Warning},
                              {DialogIcon::Question, QMessageBox::Question},
                              {DialogIcon::Critical, QMessageBox::Critical}};
    for (const IconCase& c : cases) {
        // Built inside the loop so each case has its own dialogs object and its own watch.
        QtDialogs dialogs;
        QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
        QString seenTitle;
        QString seenText;
        Qt::TextFormat seenFormat = Qt::AutoText;
        const keo::test::ModalWatch watch([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            seenIcon = box->icon();
            seenTitle = box->windowTitle();
            seenText = box->text();
            seenFormat = box->textFormat();
            box->button(QMessageBox::Ok)->click();
        });
        // An empty title makes the box show the program's name. The text holds markup and a CRLF;
        // the box must show the markup literally, as plain text, and the CRLF as a single newline.
        dialogs.message({QString(), QStringLiteral("<b>un</b>\r\ndeux"), c.icon, DialogButtons::Ok,
                         DialogAnswer::Ok});
        EXPECT_EQ(seenIcon, c.expected);
        EXPECT_EQ(seenTitle, QStringLiteral("KEO-Keoscope"));
        EXPECT_EQ(seenText, QStringLiteral("<b>un</b>\ndeux"));
        EXPECT_EQ(seenFormat, Qt::PlainText);
    }
}

TEST(QtDialogs, InputBoxReturnsTheTextOnOkAndNothingOnAnnuler)
{
    for (const bool cancel : {false, true}) {
        QtDialogs dialogs;
        QString seenPrompt;
        QString seenDefault;
        QString seenOk;
        QString seenCancel;
        const keo::test::ModalWatch watch([&](QWidget* modal) {
            auto* input = qobject_cast<QInputDialog*>(modal);
            ASSERT_NE(input, nullptr);
            seenPrompt = input->labelText();
            seenDefault = input->textValue();
            seenOk = input->okButtonText();
            seenCancel = input->cancelButtonText();
            // Typed in both passes, so the empty answer on cancel proves the typed text is
            // discarded rather than returned.
            input->findChild<QLineEdit*>()->setText(QStringLiteral("abc"));
            if (cancel)
                input->reject();
            else
                input->accept();
        });
        const QString answer =
            dialogs.input({QString(), QStringLiteral("\r\n\r\nTapez :"), QStringLiteral(" ")});
        EXPECT_EQ(seenPrompt, QStringLiteral("\n\nTapez :"));
        EXPECT_EQ(seenDefault, QStringLiteral(" "));
        EXPECT_EQ(seenOk, QStringLiteral("OK"));
        EXPECT_EQ(seenCancel, QStringLiteral("Annuler"));
        EXPECT_EQ(answer, cancel ? QString() : QStringLiteral("abc"));
    }
}

TEST(QtDialogs, AnAccessCodeIsTypedUnseen)
{
    for (const bool secret : {false, true}) {
        QtDialogs dialogs;
        QLineEdit::EchoMode seen = QLineEdit::NoEcho;
        const keo::test::ModalWatch watch([&](QWidget* modal) {
            auto* input = qobject_cast<QInputDialog*>(modal);
            ASSERT_NE(input, nullptr);
            seen = input->findChild<QLineEdit*>()->echoMode();
            input->reject();
        });
        // Only the secret flag differs between the passes: set, it must give Password echo; clear,
        // Normal echo.
        InputBox box{QString(), QStringLiteral("Tapez :"), QString()};
        box.secret = secret;
        dialogs.input(box);
        EXPECT_EQ(seen, secret ? QLineEdit::Password : QLineEdit::Normal);
    }
}

// Long work shows one window that follows its steps, with no way to stop it half way, and
// goes when the work ends.
TEST(QtDialogs, LongWorkShowsItsStepsUntilItEnds)
{
    QtDialogs dialogs;
    // Collects only visible progress dialogs among the top-level windows, so a hidden one left
    // over does not count.
    const auto shown = [] {
        QList<QProgressDialog*> windows;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* progress = qobject_cast<QProgressDialog*>(window);
                progress && progress->isVisible())
                windows << progress;
        return windows;
    };
    {
        WorkShown work(dialogs, QStringLiteral("Mises à jour"));
        // The second step replaces the first: the label, value and maximum checked below must all
        // come from the last call.
        work.step(QStringLiteral("Mise à jour de : <b>anne</b>"), 0, 2);
        work.step(QStringLiteral("Mise à jour de : bruno"), 1, 2);
        const QList<QProgressDialog*> windows = shown();
        ASSERT_EQ(windows.size(), 1);
        QProgressDialog* window = windows.first();
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Mises à jour"));
        EXPECT_EQ(window->labelText(), QStringLiteral("Mise à jour de : bruno"));
        EXPECT_EQ(window->value(), 1);
        EXPECT_EQ(window->maximum(), 2);
        // No push button at all means the window offers no way to cancel the work.
        EXPECT_EQ(window->findChild<QPushButton*>(), nullptr);
        // Plain text format: markup such as the first step's bold tags would be shown literally,
        // not rendered.
        EXPECT_EQ(window->findChild<QLabel*>()->textFormat(), Qt::PlainText);
    }
    // work has left its scope, so its window must no longer be shown.
    EXPECT_TRUE(shown().isEmpty());
}

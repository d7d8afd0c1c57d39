/*
 * Shows KEO's dialogs with Qt widgets, in French, over the active window. Message boxes turn
 * DialogButtons into standard buttons with French captions and map the pressed one back to a
 * DialogAnswer. The input, folder and file questions return an empty string when cancelled.
 * showWork keeps one modal progress box across calls until endWork deletes it. Texts are shown as
 * plain text, with CR LF turned into line feeds.
 */
#include "QtDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <vector>

namespace keo {
namespace {

// Ties a DialogAnswer to the standard button that shows it and its French caption.
struct AnswerButton
{
    DialogAnswer answer;
    QMessageBox::StandardButton button;
    const char* caption;
};

const AnswerButton kOk{DialogAnswer::Ok, QMessageBox::Ok, "OK"};
const AnswerButton kCancel{DialogAnswer::Cancel, QMessageBox::Cancel, "Annuler"};
const AnswerButton kYes{DialogAnswer::Yes, QMessageBox::Yes, "Oui"};
const AnswerButton kNo{DialogAnswer::No, QMessageBox::No, "Non"};
const AnswerButton kAbort{DialogAnswer::Abort, QMessageBox::Abort, "Abandonner"};
const AnswerButton kRetry{DialogAnswer::Retry, QMessageBox::Retry, "Recommencer"};
const AnswerButton kIgnore{DialogAnswer::Ignore, QMessageBox::Ignore, "Ignorer"};

// A value outside the switch falls back to a lone OK.
std::vector<AnswerButton> buttonsOf(DialogButtons buttons)
{
    switch (buttons) {
    case DialogButtons::Ok:
        return {kOk};
    case DialogButtons::OkCancel:
        return {kOk, kCancel};
    case DialogButtons::YesNo:
        return {kYes, kNo};
    case DialogButtons::YesNoCancel:
        return {kYes, kNo, kCancel};
    case DialogButtons::AbortRetryIgnore:
        return {kAbort, kRetry, kIgnore};
    case DialogButtons::RetryCancel:
        return {kRetry, kCancel};
    }
    return {kOk};
}

// A value outside the switch gives no icon.
QMessageBox::Icon iconOf(DialogIcon icon)
{
    switch (icon) {
    case DialogIcon::None:
        return QMessageBox::NoIcon;
    case DialogIcon::Information:
        return QMessageBox::Information;
    case DialogIcon::Warning:
        return QMessageBox::Warning;
    case DialogIcon::Question:
        return QMessageBox::Question;
    case DialogIcon::Critical:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

// Texts keep CR LF for the files; a label wants plain line feeds.
QString forDisplay(const QString& text)
{
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return shown;
}

// The captions Qt's own chooser shows; the desktop's chooser, when there is one, has its own.
void inFrench(QFileDialog& dialog, const QString& name, const QString& accept)
{
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Regarder dans :"));
    dialog.setLabelText(QFileDialog::FileName, name);
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Type :"));
    dialog.setLabelText(QFileDialog::Accept, accept);
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Annuler"));
}

} // namespace

void QtDialogs::beep()
{
    QApplication::beep();
}

DialogAnswer QtDialogs::showMessage(const MessageBox& box)
{
    QMessageBox dialog(QApplication::activeWindow());
    dialog.setWindowTitle(box.title);
    // Names and paths come from files: never read them as markup.
    dialog.setTextFormat(Qt::PlainText);
    dialog.setText(forDisplay(box.text));
    dialog.setIcon(iconOf(box.icon));

    const std::vector<AnswerButton> specs = buttonsOf(box.buttons);
    QMessageBox::StandardButtons standard;
    // The flags of all the buttons are joined, so that a single call sets them all.
    for (const AnswerButton& spec : specs)
        standard |= spec.button;
    dialog.setStandardButtons(standard);
    for (const AnswerButton& spec : specs) {
        // French captions replace Qt's own.
        dialog.button(spec.button)->setText(QString::fromUtf8(spec.caption));
        // A default answer that is none of the buttons leaves Qt's own choice of default.
        if (spec.answer == box.defaultAnswer)
            dialog.setDefaultButton(spec.button);
    }

    // Escape and the close button answer Cancel, or OK on a lone OK; otherwise a button must
    // be pressed.
    dialog.exec();
    // If no listed button was pressed, the result matches no spec and the default answer is
    // returned.
    const QMessageBox::StandardButton pressed = dialog.standardButton(dialog.clickedButton());
    for (const AnswerButton& spec : specs) {
        if (spec.button == pressed)
            return spec.answer;
    }
    return box.defaultAnswer;
}

QString QtDialogs::askInput(const InputBox& box)
{
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(box.title);
    // The note, when there is one, follows the prompt after a blank line.
    dialog.setLabelText(forDisplay(box.note.isEmpty() ? box.prompt
                                                      : box.prompt + QStringLiteral("\n\n") +
                                                            box.note));
    // The first QLabel found among the dialog's children is set to plain text, so names from files
    // are not read as markup.
    if (auto* label = dialog.findChild<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    if (box.secret)
        dialog.setTextEchoMode(QLineEdit::Password);
    dialog.setTextValue(box.defaultText);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Annuler"));
    // A cancelled question returns an empty string.
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.textValue();
}

QString QtDialogs::askFolder(const QString& title, const QString& start)
{
    QFileDialog dialog(QApplication::activeWindow(), title, start);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    inFrench(dialog, QStringLiteral("Dossier :"), QStringLiteral("Choisir"));
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    // value(0) gives an empty string when nothing was selected.
    return dialog.selectedFiles().value(0);
}

QString QtDialogs::askOpenFile(const QString& title, const QString& filter, const QString& start)
{
    QFileDialog dialog(QApplication::activeWindow(), title, start, filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    inFrench(dialog, QStringLiteral("Fichier :"), QStringLiteral("Ouvrir"));
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

void QtDialogs::showWork(const QString& title, const QString& step, int done, int total)
{
    if (!m_work) {
        m_work = new QProgressDialog(QApplication::activeWindow());
        // The work cannot be stopped half way: no button.
        m_work->setCancelButton(nullptr);
        m_work->setWindowModality(Qt::ApplicationModal);
        m_work->setMinimumDuration(0);
        // With auto reset and auto close off, reaching the total neither hides nor resets the box;
        // it stays until endWork.
        m_work->setAutoReset(false);
        m_work->setAutoClose(false);
        m_work->setMinimumWidth(360);
        // Names come from files: never read as markup.
        auto* label = new QLabel(m_work);
        label->setTextFormat(Qt::PlainText);
        m_work->setLabel(label);
    }
    m_work->setWindowTitle(title);
    m_work->setLabelText(forDisplay(step));
    // A total of 0 gives a bar that moves to and fro, with no known end.
    m_work->setRange(0, total);
    m_work->setValue(done);
    m_work->show();
    // Drawn now: the work that follows keeps the window's thread busy.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtDialogs::endWork()
{
    // Deleting the box also closes it.
    delete m_work;
}

} // namespace keo

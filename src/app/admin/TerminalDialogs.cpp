/*
 * Gives the administration tool a Dialogs implementation for the terminal. Every box is printed to
 * standard error. Answers come from the --yes choice and from at most one preset input. The
 * errorReported flag is set by failure boxes and by the Abort/Retry/Ignore box, and later read
 * through errorReported().
 */
#include "TerminalDialogs.h"

#include <cstdio>
#include <utility>

namespace keo::admin {

TerminalDialogs::TerminalDialogs(bool answerYes, std::optional<QString> firstInput)
    : m_answerYes(answerYes), m_firstInput(std::move(firstInput))
{
}

void TerminalDialogs::print(const QString& title, const QString& text) const
{
    QString shown = text;
    // Windows line ends become single newlines. The whole line goes out in one fwrite and is
    // flushed at once.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QByteArray line = (u'[' + title + QStringLiteral("] ") + shown + u'\n').toUtf8();
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
    std::fflush(stderr);
}

DialogAnswer TerminalDialogs::showMessage(const MessageBox& box)
{
    print(box.title, box.text);
    if (box.failure)
        m_errorReported = true;
    switch (box.buttons) {
    case DialogButtons::Ok:
        return DialogAnswer::Ok;
    case DialogButtons::OkCancel:
        // With --yes the affirmative answer is chosen, otherwise the cautious one. Retry/Cancel is
        // always answered Cancel, so a terminal never retries.
        return m_answerYes ? DialogAnswer::Ok : DialogAnswer::Cancel;
    case DialogButtons::YesNo:
        return m_answerYes ? DialogAnswer::Yes : DialogAnswer::No;
    case DialogButtons::YesNoCancel:
        return m_answerYes ? DialogAnswer::Yes : DialogAnswer::Cancel;
    case DialogButtons::RetryCancel:
        return DialogAnswer::Cancel;
    case DialogButtons::AbortRetryIgnore:
        // Ignore lets the operation go on, but the error is recorded so the command still ends in
        // failure.
        m_errorReported = true;
        return DialogAnswer::Ignore;
    }
    // Reached only for a buttons value outside the cases listed.
    return DialogAnswer::Cancel;
}

QString TerminalDialogs::askInput(const InputBox& box)
{
    print(box.title, box.prompt);
    // The preset input answers the first input box only. It is reset after use, so every later box
    // gets an empty string.
    if (!m_firstInput)
        return QString();
    const QString answer = *m_firstInput;
    m_firstInput.reset();
    return answer;
}

QString TerminalDialogs::askFolder(const QString& title, const QString& start)
{
    print(title, start);
    return QString();
}

QString TerminalDialogs::askOpenFile(const QString& title, const QString& filter, const QString&)
{
    print(title, filter);
    return QString();
}

} // namespace keo::admin

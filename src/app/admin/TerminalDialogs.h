#pragma once

#include "core/base/Dialogs.h"

#include <QString>
#include <optional>

namespace keo::admin {

// The program's voice on a terminal: every box goes to standard error as "[title] text".
// Questions answer No or Cancel unless the command runs with --yes; the uniform handler's
// Abort/Retry/Ignore box is answered Ignore, and the command will end in failure, as it does
// after any box that tells of a failure.
class TerminalDialogs final : public Dialogs
{
public:
    TerminalDialogs(bool answerYes, std::optional<QString> firstInput);

    bool errorReported() const { return m_errorReported; }

    void beep() override {}

protected:
    DialogAnswer showMessage(const MessageBox& box) override;
    QString askInput(const InputBox& box) override;
    // A terminal has no chooser: the box is told and cancelled.
    QString askFolder(const QString& title, const QString& start) override;
    QString askOpenFile(const QString& title, const QString& filter, const QString& start) override;

private:
    void print(const QString& title, const QString& text) const;

    bool m_answerYes;
    std::optional<QString> m_firstInput;
    bool m_errorReported = false;
};

} // namespace keo::admin

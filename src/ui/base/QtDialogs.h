#pragma once

#include "core/base/Dialogs.h"

namespace keo {

// The program's voice in windows: modal message and input boxes with French captions.
class QtDialogs final : public Dialogs
{
public:
    void beep() override;

protected:
    DialogAnswer showMessage(const MessageBox& box) override;
    QString askInput(const InputBox& box) override;
    QString askFolder(const QString& title, const QString& start) override;
    QString askOpenFile(const QString& title, const QString& filter) override;
};

} // namespace keo

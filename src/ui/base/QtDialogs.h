#pragma once

#include "core/base/Dialogs.h"

#include <QPointer>

class QProgressDialog;

namespace keo {

// The program's voice in windows: modal message and input boxes with French captions, and a
// progress window for long work.
class QtDialogs final : public Dialogs
{
public:
    void beep() override;

protected:
    DialogAnswer showMessage(const MessageBox& box) override;
    QString askInput(const InputBox& box) override;
    QString askFolder(const QString& title, const QString& start) override;
    QString askOpenFile(const QString& title, const QString& filter, const QString& start) override;
    void showWork(const QString& title, const QString& step, int done, int total) override;
    void endWork() override;

private:
    QPointer<QProgressDialog> m_work;
};

} // namespace keo

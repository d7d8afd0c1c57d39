#pragma once

#include "core/base/Dialogs.h"

#include <QList>
#include <QQueue>
#include <QString>

namespace keo::test {

// The test double of the program's voice: records every box as the person would see it
// and answers from queues; with nothing queued, a box takes its default answer and an
// input box is cancelled.
class ScriptedDialogs final : public Dialogs
{
public:
    struct Shown
    {
        enum Kind { Message, Input } kind;
        MessageBox message;
        InputBox input;
    };

    void queueAnswer(DialogAnswer answer) { m_answers.enqueue(answer); }
    void queueInput(const QString& text) { m_inputs.enqueue(text); }

    const QList<Shown>& shown() const { return m_shown; }
    QList<MessageBox> messages() const;
    QList<InputBox> inputs() const;
    int beeps() const { return m_beeps; }
    void clear();

    void beep() override { ++m_beeps; }

protected:
    DialogAnswer showMessage(const MessageBox& box) override;
    QString askInput(const InputBox& box) override;

private:
    QList<Shown> m_shown;
    QQueue<DialogAnswer> m_answers;
    QQueue<QString> m_inputs;
    int m_beeps = 0;
};

} // namespace keo::test

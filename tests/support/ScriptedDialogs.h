#pragma once

#include "core/base/Dialogs.h"

#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>

namespace keo::test {

// The test double of the program's voice: records every box as the person would see it
// and answers from queues; with nothing queued, a box takes its default answer and an
// input box is cancelled.
class ScriptedDialogs final : public Dialogs
{
public:
    struct Shown
    {
        enum Kind { Message, Input, FolderChoice, FileChoice } kind;
        MessageBox message;
        InputBox input;
        // A chooser's title, and its start folder or its filter.
        QString choiceTitle;
        QString choiceDetail;
        // The start folder of a file chooser.
        QString choiceStart;
    };

    void queueAnswer(DialogAnswer answer) { m_answers.enqueue(answer); }
    void queueInput(const QString& text) { m_inputs.enqueue(text); }
    // The answers of the folder and file choosers; with nothing queued they are cancelled.
    void queueFolder(const QString& path) { m_folders.enqueue(path); }
    void queueOpenFile(const QString& path) { m_files.enqueue(path); }

    const QList<Shown>& shown() const { return m_shown; }
    QList<MessageBox> messages() const;
    QList<InputBox> inputs() const;
    // The choosers shown, of one kind.
    QList<Shown> choices(Shown::Kind kind) const;
    int beeps() const { return m_beeps; }
    // The progress shown, a line per step ("title | step | done/total"), "fin" when it ended.
    const QStringList& work() const { return m_work; }
    void clear();

    void beep() override { ++m_beeps; }

protected:
    DialogAnswer showMessage(const MessageBox& box) override;
    QString askInput(const InputBox& box) override;
    QString askFolder(const QString& title, const QString& start) override;
    QString askOpenFile(const QString& title, const QString& filter, const QString& start) override;
    void showWork(const QString& title, const QString& step, int done, int total) override
    {
        m_work << QStringLiteral("%1 | %2 | %3/%4").arg(title, step).arg(done).arg(total);
    }
    void endWork() override { m_work << QStringLiteral("fin"); }

private:
    QStringList m_work;
    QList<Shown> m_shown;
    QQueue<DialogAnswer> m_answers;
    QQueue<QString> m_inputs;
    QQueue<QString> m_folders;
    QQueue<QString> m_files;
    int m_beeps = 0;
};

} // namespace keo::test

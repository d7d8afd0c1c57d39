/*
 * Stands in for the program's dialogs. Each request is appended to one ordered log and answered
 * from the scripted queue of its kind, and the query methods filter that log by kind.
 */
#include "ScriptedDialogs.h"

namespace keo::test {

QList<MessageBox> ScriptedDialogs::messages() const
{
    QList<MessageBox> result;
    for (const Shown& s : m_shown) {
        if (s.kind == Shown::Message)
            result.append(s.message);
    }
    return result;
}

QList<InputBox> ScriptedDialogs::inputs() const
{
    QList<InputBox> result;
    for (const Shown& s : m_shown) {
        if (s.kind == Shown::Input)
            result.append(s.input);
    }
    return result;
}

// Unlike messages() and inputs(), this keeps the whole record with its strings, so a folder or
// file choice's title, filter and start can be checked.
QList<ScriptedDialogs::Shown> ScriptedDialogs::choices(Shown::Kind kind) const
{
    QList<Shown> result;
    for (const Shown& s : m_shown) {
        if (s.kind == kind)
            result.append(s);
    }
    return result;
}

// Empties the log and every scripted queue, so replies queued before this call are never consumed
// after it.
void ScriptedDialogs::clear()
{
    m_shown.clear();
    m_answers.clear();
    m_inputs.clear();
    m_folders.clear();
    m_files.clear();
    m_beeps = 0;
    m_work.clear();
}

DialogAnswer ScriptedDialogs::showMessage(const MessageBox& box)
{
    m_shown.append({Shown::Message, box, {}, {}, {}, {}});
    // When no scripted answer is left, the box's own default answer is returned.
    return m_answers.isEmpty() ? box.defaultAnswer : m_answers.dequeue();
}

QString ScriptedDialogs::askInput(const InputBox& box)
{
    m_shown.append({Shown::Input, {}, box, {}, {}, {}});
    // An empty input queue yields a null QString, as the folder and file choices also do.
    return m_inputs.isEmpty() ? QString() : m_inputs.dequeue();
}

QString ScriptedDialogs::askFolder(const QString& title, const QString& start)
{
    m_shown.append({Shown::FolderChoice, {}, {}, title, start, {}});
    return m_folders.isEmpty() ? QString() : m_folders.dequeue();
}

QString ScriptedDialogs::askOpenFile(const QString& title, const QString& filter,
                                     const QString& start)
{
    m_shown.append({Shown::FileChoice, {}, {}, title, filter, start});
    return m_files.isEmpty() ? QString() : m_files.dequeue();
}

} // namespace keo::test

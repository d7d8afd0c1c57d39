#pragma once

#include <QString>

namespace keo {

inline const QString kApplicationTitle = QStringLiteral("KEO-Keoscope");

enum class DialogIcon { None, Information, Warning, Question, Critical };
enum class DialogButtons { Ok, OkCancel, YesNo, YesNoCancel, AbortRetryIgnore, RetryCancel };
enum class DialogAnswer { Ok, Cancel, Yes, No, Abort, Retry, Ignore };

// One box as the person sees it: a box without a title of its own carries the application
// title. Texts keep their CR LF line ends.
struct MessageBox
{
    QString title;
    QString text;
    DialogIcon icon = DialogIcon::None;
    DialogButtons buttons = DialogButtons::Ok;
    DialogAnswer defaultAnswer = DialogAnswer::Ok;
    // The box tells of something that could not be done (a file not written): a script
    // running keo-admin learns it from the exit status.
    bool failure = false;
};

struct InputBox
{
    QString title;
    QString prompt;
    QString defaultText;
    // An access code: the window shows dots for what is typed.
    bool secret = false;
    // What becomes of the answer, shown in the box below the prompt; the terminal leaves it.
    QString note{};
};

// How core speaks to the person: the windows, the terminal of keo-admin and the scripted
// fake of the tests each implement it.
class Dialogs
{
public:
    virtual ~Dialogs() = default;

    DialogAnswer message(MessageBox box);

    // Shortcuts for the common boxes.
    DialogAnswer information(const QString& text, const QString& title = QString());
    DialogAnswer okBox(const QString& text, const QString& title = QString());
    DialogAnswer warning(const QString& text, const QString& title = QString());
    // An OK box that tells of a failure.
    DialogAnswer failure(const QString& text, const QString& title = QString(),
                         DialogIcon icon = DialogIcon::None);
    DialogAnswer question(const QString& text, DialogButtons buttons, DialogAnswer defaultAnswer,
                          const QString& title = QString());

    // The typed answer; an empty text when the person cancels.
    QString input(InputBox box);

    // The desktop's folder and file choosers: the chosen path, or an empty text when the
    // person cancels. `filter` reads like "Fichiers zip (*.zip)"; each opens in `start`.
    QString chooseFolder(const QString& title, const QString& start);
    QString chooseOpenFile(const QString& title, const QString& filter, const QString& start);

    // Long work under way: the person sees its step and how far it has gone until the work
    // ends (`WorkShown` ends it). Boxes asked meanwhile come in front.
    void working(const QString& title, const QString& step, int done, int total);
    void workDone();

    virtual void beep() = 0;

protected:
    virtual DialogAnswer showMessage(const MessageBox& box) = 0;
    virtual QString askInput(const InputBox& box) = 0;
    // A voice without choosers cancels.
    virtual QString askFolder(const QString& title, const QString& start);
    virtual QString askOpenFile(const QString& title, const QString& filter, const QString& start);
    // A voice that cannot show progress stays silent.
    virtual void showWork(const QString& title, const QString& step, int done, int total);
    virtual void endWork();
};

// Long work shown for as long as this lives.
class WorkShown
{
public:
    WorkShown(Dialogs& dialogs, const QString& title) : m_dialogs(dialogs), m_title(title) {}
    ~WorkShown() { m_dialogs.workDone(); }
    WorkShown(const WorkShown&) = delete;
    WorkShown& operator=(const WorkShown&) = delete;

    void step(const QString& text, int done, int total)
    {
        m_dialogs.working(m_title, text, done, total);
    }

private:
    Dialogs& m_dialogs;
    QString m_title;
};

} // namespace keo

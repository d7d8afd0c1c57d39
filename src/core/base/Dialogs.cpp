/*
 * Gives every box, chooser and progress step the application title when none is set, then hands it
 * to the voice's virtual hooks. The shortcuts only fill a MessageBox with an icon, buttons and a
 * default answer. By default the chooser hooks cancel and the progress hooks do nothing.
 */
#include "Dialogs.h"

namespace keo {

DialogAnswer Dialogs::message(MessageBox box)
{
    // The box is taken by value, so the title is filled in without changing the caller's box.
    if (box.title.isEmpty())
        box.title = kApplicationTitle;
    return showMessage(box);
}

DialogAnswer Dialogs::information(const QString& text, const QString& title)
{
    return message({title, text, DialogIcon::Information, DialogButtons::Ok, DialogAnswer::Ok});
}

DialogAnswer Dialogs::okBox(const QString& text, const QString& title)
{
    return message({title, text, DialogIcon::None, DialogButtons::Ok, DialogAnswer::Ok});
}

DialogAnswer Dialogs::warning(const QString& text, const QString& title)
{
    return message({title, text, DialogIcon::Warning, DialogButtons::Ok, DialogAnswer::Ok});
}

DialogAnswer Dialogs::failure(const QString& text, const QString& title, DialogIcon icon)
{
    // Only this shortcut sets failure, the field that marks the box as telling of something not
    // done.
    return message({title, text, icon, DialogButtons::Ok, DialogAnswer::Ok, true});
}

DialogAnswer Dialogs::question(const QString& text, DialogButtons buttons,
                               DialogAnswer defaultAnswer, const QString& title)
{
    return message({title, text, DialogIcon::Question, buttons, defaultAnswer});
}

QString Dialogs::input(InputBox box)
{
    if (box.title.isEmpty())
        box.title = kApplicationTitle;
    return askInput(box);
}

QString Dialogs::chooseFolder(const QString& title, const QString& start)
{
    return askFolder(title.isEmpty() ? kApplicationTitle : title, start);
}

QString Dialogs::chooseOpenFile(const QString& title, const QString& filter, const QString& start)
{
    return askOpenFile(title.isEmpty() ? kApplicationTitle : title, filter, start);
}

void Dialogs::working(const QString& title, const QString& step, int done, int total)
{
    showWork(title.isEmpty() ? kApplicationTitle : title, step, done, total);
}

void Dialogs::workDone()
{
    endWork();
}

void Dialogs::showWork(const QString&, const QString&, int, int) {}

void Dialogs::endWork() {}

QString Dialogs::askFolder(const QString&, const QString&)
{
    // An empty path reads to callers as the person cancelling.
    return QString();
}

QString Dialogs::askOpenFile(const QString&, const QString&, const QString&)
{
    return QString();
}

} // namespace keo

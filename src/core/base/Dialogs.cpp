#include "Dialogs.h"

namespace keo {

DialogAnswer Dialogs::message(MessageBox box)
{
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

} // namespace keo

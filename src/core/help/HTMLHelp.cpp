/*
 * Shows the help topic a window asked for. HHDisplayTopicID checks that the file set through
 * setCHMFile ends in chm and exists, and otherwise warns in a dialog and stops. It then hands the
 * file and topic number to the HelpDisplay viewer and keeps the handle that comes back. HHClose
 * asks the viewer to close all of its windows and swallows any exception.
 */
#include "HTMLHelp.h"

#include "HelpDisplay.h"
#include "core/base/Dialogs.h"
#include "core/base/ErrorHandler.h"

#include <QDir>
#include <QFileInfo>

namespace keo {

const QString HTMLHelp::kBoxTitle = QStringLiteral("HTML Help Class");

HTMLHelp::HTMLHelp(Dialogs& dialogs, ErrorHandler& errors, QString appFolder, HelpDisplay& display)
    : m_dialogs(dialogs), m_errors(errors), m_appFolder(std::move(appFolder)), m_display(display)
{
}

QString HTMLHelp::notValidText(const QString& file)
{
    return file + QStringLiteral(" is not a valid HTML Help file.");
}

QString HTMLHelp::doesNotExistText(const QString& file)
{
    return QStringLiteral("The file ") + file +
           QStringLiteral(" does not exist.\nPlease make sure the correct path and file name "
                          "have been specified.");
}

QString HTMLHelp::unreadableText(const QString& file)
{
    return QStringLiteral("Le fichier d'aide ") + file +
           QStringLiteral(" est abîmé ou n'est pas un fichier d'aide : l'aide ne peut pas "
                          "être affichée.");
}

QString HTMLHelp::existingFile() const
{
    // Backslashes become slashes so that paths written with either separator pass the same checks;
    // an empty result means the file is not there.
    QString path = m_chmFile;
    path.replace(u'\\', u'/');
    // A bare name is looked for beside the program.
    if (!path.contains(u'/'))
        path = QDir(m_appFolder).filePath(path);
    return QFileInfo(path).isFile() ? path : QString();
}

void HTMLHelp::HHDisplayTopicID(qintptr callerWindow)
{
    Procedure proc(m_errors, "HTMLHelp", "HHDisplayTopicID", {QString::number(callerWindow)});
    auto warn = [this](const QString& text) {
        m_dialogs.message(
            {kBoxTitle, text, DialogIcon::Warning, DialogButtons::Ok, DialogAnswer::Ok});
    };
    // Only the ending is checked here, ignoring case; whether the content is a help file is judged
    // later by the viewer.
    if (!m_chmFile.endsWith(QLatin1String("chm"), Qt::CaseInsensitive)) {
        warn(notValidText(m_chmFile));
        return;
    }
    const QString file = existingFile();
    if (file.isEmpty()) {
        warn(doesNotExistText(m_chmFile));
        return;
    }
    // KEO's viewer has one kind of window and is never owned by the caller.
    proc.step(3, [&] {
        const HelpDisplay::Result result = m_display.showTopic(file, m_topic);
        // An unreadable file gets its own warning and leaves the previously kept handle unchanged.
        if (!result.shown) {
            m_dialogs.message({QStringLiteral("Aide de KEO"), unreadableText(m_chmFile),
                               DialogIcon::Warning, DialogButtons::Ok, DialogAnswer::Ok, true});
            return;
        }
        m_handle = result.handle;
    });
}

void HTMLHelp::HHClose()
{
    try {
        m_display.closeAll();
    } catch (...) {
        // Closing help must never stop what the window was doing.
    }
}

} // namespace keo

#pragma once

#include <QString>

namespace keo {

class Dialogs;
class ErrorHandler;
class ProgramFolder;
class UserSession;
struct AppSettings;

// The values the administration panel writes into KEO.ini, one line each.
struct ConfigValues
{
    QString usersFolder;
    QString startingUrl;
    QString traceMode;
    // Empty, or the salted hash: a clear code is never written.
    QString adminCodeHash;
    bool autoArchive = false;
    // The template's name in the templates folder when the chosen template is saved; empty
    // when the [MODELE] section keeps its own first line.
    QString templateName;
};

// KEO.ini with the panel's sections rewritten: each starts with its new value and keeps its
// former values below it as comments ("' " + the line); blank lines, other sections and
// lines outside the panel's sections are copied trimmed. Every line ends with CR LF.
// - An empty section (its header directly followed by another section's header, or ending
//   the file) keeps the next header and its values: [SAVE_PATH_USERS] then gets its mode and
//   folder lines, [MODELE] stays empty when the template is not saved.
// - When the template is not saved, [MODELE] keeps the first line start-up reads from it
//   (the blank and comment lines before it are copied).
// - A panel's section that the file lacks is added at its end, so that no change is lost.
// - In [ACCES_GESTION], former codes written in the clear are dropped, never commented.
QString RewriteConfiguration(const QString& text, const ConfigValues& values);

// The values of the settings as the panel saves them. A clear administrator code is hashed
// here, and the settings then keep the hash, so that saving twice writes the same file.
ConfigValues ValuesToSave(AppSettings& settings, bool saveTemplate);

// Rewrites KEO.ini beside the program under its lock, through a complete, synced copy renamed
// over it; a file that went missing is first written by default. A failure goes to the
// uniform handler. Returns whether the file was written.
bool SaveConfig(ErrorHandler& errors, Dialogs& dialogs, AppSettings& settings,
                ProgramFolder& program, UserSession& session, bool saveTemplate);

} // namespace keo

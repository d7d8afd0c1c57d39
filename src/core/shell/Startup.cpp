/*
 * Gives the text of the box that a second start shows, and prepares one run. prepare reads the
 * configuration first, because the lock wait, the advertising folder and the other steps take
 * their values from the settings it fills. After that it loads the lists, turns administrator mode
 * off and sets the help file's path.
 */
#include "Startup.h"

#include "core/base/AppSettings.h"
#include "core/base/ErrorHandler.h"
#include "core/base/ProgramFolder.h"
#include "core/base/SharedFileLock.h"
#include "core/base/TextFile.h"
#include "core/capture/AdvertisingFilter.h"
#include "core/history/Analyse_URL.h"
#include "core/shell/Config.h"
#include "core/shell/UserSession.h"

#include <QStringList>

namespace keo::startup {

QString alreadyRunningTitle()
{
    return QStringLiteral("KEO");
}

QString alreadyRunningText()
{
    // Empty strings become blank lines once the list is joined with CR LF.
    return QStringList{
        QStringLiteral("KEO est déjà en fonctionnement."),
        QString(),
        QStringLiteral("Pour réactiver l'application, recherchez :"),
        QString(),
        QStringLiteral("- soit la barre de navigation d'KEO en haut de l'écran"),
        QStringLiteral("  (si elle est masquée, placez le pointeur de souris en haut"),
        QStringLiteral("   de l'écran pour la faire apparaître)"),
        QString(),
        QStringLiteral("- soit la présence dans la barre des tâches en bas de l'écran"),
        QStringLiteral("  d'un bouton associé à KEO"),
    }
        .join(kCrLf);
}

bool prepare(ErrorHandler& errors, Dialogs& dialogs, AppSettings& settings, ProgramFolder& program,
             UserSession& session, AdvertisingFilter& pub, AnalyseURL& engines)
{
    Procedure proc(errors, "General", "Main");
    // When the configuration cannot be read, nothing else is loaded and the caller ends KEO.
    if (!Config(errors, dialogs, settings, program, session).GetPrivateIniString())
        return false;
    // Static, so every later SharedFileLock waits this long: 5 seconds gives 5000.
    SharedFileLock::waitMilliseconds = settings.LockWaitSeconds * 1000;
    pub.Read_Pub(errors, dialogs, settings.PubFolder);
    engines.ReadMoteurs(errors, program.file(QStringLiteral("Moteurs")));
    // Each run starts without administrator rights.
    session.ModeProf = false;
    program.HelpFile = program.file(QStringLiteral("aide/KEO.chm"));
    return true;
}

} // namespace keo::startup

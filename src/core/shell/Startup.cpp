#include "Startup.h"

#include "core/base/TextFile.h"
#include "core/capture/AdvertisingFilter.h"
#include "core/history/Analyse_URL.h"
#include "core/shell/AppState.h"
#include "core/shell/Config.h"

#include <QStringList>

namespace keo::startup {

QString alreadyRunningTitle()
{
    return QStringLiteral("KEO");
}

QString alreadyRunningText()
{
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

bool prepare(AppState& app)
{
    Procedure proc(app.errors(), "General", "Main");
    if (!Config(app).GetPrivateIniString())
        return false;
    app.Pub().Read_Pub(app.errors(), app.dialogs(), app.settings.PubFolder);
    app.Moteurs().ReadMoteurs(app.errors(), app.inAppFolder(QStringLiteral("Moteurs")));
    app.ModeProf = false;
    app.HelpFile = app.inAppFolder(QStringLiteral("aide/KEO.chm"));
    return true;
}

} // namespace keo::startup

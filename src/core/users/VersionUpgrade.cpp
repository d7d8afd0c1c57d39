#include "VersionUpgrade.h"

#include "core/base/Dialogs.h"
#include "core/base/KeoError.h"
#include "core/base/TextFile.h"
#include "core/shell/AppState.h"
#include "core/users/User.h"

#include <QFile>

namespace keo {

void Convertir_V42_Vers_V43(AppState& app, User& user)
{
    Procedure proc(app.errors(), "User", "Convertir_V42_Vers_V43");
    ModifierVersionDansFichier(app, user.FileTraceName(), user.FileTraceNameAncien());
    ModifierVersionDansFichier(app, user.FileHistoName(), user.FileHistoNameAncien());
}

bool ModifierVersionDansFichier(AppState& app, const QString& file, const QString& backup)
{
    Procedure proc(app.errors(), "User", "ModifierVersionDansFichier", {file, backup});
    bool renamed = false;
    try {
        if (QFile::exists(backup) && !QFile::remove(backup))
            throw KeoError(ErrorNumber::PermissionDenied, backup);
        if (!QFile::rename(file, backup))
            throw KeoError(ErrorNumber::PathFileAccess, file);
        renamed = true;
        QStringList lines = textfile::splitLines(textfile::read(backup));
        if (!lines.isEmpty())
            lines.removeFirst();
        lines.prepend(QStringLiteral("version 4.3"));
        textfile::writeWhole(file, textfile::joinLines(lines));
        return true;
    } catch (const KeoError&) {
        // The user must still be able to open his files: the backup goes back in place.
        if (renamed) {
            QFile::remove(file);
            QFile::rename(backup, file);
        }
        app.dialogs().okBox(QStringLiteral("erreur dans la conversion des fichiersde la version "
                                           "4.2 vers la version 4.3"));
        return false;
    }
}

} // namespace keo

/*
 * Asks Dialogs for one folder with a French title, opened on start, and returns its answer
 * unchanged.
 */
#include "GetOneFolder.h"

#include "core/base/Dialogs.h"

namespace keo {

QString GetOneFolder::Get_NewFolder(Dialogs& dialogs, const QString& start)
{
    return dialogs.chooseFolder(QStringLiteral("Sélectionner un dossier :"), start);
}

} // namespace keo

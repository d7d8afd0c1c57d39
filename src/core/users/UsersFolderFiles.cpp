/*
 * Turns a failed opening of a users-folder file into an error number and shows the message that
 * number calls for.
 */
#include "UsersFolderFiles.h"

#include "core/base/Dialogs.h"
#include "core/base/KeoError.h"
#include "core/base/TextFile.h"

#include <QFileInfo>

namespace keo {

int usersFolderOpeningError(const QString& path, int savedErrno)
{
    // The checks go from the folder down. A missing parent folder gives PathNotFound even though
    // the file is missing too. A folder at the path gives PathFileAccess, and a missing file gives
    // FileNotFound.
    if (!QFileInfo(QFileInfo(path).path()).isDir())
        return ErrorNumber::PathNotFound;
    if (QFileInfo(path).isDir())
        return ErrorNumber::PathFileAccess;
    if (!QFileInfo::exists(path))
        return ErrorNumber::FileNotFound;
    // Only when the folder and the file both exist is the system's errno used.
    return KeoError::fromErrno(savedErrno, QString()).number();
}

void reportUsersFolderReadFailure(Dialogs& dialogs, int number, const ReadFailureTexts& texts)
{
    switch (number) {
    case ErrorNumber::FileNotFound:
        break;
    case ErrorNumber::DiskNotReady:
        dialogs.warning(texts.firstLine + kCrLf +
                            QStringLiteral("le disque de sauvegarde du dossier des utilisateurs "
                                           "n'est pas prêt"),
                        texts.title);
        break;
    case ErrorNumber::PathFileAccess:
    case ErrorNumber::PathNotFound:
        dialogs.warning(texts.firstLine + kCrLf +
                            QStringLiteral("l'accès au dossier des utilisateurs est introuvable "
                                           "ou incomplet"),
                        texts.title);
        break;
    default:
        // Any other number is substituted for "%1" in the caller's plain box text.
        dialogs.okBox(texts.otherBox.arg(number));
        break;
    }
}

} // namespace keo

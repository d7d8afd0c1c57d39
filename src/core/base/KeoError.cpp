/*
 * Builds KeoError values: a number from the ErrorNumber set with a French description. The
 * constructor also gives std::runtime_error the description as its what() text. fromErrno maps a
 * saved errno to a number and errorDescription supplies the text. fromFile uses that errno when
 * there is one, and otherwise maps Qt's file error category.
 */
#include "KeoError.h"

#include <cerrno>

namespace keo {

KeoError::KeoError(int number, const QString& description)
    : std::runtime_error(description.toStdString()), m_number(number), m_description(description)
{
}

QString errorDescription(int number)
{
    switch (number) {
    case ErrorNumber::InvalidArgument:
        return QStringLiteral("Argument ou appel de procédure incorrect");
    case ErrorNumber::FileNotFound:
        return QStringLiteral("Fichier introuvable");
    case ErrorNumber::DeviceIO:
        return QStringLiteral("Erreur d'entrée/sortie sur périphérique");
    case ErrorNumber::DiskFull:
        return QStringLiteral("Disque plein");
    case ErrorNumber::PastEndOfFile:
        return QStringLiteral("Tentative de lecture après la fin du fichier");
    case ErrorNumber::PermissionDenied:
        return QStringLiteral("Permission refusée");
    case ErrorNumber::DiskNotReady:
        return QStringLiteral("Disque non prêt");
    case ErrorNumber::PathFileAccess:
        return QStringLiteral("Erreur d'accès au chemin ou au fichier");
    case ErrorNumber::PathNotFound:
        return QStringLiteral("Chemin d'accès introuvable");
    case ErrorNumber::BadFileFormat:
        return QStringLiteral("Format de fichier incorrect");
    // Any number outside the listed ones gets this generic text.
    default:
        return QStringLiteral("Erreur définie par l'application ou par l'objet");
    }
}

KeoError KeoError::fromErrno(int savedErrno, const QString& path)
{
    // An errno not listed below stays at PathFileAccess (75).
    int number = ErrorNumber::PathFileAccess;
    switch (savedErrno) {
    case ENOENT:
        number = ErrorNumber::FileNotFound;
        break;
    case ENOTDIR:
        number = ErrorNumber::PathNotFound;
        break;
    case EACCES:
    case EPERM:
    case EROFS:
        number = ErrorNumber::PermissionDenied;
        break;
    // Quota and file-size limits are reported as a full disk too.
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        number = ErrorNumber::DiskFull;
        break;
    case EIO:
        number = ErrorNumber::DeviceIO;
        break;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
        number = ErrorNumber::DiskNotReady;
        break;
    case EINVAL:
        number = ErrorNumber::InvalidArgument;
        break;
    default:
        break;
    }
    QString description = errorDescription(number);
    // The path, when given, follows the description: ENOSPC on "/d/f" gives number 61 with "Disque
    // plein : /d/f".
    if (!path.isEmpty())
        description += QStringLiteral(" : ") + path;
    return KeoError(number, description);
}

KeoError KeoError::fromFile(const QFileDevice& file, int savedErrno)
{
    // A nonzero saved errno is used in place of Qt's broader category.
    if (savedErrno != 0)
        return fromErrno(savedErrno, file.fileName());
    int number = ErrorNumber::PathFileAccess;
    // Open, rename, copy, remove and permission errors, like every category not listed, give
    // PathFileAccess; read, write, fatal and resource errors give DeviceIO (57).
    switch (file.error()) {
    case QFileDevice::OpenError:
    case QFileDevice::RenameError:
    case QFileDevice::CopyError:
    case QFileDevice::RemoveError:
    case QFileDevice::PermissionsError:
        number = ErrorNumber::PathFileAccess;
        break;
    case QFileDevice::ReadError:
    case QFileDevice::WriteError:
    case QFileDevice::FatalError:
    case QFileDevice::ResourceError:
        number = ErrorNumber::DeviceIO;
        break;
    default:
        break;
    }
    return KeoError(number, errorDescription(number) + QStringLiteral(" : ") + file.fileName());
}

} // namespace keo

/*
 * Header lines and fixed value lines of KEO.ini, shared as constants so that start-up reading and
 * the panel's rewrite compare the same text. kHeaders lists all fourteen headers.
 */
#pragma once

#include <QString>
#include <QStringList>

// The section headers and fixed lines of KEO.ini, as start-up reads them and the
// administration panel rewrites them.
namespace keo::inisections {

// Each header keeps its square brackets, so a trimmed line can be compared whole against it.
inline const QString kSavePathUsers = QStringLiteral("[SAVE_PATH_USERS]");
inline const QString kStartingUrl = QStringLiteral("[STARTING_URL]");
inline const QString kModele = QStringLiteral("[MODELE]");
inline const QString kArchivageSeance = QStringLiteral("[ARCHIVAGE_SEANCE]");
inline const QString kPassword = QStringLiteral("[PASSWORD]");
inline const QString kAccesGestion = QStringLiteral("[ACCES_GESTION]");
inline const QString kPubPath = QStringLiteral("[PUB_PATH]");
inline const QString kTraceMode = QStringLiteral("[TRACE_MODE]");
inline const QString kSavePage = QStringLiteral("[SAVEPAGE]");
inline const QString kReloadPage = QStringLiteral("[RELOADPAGE]");
inline const QString kTailleMaxRessource = QStringLiteral("[TAILLE_MAX_RESSOURCE]");
inline const QString kTailleMaxCopie = QStringLiteral("[TAILLE_MAX_COPIE]");
inline const QString kReserveDisque = QStringLiteral("[RESERVE_DISQUE]");
inline const QString kAttenteVerrou = QStringLiteral("[ATTENTE_VERROU]");

// Every header start-up knows.
inline const QStringList kHeaders{
    kSavePathUsers,      kStartingUrl,    kModele,        kArchivageSeance, kPassword,
    kAccesGestion,       kPubPath,        kTraceMode,     kSavePage,        kReloadPage,
    kTailleMaxRessource, kTailleMaxCopie, kReserveDisque, kAttenteVerrou};

// How a folder section gives its folder.
inline const QString kModeAbsolute = QStringLiteral("MODE=ABSOLUTE");
inline const QString kModeRelative = QStringLiteral("MODE=RELATIVE");
// Ends with "=" so that the folder text is appended straight after it, as the [SAVE_PATH_USERS]
// rewrite does.
inline const QString kFolderKey = QStringLiteral("REPERTOIRE=");

} // namespace keo::inisections

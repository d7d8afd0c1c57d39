#pragma once

#include "AdminOperations.h"

#include <QString>

namespace keo {

class AppState;

// "Sélectionner le fichier": rebuilds the user named after the zip file (its name without
// the extension) from that file, with the progress window around the extraction when one is
// given. A registered user is replaced after two confirmations; an unregistered one is
// registered once his folder is restored. Returns the name of the restored user, empty when
// nothing was restored; an empty path (the chooser cancelled) does nothing.
QString RegenererDepuisFichierZip(AppState& app, const QString& zipPath,
                                  const ProgressionArchive* progression = nullptr);

} // namespace keo

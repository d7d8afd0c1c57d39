#pragma once

#include <QString>

namespace keo {

class Dialogs;

// The desktop's folder browser, as the users folder dialog asks for it.
class GetOneFolder
{
public:
    // Titled "Sélectionner un dossier :", folders only, opened on `start`; the chosen folder, or
    // an empty string on Cancel.
    static QString Get_NewFolder(Dialogs& dialogs, const QString& start);
};

} // namespace keo

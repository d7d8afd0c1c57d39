#pragma once

#include <QString>

namespace keo {

// The applications of the desktop, as its menus know them: their .desktop files and the kinds
// of files they say they open, with the associations the person or the system added.
class DesktopApplications
{
public:
    // Whether some application of the desktop opens a file of this kind.
    static bool canOpen(const QString& filePath);
};

} // namespace keo

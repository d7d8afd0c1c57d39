#include "DigestImages.h"

#include <QString>

// The resources live in a static library: the program must register them itself.
static void initDigestResources()
{
    Q_INIT_RESOURCE(digest);
}

namespace keo {

QIcon digestIcon(DigestImage image)
{
    static const bool registered = (initDigestResources(), true);
    Q_UNUSED(registered);
    static const char* const names[] = {"fermer",       "historique-seul", "historique-notes",
                                        "notes-seules", "naviguer",        "aide"};
    return QIcon(QStringLiteral(":/keo/digest/") + QLatin1String(names[int(image)]) +
                 QStringLiteral(".svg"));
}

} // namespace keo

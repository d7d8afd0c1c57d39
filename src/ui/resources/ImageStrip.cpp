/*
 * Builds the toolbar picture lists and the program icon from SVG files in the keo_ui resource
 * bundle, registering that bundle on the first icon request.
 */
#include "ImageStrip.h"

#include <QString>

// The resources live in a static library: the program must register them itself.
static void initKeoUiResources()
{
    Q_INIT_RESOURCE(keo_ui);
}

namespace keo {
namespace {

QIcon fromResource(const char* name)
{
    // A static's initializer runs once, on the first call, so the bundle is registered before any
    // icon is built.
    static const bool registered = (initKeoUiResources(), true);
    Q_UNUSED(registered);
    return QIcon(QStringLiteral(":/keo/icons/") + QLatin1String(name) + QStringLiteral(".svg"));
}

} // namespace

QList<QIcon> toolbarImageStrip()
{
    // The order of each list is the button order the header gives; an index, not a name, ties a
    // picture to its button.
    return {fromResource("quitter"), fromResource("gerer"), fromResource("naviguer"),
            fromResource("notes"), fromResource("apropos")};
}

QList<QIcon> barImageStrip()
{
    return {fromResource("quitter"),    fromResource("naviguer"), fromResource("historique-ouvert"),
            fromResource("historique"), fromResource("masquer"),  fromResource("notes")};
}

QIcon programIcon()
{
    return fromResource("keo");
}

} // namespace keo

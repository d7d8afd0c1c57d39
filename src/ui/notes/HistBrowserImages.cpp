/*
 * Supplies the icon lists for the history and document browser toolbars as SVGs from the
 * histbrowser resource, under the :/keo/notes/histbrowser/ prefix.
 */
#include "HistBrowserImages.h"

#include <QString>

// The resources live in a static library: the program must register them itself.
static void initHistBrowserResources()
{
    Q_INIT_RESOURCE(histbrowser);
}

namespace keo {
namespace {

QIcon picture(const char* name)
{
    // The function-local static runs the registration once, on the first icon requested, before
    // any resource path is resolved.
    static const bool registered = (initHistBrowserResources(), true);
    Q_UNUSED(registered);
    return QIcon(QStringLiteral(":/keo/notes/histbrowser/") + QLatin1String(name) +
                 QStringLiteral(".svg"));
}

} // namespace

QList<QIcon> histBrowserImageStrip()
{
    return {picture("copier-tout"),      picture("copier-selection"),
            picture("selection-rapide"), picture("selection-englobante"),
            picture("visionneur-seul"),  picture("rechercher")};
}

QList<QIcon> docBrowserImageStrip()
{
    return {picture("doc-naviguer"), picture("doc-imprimer"), picture("doc-mise-en-page")};
}

} // namespace keo

/*
 * Gives the notes tree its toolbar and node pictures, SVG files under :/keo/notes/ in the
 * notes_tree resources, which are registered on the first picture asked for.
 */
#include "DropTreeImages.h"

#include <QString>

// The resources live in a static library: the program must register them itself.
static void initNotesTreeResources()
{
    Q_INIT_RESOURCE(notes_tree);
}

namespace keo {
namespace {

QIcon fromResource(const char* name)
{
    // The function-local static runs the registration once, on the first call, however many
    // pictures are asked for after it.
    static const bool registered = (initNotesTreeResources(), true);
    Q_UNUSED(registered);
    return QIcon(QStringLiteral(":/keo/notes/") + QLatin1String(name) + QStringLiteral(".svg"));
}

} // namespace

QList<QIcon> dropTreeImageStrip()
{
    // A picture's place in the list is the image index a toolbar button names, so the two empty
    // icons keep Haut, Bas and Infos at 6, 7 and 8.
    return {fromResource("nouveau-document"),
            fromResource("nouvel-extrait"),
            fromResource("dupliquer"),
            fromResource("supprimer"),
            QIcon(),
            QIcon(),
            fromResource("haut"),
            fromResource("bas"),
            fromResource("infos")};
}

QIcon notesNodeImage(int image)
{
    switch (image) {
    case 1:
        return fromResource("document");
    case 2:
        return fromResource("extrait");
    default:
        return QIcon();
    }
}

} // namespace keo

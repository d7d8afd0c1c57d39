#pragma once

#include <QIcon>
#include <QList>

namespace keo {

// The pictures of the notes tree's toolbar, by the image index its buttons name: 0 Nouveau
// document, 1 Nouvel extrait, 2 Dupliquer, 3 Supprimer, 6 Haut, 7 Bas, 8 Infos; 4 and 5 are
// empty.
QList<QIcon> dropTreeImageStrip();

// The tree's picture of a node: image 1 a document, 2 a fragment; none for another index.
QIcon notesNodeImage(int image);

} // namespace keo

#pragma once

#include <QIcon>
#include <QList>

namespace keo {

// The pictures of the main window's toolbar, in the order the buttons name them:
// 0 Quitter, 1 Gérer, 2 Naviguer, 3 Prendre des notes, 4 A propos.
QList<QIcon> toolbarImageStrip();

// The pictures of the navigation bar's toolbar: 0 Fermer, 1 Naviguer, 2 Historique shown,
// 3 Historique hidden, 4 Barre masquable, 5 Notes.
QList<QIcon> barImageStrip();

// The program's icon, drawn in the same style.
QIcon programIcon();

} // namespace keo

#pragma once

#include <QIcon>
#include <QList>

namespace keo {

// The pictures of the history page browser: 0 Copier tout, 1 Copier la sélection,
// 2 Sélection rapide, 3 sélection englobante, 4 Visionneur seul, 5 rechercher.
QList<QIcon> histBrowserImageStrip();

// The pictures of the document browser: 0 Naviguer, 1 Imprimer, 2 Mise en page.
QList<QIcon> docBrowserImageStrip();

} // namespace keo

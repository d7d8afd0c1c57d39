#pragma once

#include <QString>
#include <QStringList>

namespace keo {

class Histo;
class PageVue;
class Recherche;
class Session;
class Site;

// The texts of the nodes of the history viewer's sessions tree. `modeProf`: the
// administrator display, with durations and visit counts.
namespace arbresessions {

QString TexteSession(const Session& session);
QString TexteRecherche(const Recherche& recherche, bool modeProf);
QString TexteSite(const Site& site, bool modeProf);
QString TextePage(const PageVue& page, bool modeProf);

// A node is bold when its element has a local copy.
bool RechercheEnGras(const Recherche& recherche);
bool PageEnGras(const PageVue& page);

// The sessions tree of an analysed history as text: "Sessions", then one line per node in
// display order, two spaces of indent per level below the root, " [marqué]" after a marked
// node. Empty sessions are left out but the last; deleted sites and pages too.
QStringList TexteArbre(const Histo& histo, bool modeProf);

} // namespace arbresessions
} // namespace keo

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
namespace sessionstreetext {

QString SessionText(const Session& session);
QString SearchText(const Recherche& recherche, bool modeProf);
QString SiteText(const Site& site, bool modeProf);
QString PageText(const PageVue& page, bool modeProf);

// A node is bold when its element has a local copy.
bool IsSearchBold(const Recherche& recherche);
bool IsPageBold(const PageVue& page);

// The sessions tree of an analysed history as text: "Sessions", then one line per node in
// display order, two spaces of indent per level below the root, " [marqué]" after a marked
// node. Empty sessions are left out but the last; deleted sites and pages too.
QStringList TreeText(const Histo& histo, bool modeProf);

} // namespace sessionstreetext
} // namespace keo

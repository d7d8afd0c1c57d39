#include "Histo.h"

namespace keo {

void Histo::AnalyseHistoComplet() {}

void Histo::AnalyseUneLigneHisto(int /*position*/) {}

bool Histo::UrlInutile(const RequeteSite& /*line*/) const
{
    return false;
}

bool Histo::SiteLocal(const RequeteSite& /*line*/) const
{
    return false;
}

} // namespace keo

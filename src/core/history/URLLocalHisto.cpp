#include "URLLocalHisto.h"

#include "Analyse_URL.h"
#include "Histo.h"
#include "core/base/ErrorHandler.h"
#include "core/capture/LocalCopy.h"

#include <variant>

namespace keo {

namespace {

// The lines of the last session, newest first, session lines left out, until `found` says so.
template <class Found> void forEachInLastSession(const Histo& histo, Found&& found)
{
    const int first = histo.idxLastSession > 0 ? histo.idxLastSession : 1;
    for (int position = histo.Count(); position >= first; --position) {
        if (std::holds_alternative<RequeteSession>(histo.Item(position)))
            continue;
        if (found(histo.Item(position)))
            return;
    }
}

const QString& addressOf(const HistoLine& line)
{
    if (const auto* moteur = std::get_if<RequeteMoteur>(&line))
        return moteur->URL;
    return std::get<RequeteSite>(line).URL;
}

const QString& copyOf(const HistoLine& line)
{
    if (const auto* moteur = std::get_if<RequeteMoteur>(&line))
        return moteur->FichierHTMLLocal;
    return std::get<RequeteSite>(line).FichierHTMLLocal;
}

} // namespace

QString URLLocalHisto(ErrorHandler& errors, const AnalyseURL& moteurs, const Histo* histo,
                      const QString& address)
{
    Procedure proc(errors, "Download5", "URLLocalHisto", {address});
    if (!histo || address.isEmpty())
        return QString();
    const QString sought = NormalizedURL(address);

    QString result;
    bool found = false;
    forEachInLastSession(*histo, [&](const HistoLine& line) {
        if (NormalizedURL(addressOf(line)) != sought)
            return false;
        result = copyOf(line);
        found = true;
        return true;
    });
    if (found)
        return result;

    const PartiesURL parts = parseURL(sought);
    if (parts.Serveur.isEmpty())
        return QString();
    const QString rest = parts.Reste();
    QString nom;
    if (!moteurs.Valide(nom, parts.Serveur, rest))
        return QString();
    // The analysis remembers the last query it recognised; a look-up must not change what the
    // next recorded search will take, so it works on a copy (the definitions are shared).
    AnalyseURL analyse = moteurs;
    const RequeteMoteur requete = analyse.AnalyseRequeteMoteur(nom, parts.Serveur, rest);
    forEachInLastSession(*histo, [&](const HistoLine& line) {
        const auto* moteur = std::get_if<RequeteMoteur>(&line);
        if (!moteur || moteur->NomMoteur != requete.NomMoteur ||
            moteur->TypeRech != requete.TypeRech || moteur->EqRech != requete.EqRech ||
            moteur->Paquet != requete.Paquet || moteur->Theme != requete.Theme)
            return false;
        result = moteur->FichierHTMLLocal;
        return true;
    });
    return result;
}

} // namespace keo

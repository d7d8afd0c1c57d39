/*
 * Turns one trace event into at most one history line: a session opening, an engine request or a
 * site page, tried in that order. Each kind returns as soon as its line is added. The engine rules
 * of AnalyseURL decide whether a navigation is dropped, becomes an engine request or stays a plain
 * page.
 */
#include "ProcessEvtForHisto.h"

#include "Analyse_URL.h"
#include "Histo.h"
#include "core/base/ErrorHandler.h"
#include "core/capture/TraceEvent.h"

namespace keo {

void ProcessEvtForHisto(ErrorHandler& errors, AnalyseURL& moteurs, const Clock& clock,
                        const TraceEvent& event, Histo& histo, bool fromFile)
{
    Procedure proc(errors, "Analyse_URL", "ProcessEvtForHisto");
    if (event.Contenu == QStringLiteral("OSess")) {
        RequeteSession session;
        session.Session = event.Contenu;
        session.Jour = event.Jour;
        session.Heure = event.Heure;
        histo.AddRequete(std::move(session));
        // The session just added is the last line, so its position equals the count.
        histo.idxLastSession = histo.Count();
        return;
    }

    const QString address = URLDNav(event.Contenu);
    // The pupil replaying one of his own copies: nothing of his navigation.
    if (AppelFichierTelech(address, histo.copiesFolder()))
        return;

    // Only live events get a copy name; lines rebuilt from a file keep an empty name.
    const QString copie =
        fromFile ? QString() : moteurs.CreeNomFichierLocal(event.Contenu, clock, event.redirect);
    const PartiesURL parts = parseURL(address);
    const QString rest = parts.Reste();

    QString nom;
    // Elimination is tested before engine recognition, so an eliminated address never becomes a
    // request.
    if (moteurs.A_Eliminer(nom, parts.Serveur, rest))
        return;
    if (moteurs.Valide(nom, parts.Serveur, rest)) {
        RequeteMoteur requete = moteurs.AnalyseRequeteMoteur(nom, parts.Serveur, rest);
        requete.URL = address;
        requete.Jour = event.Jour;
        requete.Heure = event.Heure;
        requete.FichierHTMLLocal = copie;
        histo.AddRequete(std::move(requete));
        return;
    }

    // Anything neither eliminated nor an engine request is a page of its host, with its frame
    // taken from the traced content.
    RequeteSite page;
    page.Site = parts.Serveur;
    page.Reste = rest;
    page.URL = address;
    page.Cadre = CadreDNav(event.Contenu);
    page.Jour = event.Jour;
    page.Heure = event.Heure;
    page.FichierHTMLLocal = copie;
    histo.AddRequete(std::move(page));
}

} // namespace keo

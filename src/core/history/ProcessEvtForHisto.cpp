#include "ProcessEvtForHisto.h"

#include "Analyse_URL.h"
#include "Histo.h"
#include "core/capture/TraceEvent.h"
#include "core/shell/AppState.h"
#include "core/users/User.h"

namespace keo {

void ProcessForHisto(AppState& app, const TraceEvent& event)
{
    Procedure proc(app.errors(), "Analyse_URL", "ProcessForHisto");
    if (Histo* histo = app.CurrentHisto())
        ProcessEvtForHisto(app, event, *histo, false);
}

void ProcessEvtForHisto(AppState& app, const TraceEvent& event, Histo& histo, bool fromFile)
{
    Procedure proc(app.errors(), "Analyse_URL", "ProcessEvtForHisto");
    if (event.Contenu == QStringLiteral("OSess")) {
        RequeteSession session;
        session.Session = event.Contenu;
        session.Jour = event.Jour;
        session.Heure = event.Heure;
        histo.AddRequete(std::move(session));
        histo.idxLastSession = histo.Count();
        return;
    }

    const QString address = URLDNav(event.Contenu);
    // The pupil replaying one of his own copies: nothing of his navigation.
    const QString savePathHtml = app.CurrentUser ? app.CurrentUser->SavePathHtml() : QString();
    if (AppelFichierTelech(address, savePathHtml))
        return;

    AnalyseURL& moteurs = app.Moteurs();
    const QString copie =
        fromFile ? QString() : moteurs.CreeNomFichierLocal(event.Contenu, app.clock());
    const PartiesURL parts = parseURL(address);
    const QString rest = parts.Reste();

    QString nom;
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

#include "AdminSession.h"
#include "Commands.h"
#include "core/history/Analyse_URL.h"

namespace keo::admin {
namespace {

void printLine(QTextStream& out, const char* key, const QString& value)
{
    out << key << '=' << value << '\n';
}

} // namespace

// Each address goes the way the history takes it: split, left out when an entry eliminates
// it (then nothing more is analysed), else classified when it is an engine request. One
// process for all, so that the remembered last query carries from one address to the next.
int runUrl(AdminSession& session)
{
    ProgramServices& services = session.services();
    AnalyseURL moteurs;
    moteurs.ReadMoteurs(services.errors, services.program.file(QStringLiteral("Moteurs")));

    QTextStream& out = session.out();
    bool first = true;
    for (const QString& address : session.line().arguments) {
        if (!first)
            out << '\n';
        first = false;

        const PartiesURL parts = parseURL(address);
        const QString rest = parts.Reste();
        printLine(out, "Protocole", parts.Protocole);
        printLine(out, "Separateur", parts.Separateur);
        printLine(out, "Serveur", parts.Serveur);
        printLine(out, "Chemin", parts.Chemin);
        printLine(out, "Fichier", parts.Fichier);
        printLine(out, "Extension", parts.Extension);
        printLine(out, "Signet", parts.Signet);
        printLine(out, "Reste", rest);

        QString nom;
        if (moteurs.A_Eliminer(nom, parts.Serveur, rest)) {
            out << "Elimine=oui\n";
            printLine(out, "NomElimine", nom);
            out << "Moteur=non\n";
            continue;
        }
        out << "Elimine=non\n";
        if (!moteurs.Valide(nom, parts.Serveur, rest)) {
            out << "Moteur=non\n";
            continue;
        }
        const RequeteMoteur requete = moteurs.AnalyseRequeteMoteur(nom, parts.Serveur, rest);
        out << "Moteur=oui\n";
        printLine(out, "NomMoteur", requete.NomMoteur);
        printLine(out, "TypeRech", requete.TypeRech);
        printLine(out, "EqRech", requete.EqRech);
        printLine(out, "Theme", requete.Theme);
        printLine(out, "Paquet", requete.Paquet);
        printLine(out, "Autre", requete.Autre);
    }
    return session.finish(true);
}

} // namespace keo::admin

/*
 * Holds the table of keo-admin commands, built once on first call, in the order the usage text
 * lists them. Each entry pairs a name and its synopsis with a French summary, bounds on the number
 * of argument words, and the function that runs it.
 */
#include "Commands.h"

namespace keo::admin {

const std::vector<Command>& commands()
{
    // The two numbers are the minimum and maximum counts of argument words, with -1 for no
    // maximum. render takes exactly 2 and url at least 1. config takes 0 or more because each
    // --set CHAMP=VALEUR arrives as a plain argument.
    static const std::vector<Command> all{
        {QStringLiteral("config"), QStringLiteral("[--set CHAMP=VALEUR... [--save-template]]"),
         QStringLiteral("lit KEO.ini comme au démarrage et affiche les réglages"), 0, -1,
         runConfig},
        {QStringLiteral("new-config"), QString(),
         QStringLiteral("écrit le KEO.ini d'une nouvelle configuration s'il n'y en a pas"), 0, 0,
         runNewConfig},
        {QStringLiteral("register"), QStringLiteral("NOM"),
         QStringLiteral("inscrit un utilisateur (dossier, fichiers, puis Users.txt)"), 1, 1,
         runRegister},
        {QStringLiteral("trace"), QStringLiteral("NOM"),
         QStringLiteral("affiche la trace d'un utilisateur, un événement par ligne"), 1, 1,
         runTrace},
        {QStringLiteral("render"), QStringLiteral("NOM TITRE"),
         QStringLiteral("met en page un document des notes dans digest.htm"), 2, 2, runRender},
        {QStringLiteral("url"), QStringLiteral("ADRESSE..."),
         QStringLiteral("analyse des adresses comme l'historique"), 1, -1, runUrl},
        {QStringLiteral("group-create"),
         QStringLiteral("GROUPE MEMBRE MEMBRE... [--comment TEXTE]"),
         QStringLiteral("crée un groupe (dossier, historique, notes et rapports réunis)"), 1, -1,
         runGroupCreate},
        {QStringLiteral("group-delete"), QStringLiteral("GROUPE"),
         QStringLiteral("supprime un groupe, son dossier et son inscription"), 1, 1,
         runGroupDelete},
        {QStringLiteral("check"), QString(),
         QStringLiteral("vérifie les fichiers de chaque inscrit : « nom ok » ou le problème"), 0, 0,
         runCheck},
        {QStringLiteral("rebuild-history"), QStringLiteral("NOM"),
         QStringLiteral("recrée l'historique d'un utilisateur à partir de ses traces"), 1, 1,
         runRebuildHistory},
        {QStringLiteral("upgrade"), QStringLiteral("NOM"),
         QStringLiteral("met à jour le fichier des traces d'une version antérieure"), 1, 1,
         runUpgrade},
        {QStringLiteral("tree"), QStringLiteral("NOM [--admin]"),
         QStringLiteral("affiche l'arbre des sessions de l'historique d'un utilisateur"), 1, 1,
         runTree},
        {QStringLiteral("archive"), QStringLiteral("NOM... [--delete]"),
         QStringLiteral("archive des utilisateurs dans NOM.zip (--delete : puis les supprime)"), 1,
         -1, runArchive},
        {QStringLiteral("restore"), QStringLiteral("FICHIER.zip"),
         QStringLiteral("régénère l'utilisateur nommé d'après le fichier comprimé"), 1, 1,
         runRestore},
        {QStringLiteral("delete"), QStringLiteral("NOM... --mode all|name|pages"),
         QStringLiteral("supprime des inscrits : tout, le nom seul, ou les pages copiées"), 1, -1,
         runDelete},
    };
    // A reference to a function-local static, initialised once and valid until the program ends.
    return all;
}

} // namespace keo::admin

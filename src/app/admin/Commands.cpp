#include "Commands.h"

namespace keo::admin {

const std::vector<Command>& commands()
{
    static const std::vector<Command> all{
        {QStringLiteral("config"), QString(),
         QStringLiteral("lit KEO.ini comme au démarrage et affiche les réglages"), 0, 0, runConfig},
        {QStringLiteral("register"), QStringLiteral("NOM"),
         QStringLiteral("inscrit un utilisateur (dossier, fichiers, puis Users.txt)"), 1, 1,
         runRegister},
        {QStringLiteral("trace"), QStringLiteral("NOM"),
         QStringLiteral("affiche la trace d'un utilisateur, un événement par ligne"), 1, 1,
         runTrace},
        {QStringLiteral("render"), QStringLiteral("NOM TITRE"),
         QStringLiteral("met en page un document des notes dans digest.htm"), 2, 2, runRender},
        {QStringLiteral("url"), QStringLiteral("ADRESSE..."), QStringLiteral("analyse des adresses comme l'historique"), 1, -1, runUrl},
    };
    return all;
}

} // namespace keo::admin

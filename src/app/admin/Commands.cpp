#include "Commands.h"

namespace keo::admin {

const std::vector<Command>& commands()
{
    static const std::vector<Command> all{
        {QStringLiteral("config"), QString(),
         QStringLiteral("lit KEO.ini comme au démarrage et affiche les réglages"), 0, 0, runConfig},
    };
    return all;
}

} // namespace keo::admin

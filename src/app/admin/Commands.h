#pragma once

#include <QString>
#include <functional>
#include <vector>

namespace keo::admin {

class AdminSession;

enum ExitStatus { Done = 0, Refused = 1, Usage = 2 };

struct Command
{
    QString name;
    QString synopsis; // arguments, as the usage text shows them
    QString summary;  // one line, French
    int minArguments;
    int maxArguments; // -1: no limit
    std::function<int(AdminSession&)> run;
};

// Every command keo-admin knows, in the order the usage text lists them.
const std::vector<Command>& commands();

int runConfig(AdminSession& session);
int runNewConfig(AdminSession& session);
int runRegister(AdminSession& session);
int runTrace(AdminSession& session);
int runRender(AdminSession& session);
int runUrl(AdminSession& session);
int runGroupCreate(AdminSession& session);
int runGroupDelete(AdminSession& session);
int runCheck(AdminSession& session);
int runRebuildHistory(AdminSession& session);
int runUpgrade(AdminSession& session);
int runTree(AdminSession& session);
int runArchive(AdminSession& session);
int runRestore(AdminSession& session);
int runDelete(AdminSession& session);

} // namespace keo::admin

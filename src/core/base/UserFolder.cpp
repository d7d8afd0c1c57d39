/*
 * Builds every file name KEO keeps for a user from his name and folder. The extract, fragment and
 * digest pages go under the html subfolder; the trace, history, marks and deletions files lie in
 * the folder itself and start with the user's name.
 */
#include "UserFolder.h"

namespace keo {

UserFolder UserFolder::of(const QString& name, const QString& folder)
{
    UserFolder files;
    files.name = name;
    files.path = folder;
    files.html = folder + QStringLiteral("/html");
    files.extractPattern = files.html + QStringLiteral("/extrait.htm");
    files.notePattern = files.html + QStringLiteral("/fragment.htm");
    files.digest = files.html + QStringLiteral("/digest.htm");
    const QString base = folder + u'/' + name;
    files.trace = base + QStringLiteral(".csv");
    files.history = base + QStringLiteral("_Histo.csv");
    // The backups append "_Old" after the full name, extension included, e.g. "name.csv_Old".
    files.traceBackup = files.trace + QStringLiteral("_Old");
    files.historyBackup = files.history + QStringLiteral("_Old");
    files.marks = base + QStringLiteral("_Histo_M.txt");
    files.deletions = base + QStringLiteral("_Histo_S.txt");
    return files;
}

} // namespace keo

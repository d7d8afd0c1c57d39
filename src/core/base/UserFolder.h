#pragma once

#include <QString>

namespace keo {

// A user's folder and the names of the files KEO keeps in it, so that the pieces working on
// his files need only these names, not the user.
struct UserFolder
{
    // The user's name, which starts the names of his trace and history files.
    QString name;
    QString path;
    // His page copies, fragments and documents.
    QString html;
    QString trace;
    QString history;
    QString traceBackup;
    QString historyBackup;
    QString marks;
    QString deletions;
    QString extractPattern;
    QString notePattern;
    QString digest;

    // The files he downloads while browsing; made at his first download.
    QString downloads() const { return path + QStringLiteral("/telechargements"); }

    // Every name, from the user's name and his folder.
    static UserFolder of(const QString& name, const QString& folder);
};

} // namespace keo

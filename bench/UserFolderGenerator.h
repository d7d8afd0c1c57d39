#pragma once

#include <QString>
#include <QStringList>

namespace keo::bench {

struct GeneratedFolder
{
    int files = 0;
    qint64 bytes = 0;
};

// A user folder as a long use of KEO leaves it: trace and history files, and in html/ the
// local copies of `pages` pages (about 50 KB of text each) with an image folder each
// (about 50 KB of bytes that do not compress). The same seed gives the same folder.
GeneratedFolder generateUserFolder(const QString& folder, const QString& name, int pages,
                                   unsigned seed = 1);

// Runs a command-line tool (zip, unzip) in `folder`, its output shown; throws when it fails.
void runTool(const QString& program, const QStringList& arguments, const QString& folder);

} // namespace keo::bench

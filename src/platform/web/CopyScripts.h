#pragma once

#include <QString>
#include <QUrl>

class QWebEnginePage;

namespace keo {

// A local copy is its page after the page's scripts ran: run again, they would build what
// they built a second time. Any view that may show a copy lets the page's scripts run for
// every address but the files of the copies' folder (KEO's own script world still runs).
class CopyScripts
{
public:
    // Whether `url` is a file of `copiesFolder` (an empty folder holds nothing).
    static bool isCopy(const QUrl& url, const QString& copiesFolder);
    // Sets `page` to run the scripts of `url`, or not, before it shows it.
    static void before(QWebEnginePage* page, const QUrl& url, const QString& copiesFolder);
};

} // namespace keo

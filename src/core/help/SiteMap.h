#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace keo {

// One line of a help file's contents (.hhc) or index (.hhk), in the order of the file.
struct SiteMapEntry
{
    QString name;
    // The pages it leads to, as the help file names them ("/Utilisation/demarrer.htm").
    QStringList pages;
    // 0 for the first level of the list.
    int depth = 0;
};

// Reads the "text/sitemap" objects of a contents or index file.
QList<SiteMapEntry> readSiteMap(const QString& html);

} // namespace keo

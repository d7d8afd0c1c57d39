/*
 * Decides whether an address stays out of the history tree. It first searches the address, without
 * regard to case, for fixed fragments anywhere in it, then checks whether a file: address lies
 * under the program folder.
 */
#include "IsIgnoredPage.h"

#include <QDir>
#include <QStringMatcher>
#include <QUrl>

namespace keo {

namespace {

// Matchers prepared once: every page line of a history is looked at.
const QStringMatcher kUrlsInutiles[] = {
    QStringMatcher(QStringLiteral("\\WINDOWS\\SYSTEM\\SHDOCLC.DLL"), Qt::CaseInsensitive),
    QStringMatcher(QStringLiteral("\\system32\\shdoclc.dll"), Qt::CaseInsensitive),
    QStringMatcher(QStringLiteral("about:blank"), Qt::CaseInsensitive),
    QStringMatcher(QStringLiteral("javascript"), Qt::CaseInsensitive),
    // The web engine's error pages.
    QStringMatcher(QStringLiteral("chrome-error:"), Qt::CaseInsensitive),
};

bool isInFolder(const QString& address, const QString& folder)
{
    if (folder.isEmpty() || !address.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return false;
    // An address that QUrl cannot turn into a local path is not in the folder.
    const QString file = QUrl(address).toLocalFile();
    if (file.isEmpty())
        return false;
    QString root = QDir::cleanPath(folder);
    // The trailing slash keeps a sibling folder such as "/keo2" from matching the root "/keo".
    if (!root.endsWith(u'/'))
        root += u'/';
    return QDir::cleanPath(file).startsWith(root);
}

} // namespace

bool IsIgnoredPage(const QString& address, const QString& programFolder)
{
    for (const QStringMatcher& inutile : kUrlsInutiles) {
        if (inutile.indexIn(address) >= 0)
            return true;
    }
    return isInFolder(address, programFolder);
}

} // namespace keo

#include "User.h"

#include "core/shell/AppState.h"

namespace keo {

User::User(AppState& app) : m_app(app) {}

void User::setSavePath(const QString& folder)
{
    m_savePath = folder;
    m_savePathHtml = folder + QStringLiteral("/html");
    m_fileExtraitHtmlName = m_savePathHtml + QStringLiteral("/extrait.htm");
    m_fileFragmentHtmlName = m_savePathHtml + QStringLiteral("/fragment.htm");
    m_fileDigestHtmlName = m_savePathHtml + QStringLiteral("/digest.htm");
    const QString base = folder + u'/' + Name;
    m_fileTraceName = base + QStringLiteral(".csv");
    m_fileHistoName = base + QStringLiteral("_Histo.csv");
    m_fileTraceNameAncien = m_fileTraceName + QStringLiteral("_Old");
    m_fileHistoNameAncien = m_fileHistoName + QStringLiteral("_Old");
    m_fileListMarksName = base + QStringLiteral("_Histo_M.txt");
    m_fileListDelName = base + QStringLiteral("_Histo_S.txt");
}

void User::Create(const QString&) {}
void User::CreateFilesTraceAndHisto(const QString&) {}
bool User::HistoCompatible()
{
    return FichierCompatible(m_fileHistoName, true);
}
bool User::TraceCompatible()
{
    return FichierCompatible(m_fileTraceName, true);
}
bool User::FichierCompatible(const QString&, bool)
{
    return false;
}
QString User::NomFichierCompletHTMLlocal(const QString&) const
{
    return QString();
}

} // namespace keo

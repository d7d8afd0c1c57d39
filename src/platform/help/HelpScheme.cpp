#include "HelpScheme.h"

#include "HelpSchemeHandler.h"
#include "core/help/HelpAddress.h"

#include <QFileInfo>
#include <QSet>
#include <QWebEngineProfile>
#include <QWebEngineUrlScheme>

namespace keo {

namespace {

QSet<QString>& allowedFiles()
{
    static QSet<QString> files;
    return files;
}

QString canonical(const QString& path)
{
    const QString found = QFileInfo(path).canonicalFilePath();
    return found.isEmpty() ? QFileInfo(path).absoluteFilePath() : found;
}

} // namespace

void registerHelpScheme()
{
    if (QWebEngineUrlScheme::schemeByName(kHelpScheme.toLatin1()).name() == kHelpScheme.toLatin1())
        return;
    QWebEngineUrlScheme scheme(kHelpScheme.toLatin1());
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    // Pages from the web may not load help pages. A help page loads its own pictures and
    // style sheet, which are local too; the help window's request rules keep it to help files.
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalScheme |
                    QWebEngineUrlScheme::LocalAccessAllowed);
    QWebEngineUrlScheme::registerScheme(scheme);
}

void installHelpScheme(QWebEngineProfile* profile)
{
    const QByteArray name = kHelpScheme.toLatin1();
    if (profile->urlSchemeHandler(name))
        return;
    profile->installUrlSchemeHandler(name, new HelpSchemeHandler(profile));
}

void allowHelpFile(const QString& path)
{
    allowedFiles().insert(canonical(path));
}

bool helpFileAllowed(const QString& path)
{
    return allowedFiles().contains(canonical(path));
}

} // namespace keo

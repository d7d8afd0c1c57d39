#include "HelpScheme.h"

#include "HelpSchemeHandler.h"

#include <QFileInfo>
#include <QStringList>
#include <QWebEngineProfile>
#include <QWebEngineUrlScheme>

namespace keo {

namespace {

// The allowed files; a file's position names it in the help window's addresses.
QStringList& allowedFiles()
{
    static QStringList files;
    return files;
}

QString canonical(const QString& path)
{
    const QString found = QFileInfo(path).canonicalFilePath();
    return found.isEmpty() ? QFileInfo(path).absoluteFilePath() : found;
}

QString hostOf(qsizetype position)
{
    return QStringLiteral("aide") + QString::number(position + 1);
}

void registerScheme(const QString& name, QWebEngineUrlScheme::Syntax syntax)
{
    if (QWebEngineUrlScheme::schemeByName(name.toLatin1()).name() == name.toLatin1())
        return;
    QWebEngineUrlScheme scheme(name.toLatin1());
    scheme.setSyntax(syntax);
    // Pages from the web may not load help pages. A help page loads its own pictures and
    // style sheet, which are local too; the help window's request rules keep it to help files.
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalScheme |
                    QWebEngineUrlScheme::LocalAccessAllowed);
    QWebEngineUrlScheme::registerScheme(scheme);
}

} // namespace

void registerHelpScheme()
{
    registerScheme(kHelpScheme, QWebEngineUrlScheme::Syntax::Path);
    registerScheme(kHelpWindowScheme, QWebEngineUrlScheme::Syntax::Host);
}

void installHelpScheme(QWebEngineProfile* profile)
{
    for (const QString& name : {kHelpScheme, kHelpWindowScheme}) {
        // A program that did not declare the schemes shows no help page.
        if (QWebEngineUrlScheme::schemeByName(name.toLatin1()).name().isEmpty())
            continue;
        if (!profile->urlSchemeHandler(name.toLatin1()))
            profile->installUrlSchemeHandler(name.toLatin1(), new HelpSchemeHandler(profile));
    }
}

void allowHelpFile(const QString& path)
{
    const QString file = canonical(path);
    if (!allowedFiles().contains(file))
        allowedFiles().append(file);
}

bool helpFileAllowed(const QString& path)
{
    return allowedFiles().contains(canonical(path));
}

QUrl helpWindowUrl(const QString& file, const QString& page, const QString& fragment)
{
    const qsizetype position = allowedFiles().indexOf(canonical(file));
    if (position < 0)
        return helpUrl(file, page, fragment);
    QUrl url;
    url.setScheme(kHelpWindowScheme);
    url.setHost(hostOf(position));
    url.setPath(normalizedHelpPage(page), QUrl::DecodedMode);
    if (!fragment.isEmpty())
        url.setFragment(fragment, QUrl::DecodedMode);
    return url;
}

std::optional<HelpAddress> servedHelpAddress(const QUrl& url)
{
    if (url.scheme().compare(kHelpWindowScheme, Qt::CaseInsensitive) != 0)
        return parseHelpAddress(url);
    const QStringList& files = allowedFiles();
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (url.host().compare(hostOf(i), Qt::CaseInsensitive) == 0)
            return HelpAddress{files[i], normalizedHelpPage(url.path(QUrl::FullyDecoded)),
                               url.fragment(QUrl::FullyDecoded)};
    }
    return std::nullopt;
}

} // namespace keo

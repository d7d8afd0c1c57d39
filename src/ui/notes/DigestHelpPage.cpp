/*
 * Loads a help address into a web view, or shows a built-in French page when the help cannot be
 * read.
 */
#include "DigestHelpPage.h"

#include <QFileInfo>
#include <QUrl>
#include <QWebEngineUrlScheme>
#include <QWebEngineView>

namespace keo {

QString MissingHelpPage()
{
    return QStringLiteral("<html><head><meta charset=\"utf-8\"><title>Aide</title></head>"
                          "<body style=\"font-family: Tahoma, sans-serif; margin: 1em\">"
                          "<h3>Aide non installée</h3>"
                          "<p>L'aide de KEO n'est pas installée sur cet ordinateur.</p>"
                          "<p>Demandez à l'administrateur de KEO de l'installer dans le dossier "
                          "<i>aide</i> du programme.</p></body></html>");
}

void LoadHelpPage(QWebEngineView* pane, const QString& helpFile, const QString& address)
{
    const QUrl url(address);
    // The address's scheme counts as readable only when QWebEngineUrlScheme knows it by name; an
    // unknown scheme comes back with an empty name.
    const bool lisible =
        !QWebEngineUrlScheme::schemeByName(url.scheme().toLatin1()).name().isEmpty();
    // Both tests must pass: a known scheme and an existing help file. Otherwise the pane shows
    // MissingHelpPage.
    if (lisible && QFileInfo(helpFile).isFile())
        pane->load(url);
    else
        pane->setHtml(MissingHelpPage());
}

} // namespace keo

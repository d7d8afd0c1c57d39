/*
 * Limits a notes page to the copies under one users folder and to a single text page of its own.
 * Its scripts are off and its requests are kept offline. Captures and quick selection go through
 * the notes script by callNotes. The quick-selection flag is held on the C++ side and sent again
 * after each load, since a new document starts without it.
 */
#include "HistPage.h"

#include <QDir>
#include <QVariantMap>
#include <QWebEngineSettings>

namespace keo {

HistPage::HistPage(const QString& usersFolder, QObject* parent)
    : NotesPage(parent), m_usersFolder(QDir::cleanPath(usersFolder))
{
    // Only scripts in the page's main world stop. The notes script runs in kScriptWorld through
    // callNotes.
    settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    setOffline(true);
    // Each finished load applies quick selection again, so it follows the person from one copy to
    // the next.
    connect(this, &QWebEnginePage::loadFinished, this, [this] {
        if (m_quick)
            setQuickSelection(true);
    });
}

bool HistPage::allowed(const QUrl& url) const
{
    if (url.scheme() == QLatin1String("about"))
        return true;
    // Any other scheme, such as http or data, is refused. Every address is refused when no users
    // folder was given, since cleanPath leaves an empty path empty.
    if (!url.isLocalFile() || m_usersFolder.isEmpty())
        return false;
    // The folder itself, not a neighbour whose name begins like it, nor a way out of it.
    const QString path = QDir::cleanPath(url.toLocalFile());
    // With folder /u: /u/a.html passes, /user/a.html fails, and /u/../x is cleaned to /x and
    // fails. The folder /u itself fails too.
    return path.startsWith(m_usersFolder + u'/');
}

void HistPage::showText(const QString& text)
{
    // The text is escaped in both the title and the paragraph, so any markup in it shows exactly
    // as typed.
    const QString html = QStringLiteral("<HTML><HEAD><META charset=\"utf-8\"><TITLE>") +
                         text.toHtmlEscaped() + QStringLiteral("</TITLE></HEAD><BODY><P>") +
                         text.toHtmlEscaped() + QStringLiteral("</P></BODY></HTML>");
    // The data address is kept so that allowsNavigation recognises this one load.
    m_text = QUrl(QStringLiteral("data:text/html;charset=UTF-8,") +
                  QString::fromLatin1(QUrl::toPercentEncoding(html)));
    load(m_text);
}

bool HistPage::allowsNavigation(const QUrl& url, bool isMainFrame) const
{
    // The text page passes only as the main frame, and only when it is exactly the address
    // showText built last.
    return allowed(url) || (isMainFrame && !m_text.isEmpty() && url == m_text);
}

void HistPage::capture(const QString& call, Capture done)
{
    // The script's answer is read as a map, and an "empty" flag wins over "html". Any other
    // answer, an undefined result included, means the page could not be read.
    callNotes(call, [done](const QVariant& result) {
        const QVariantMap map = result.toMap();
        if (map.value(QStringLiteral("empty")).toBool())
            done(QString());
        else if (map.contains(QStringLiteral("html")))
            done(map.value(QStringLiteral("html")).toString());
        else
            done(std::nullopt);
    });
}

void HistPage::captureSelection(Capture done)
{
    capture(QStringLiteral("keoNotes.captureSelection()"), std::move(done));
}

void HistPage::captureAll(Capture done)
{
    capture(QStringLiteral("keoNotes.captureAll()"), std::move(done));
}

void HistPage::setQuickSelection(bool on)
{
    m_quick = on;
    callNotes(QStringLiteral("keoNotes.setQuickSelection(%1)")
                  .arg(on ? QStringLiteral("true") : QStringLiteral("false")));
}

void HistPage::widenSelection()
{
    callNotes(QStringLiteral("keoNotes.widenSelection()"));
}

} // namespace keo

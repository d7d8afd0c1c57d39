#include "NotesProfile.h"

#include "NotesPage.h"

#include <QCoreApplication>
#include <QFile>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

static void initNotesResources()
{
    Q_INIT_RESOURCE(notes);
}

namespace keo {

namespace {

QWebEngineScript notesScript()
{
    QFile file(QStringLiteral(":/keo/web/notes-page.js"));
    file.open(QIODevice::ReadOnly);
    QWebEngineScript script;
    script.setName(QStringLiteral("keo-notes-page"));
    script.setSourceCode(QString::fromUtf8(file.readAll()));
    script.setInjectionPoint(QWebEngineScript::DocumentReady);
    script.setWorldId(NotesPage::kScriptWorld);
    script.setRunsOnSubFrames(true);
    return script;
}

} // namespace

QWebEngineProfile* NotesProfile()
{
    static QWebEngineProfile* profile = nullptr;
    if (profile)
        return profile;
    initNotesResources();
    profile = new QWebEngineProfile(QCoreApplication::instance());
    profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile->scripts()->insert(notesScript());
    QWebEngineSettings* settings = profile->settings();
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    // The engine's own error pages are in English: KEO says what went wrong itself.
    settings->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    return profile;
}

} // namespace keo

/*
 * Builds, once per run, the profile shared by every NotesPage. It has an in-memory HTTP cache and
 * injects the notes script at document ready into all frames, in NotesPage::kScriptWorld. Its
 * settings keep local pages off the network, keep scripts away from the clipboard and new windows,
 * and turn off plugins and the engine's error pages.
 */
#include "NotesProfile.h"

#include "KeoScript.h"
#include "NotesPage.h"

#include <QCoreApplication>
#include <QFile>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

// Q_INIT_RESOURCE must be used outside any namespace, hence this free function.
static void initNotesResources()
{
    Q_INIT_RESOURCE(notes);
}

namespace keo {

namespace {

QWebEngineScript notesScript()
{
    return keoScript(QStringLiteral("keo-notes-page"),
                     resourceText(QStringLiteral(":/keo/web/notes-page.js")),
                     NotesPage::kScriptWorld, QWebEngineScript::DocumentReady, true);
}

} // namespace

QWebEngineProfile* NotesProfile()
{
    // Kept for the whole run. The application object owns it.
    static QWebEngineProfile* profile = nullptr;
    if (profile)
        return profile;
    // The resource must be registered before notesScript reads its file, or the script's text
    // would be empty.
    initNotesResources();
    profile = new QWebEngineProfile(QCoreApplication::instance());
    profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    // Inserted once here, so every page of this profile gets the script without registering it
    // page by page.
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

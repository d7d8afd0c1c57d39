#pragma once

#include "Digest.h"

#include <QString>

namespace keo {

class Clock;
class Dialogs;
class ErrorHandler;
class NotesTree;
class TraceRecorder;
struct UserFolder;

// What the note-taking window decides and writes outside its controls: where it returns when
// it closes, the help page, its opening and closing lines in the trace, the patterns of the
// current template, the rendering of a document and the saving of the notes.
class NoteTaking
{
public:
    // The window shown when the note-taking window closes.
    enum class ReturnWindow { MainWindow, NavigationBar };

    // The window's opening and closing are traced through the user's recorder.
    NoteTaking(ErrorHandler& errors, Dialogs& dialogs, const Clock& clock, TraceRecorder& recorder,
               TemplateChoice templates, const UserFolder& user);

    // Opening: back to the main window by default with no address to open; the opening line
    // (event 5) traced; the patterns of the current template loaded.
    void Ouverture();
    // Closing: the closing line (event 6) traced.
    void traceClosing();
    // Closing: fragments.txt written from the tree, with its backup; false after the message.
    bool saveNotes(const NotesTree& tree);

    ReturnWindow returnWindow() const { return m_returnWindow; }
    const QString& addressToOpen() const { return m_adresse; }
    // "Fermer": back to the main window.
    void returnToMainWindow();
    // "Naviguer" (no address) or a distant page (its address): on to the navigation bar.
    void returnToBar(const QString& adresse = QString());

    // The page of the help pane, loaded on the first use of "Aide".
    QString helpAddress() const;
    bool helpLoaded() const { return m_helpLoaded; }
    void setHelpLoaded(bool loaded) { m_helpLoaded = loaded; }

    // The patterns and the digest of the current template.
    Digest& digest() { return m_digest; }
    // Writes the document's rendering to digest.htm; false after the message of the digest.
    bool RendreDocument(const QString& title, const QList<Fragment>& Frags);

private:
    void trace(int code);

    ErrorHandler& m_errors;
    Dialogs& m_dialogs;
    const Clock& m_clock;
    TraceRecorder& m_recorder;
    QString m_programFolder;
    const UserFolder& m_user;
    Digest m_digest;
    ReturnWindow m_returnWindow = ReturnWindow::MainWindow;
    QString m_adresse;
    bool m_helpLoaded = false;
};

} // namespace keo

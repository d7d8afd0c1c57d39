#pragma once

#include "core/notes/EditorPasteRules.h"
#include "core/notes/Fragment.h"
#include "core/notes/NoteTaking.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QToolBar;
class QWebEngineView;

namespace keo {

class ErrorHandler;
class Dialogs;
class Clock;
struct AppSettings;
class ProgramFolder;
class UserSession;
class DropTree;
class HistBrowser;
class HistoryCtl2;
class HtmlEditor;
class MTSplitter;
class User;
class docBrowser;

// The note-taking window of the open user ("Prise de notes"): his history and the page
// browser that replays it above, his notes below (the document tree beside the fragment
// editor or the rendered document), and a help pane on the right. It answers every event of
// its controls, saves the fragment being edited whenever it is left, and the notes when it
// closes. It deletes itself once closed: create it with new; `closed` tells where to go.
class FormDigest : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kHelpTopic = 15000;
    static inline const QString kCaption = QStringLiteral(" KEO - Prise de notes");

    // The window toolbar, by the index its click handler receives.
    enum Button {
        Fermer = 0,
        HistoriqueSeul = 2,
        HistoriqueEtNotes = 3,
        NotesSeules = 4,
        Naviguer = 6,
        Aide = 8
    };

    // Opens the window for the open user: the opening procedure runs here.
    explicit FormDigest(ErrorHandler& errors, Dialogs& dialogs, const Clock& clock,
                        AppSettings& settings, ProgramFolder& program, UserSession& session,
                        QWidget* parent = nullptr);
    ~FormDigest() override;

    void Toolbar1_ButtonClick(int index);
    QAction* button(int index) const;
    QToolBar* toolbar() const { return m_toolbar; }

    // KEO ends while the window is open: the fragment and the notes are saved as when it
    // closes, and no other window is shown. Returns once everything is written.
    void closeForProgramEnd();
    bool unloaded() const { return m_state == State::Closed; }

    NoteTaking& priseDeNotes() { return *m_notes; }

    // The controls, by the names the window gives them.
    HistoryCtl2* HistoryCtl() const { return m_historique; }
    HistBrowser* HistBrowser1() const { return m_histBrowser; }
    DropTree* DropTree1() const { return m_tree; }
    HtmlEditor* HtmlEditor1() const { return m_editor; }
    docBrowser* docBrowser1() const { return m_docBrowser; }
    QWebEngineView* WebBrowserHelp() const { return m_help; }
    MTSplitter* MTSplitter4help() const { return m_splitter4help; }
    MTSplitter* MTSplitterTop() const { return m_splitterTop; }
    MTSplitter* MTSplitterNav() const { return m_splitterNav; }
    MTSplitter* MTSplitterFrag() const { return m_splitterFrag; }

    // --- What the window answers to its controls ---
    void DropTree1_FragmentClick(const QString& FragURL);
    void DropTree1_FragmentReload(const QString& FragURL);
    void DropTree1_DocumentClick(const QString& title, const QList<keo::Fragment>& Frags);
    void DropTree1_RootDocsModified();
    void DropTree1_DisplayArchive(const QString& ArcFileName);
    void DropTree1_ViewLocalPage(const QString& PageFileName);
    void HistoryCtl_ReplayURL(const QString& adresse);
    void HistoryCtl_ErrorURL();
    void HistoryCtl_NavURLdistant(const QString& adresse);
    // The fragment being edited, its pre-edit copy and its comment written to disk.
    void SaveFragIfDirty();

Q_SIGNALS:
    // The window has closed (after its closing procedure): show the main window, or the
    // navigation bar and then the address when it is not empty.
    void closed(keo::NoteTaking::ReturnWindow retour, const QString& adresse);
    void helpRequested(int topic);
    void closeHelpRequested();
    // The closing procedure has ended.
    void dechargee();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    enum class State { Open, Closing, Closed };

    // Opening and closing (FormDigest.cpp).
    void Form_Load();
    void buildBar();
    void buildPanes();
    void attachPanes();
    void Form_KeyDown(int keyCode, int shift, bool& handled);
    // Starts the closing; true when it ended at once (no save of the editor pending).
    bool Form_Unload();
    void finishClosing();
    void showHelp(bool visible);
    void showLayout(int bouton);
    void closeToBar(const QString& adresse);

    // The answers (FormDigestEvents.cpp).
    void connectControls();
    void connectEditor();
    void refreshDocs();
    void showInNotesArea(QWidget* pane);
    void rendDocument(const QString& title, const QList<keo::Fragment>& Frags);
    // Runs `next` once the editor has written what it was saving.
    void afterSaves(std::function<void()> next);
    void onDocSaved();
    void runAfterSaves();
    void EditorPaste(bool* cancel);
    void EditorDrop(bool* cancel);

    ErrorHandler& m_errors;
    Dialogs& m_dialogs;
    const Clock& m_clock;
    AppSettings& m_settings;
    ProgramFolder& m_program;
    UserSession& m_session;
    User& m_user;
    std::unique_ptr<NoteTaking> m_notes;
    State m_state = State::Open;
    bool m_programEnding = false;
    bool m_inCloseEvent = false;
    EditorPasteRules m_pasteRules;
    QList<std::function<void()>> m_afterSaves;
    // An editor that never tells the end of its save does not keep the window open.
    QTimer m_saveLimit;

    QToolBar* m_toolbar = nullptr;
    QList<QAction*> m_buttons;
    MTSplitter* m_splitter4help = nullptr;
    MTSplitter* m_splitterTop = nullptr;
    MTSplitter* m_splitterNav = nullptr;
    MTSplitter* m_splitterFrag = nullptr;
    HistoryCtl2* m_historique = nullptr;
    HistBrowser* m_histBrowser = nullptr;
    DropTree* m_tree = nullptr;
    HtmlEditor* m_editor = nullptr;
    docBrowser* m_docBrowser = nullptr;
    QWebEngineView* m_help = nullptr;
};

} // namespace keo

#pragma once

#include <QString>
#include <QUrl>
#include <QWidget>
#include <memory>

class QAction;
class QLabel;
class QPrinter;
class QToolBar;
class QWebEngineView;

namespace keo {

class ErrorHandler;
class Dialogs;
struct AppSettings;
class ProgramFolder;
class NotesPage;

// The document browser of the note-taking window: the pupil's document rendered through
// the current template ("document temporaire"), or an archived report ("document
// archivé [...]"), with "Naviguer", "Imprimer" and "Mise en page".
class docBrowser : public QWidget
{
    Q_OBJECT

public:
    // The toolbar's buttons, by the index its click handler receives.
    enum Button { BrowseDoc = 0, Print = 1, Templates = 2 };

    explicit docBrowser(ErrorHandler& errors, Dialogs& dialogs, AppSettings& settings,
                        ProgramFolder& program, QWidget* parent = nullptr);
    ~docBrowser() override;

    // Shows an address (a path or a URL), offline exactly when the program is.
    void Navigate2(const QString& url);
    NotesPage* Document() const { return m_page; }

    // The toolbar's click handler.
    void tbrButtons_ButtonClick(int index);
    // Prints the document shown on a printer already chosen; a failure is told.
    void printOn(std::shared_ptr<QPrinter> printer);

    QWebEngineView* view() const { return m_view; }
    QToolBar* toolbar() const { return m_toolbar; }
    QAction* button(Button which) const;
    QLabel* statusLabel() const { return m_label; }
    bool printing() const { return m_printer != nullptr; }

Q_SIGNALS:
    void BeforeNavigate2(const QUrl& url);
    void DownloadComplete();
    // The host fills in the path of the user's digest.htm.
    void GetDigestFileName(QString& dfn);
    // "Naviguer": the address of the document shown, for the navigation bar.
    void BrowseDocument(const QString& urlDocument);
    // The template may have changed: the host reloads its patterns and renders again.
    void reloadTemplates();
    // The end of a print, for whoever waits for it.
    void printDone(bool ok);

private:
    void beforeNavigate(const QUrl& url);
    void print();
    void printFinished(bool ok);

    ErrorHandler& m_errors;
    Dialogs& m_dialogs;
    AppSettings& m_settings;
    ProgramFolder& m_program;
    NotesPage* m_page;
    QWebEngineView* m_view;
    QToolBar* m_toolbar;
    QLabel* m_label;
    QList<QAction*> m_buttons;
    std::shared_ptr<QPrinter> m_printer;
};

} // namespace keo

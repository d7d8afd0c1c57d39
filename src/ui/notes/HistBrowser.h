#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

class QAction;
class QComboBox;
class QToolBar;
class QWebEngineView;

namespace keo {

class Dialogs;
struct AppSettings;
class HistBrowserFindBar;
class HistPage;
class NotesTree;

// The history page browser of the note-taking window: it replays the local copies of the
// pupil's pages, offline, and captures fragments from them ("Copier tout", "Copier la
// sélection", or a drag onto the document tree), with two selection aids and a find box.
class HistBrowser : public QWidget
{
    Q_OBJECT

public:
    // The buttons of the main toolbar, by the index its click handler receives.
    enum Button { CopyAll = 0, CopyFrag = 1, AutoSelect = 2, UpSelect = 3, Search = 4 };

    explicit HistBrowser(Dialogs& dialogs, AppSettings& settings, QWidget* parent = nullptr);
    ~HistBrowser() override;

    // Shows a local copy, given as a path or a "file:" address, offline. An address outside
    // the users folder is not shown.
    void Navigate(const QString& url);
    // Says, in the place of the page, that the copy asked for is not on the disk.
    void ShowCopyUnavailable();
    // The document shown.
    HistPage* Document() const { return m_page; }
    // Its address ("file:///…"); empty while no page is shown.
    QString DocumentURL() const;
    // The same as a path of the disk, to read the copy's first line; empty while none.
    QString DocumentPath() const;

    // Fills "Document actif :" with the titles of the root documents, in tree order, and
    // selects the entry at `index` (0-based; none for −1).
    void DisplayDocs(const QStringList& rootTitles, int index);
    void DisplayDocs(const NotesTree& tree, int index);

    // The main toolbar's click handler.
    void tbrButtons_ButtonClick(int index);

    QWebEngineView* view() const { return m_view; }
    QToolBar* toolbar() const { return m_toolbar; }
    QToolBar* utilityToolbar() const { return m_utility; }
    QAction* button(Button which) const;
    QAction* viewerOnlyButton() const { return m_viewerOnly; }
    QComboBox* documentList() const { return m_documents; }
    HistBrowserFindBar* findBar() const { return m_findBar; }
    bool quickSelection() const;

Q_SIGNALS:
    // An entry of "Document actif :" was chosen, or set by the program.
    void ActiveDocSelected(int index);
    // A toolbar copy captured HTML: the "HTML Format" text, "SourceURL:" the page shown.
    void CreateNewFragment(const QByteArray& htmlFormat);
    // "Visionneur seul" was clicked: the history is to be shown when it is now off.
    void DisplayHistory(bool PaneVisible);

private:
    void buildToolbars();
    void capture(bool all);
    void copyRefused(const QString& text);
    void openSearch();

    Dialogs& m_dialogs;
    AppSettings& m_settings;
    HistPage* m_page;
    QWebEngineView* m_view;
    QToolBar* m_toolbar;
    QToolBar* m_utility;
    QAction* m_viewerOnly = nullptr;
    QList<QAction*> m_buttons;
    QComboBox* m_documents;
    HistBrowserFindBar* m_findBar;
    // A capture whose page never answers ends as a failure.
    QTimer m_captureLimit;
    quint64 m_captureSerial = 0;
};

} // namespace keo

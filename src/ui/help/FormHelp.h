#pragma once

#include "core/help/HelpBook.h"
#include "core/help/HelpSearch.h"

#include <QUrl>
#include <QWidget>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPrinter;
class QTabWidget;
class QTreeWidget;
class QWebEngineView;

namespace keo {

class Dialogs;
class HelpPage;

// "Aide de KEO": the pages of KEO's help file with its contents, its index and a search
// over the pages. Links out of the help are not followed here; the desktop's browser opens
// them when the person asks.
class FormHelp : public QWidget
{
    Q_OBJECT

public:
    explicit FormHelp(Dialogs& dialogs, QWidget* parent = nullptr);
    ~FormHelp() override;

    // Reads the help file; false when it is not a help file or is damaged.
    bool openFile(const QString& path);
    const QString& file() const { return m_file; }
    const HelpBook& book() const { return *m_book; }

    // The topic's page, or the first page with the contents shown when the file lacks it.
    void showTopic(int topic);
    void showPage(const QString& page, const QString& fragment = QString());
    // The page asked last, as the help file names it.
    const QString& currentPage() const { return m_page; }
    QWebEngineView* view() const { return m_view; }

    // The tabs on the left: "Sommaire", "Index", "Rechercher".
    QTabWidget* tabs() const { return m_tabs; }
    QTreeWidget* contentsTree() const { return m_contents; }
    QLineEdit* indexBox() const { return m_indexBox; }
    QListWidget* indexList() const { return m_indexList; }
    QLineEdit* searchBox() const { return m_searchBox; }
    QListWidget* searchResults() const { return m_results; }

    void Rechercher();
    // Asks for the printer, then prints the page shown.
    void Imprimer();
    void imprimerSur(std::unique_ptr<QPrinter> printer);
    bool printing() const { return m_printer != nullptr; }
    // Deletes the window, once the page being printed, if any, has been printed.
    void closeHelp();

    static QString outsideLinkQuestion(const QUrl& url);

Q_SIGNALS:
    // A page has finished loading (or failed to).
    void pageShown(bool ok);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildView();
    QWidget* buildToolbar();
    void buildTabs();
    void buildLayout(QWidget* toolbar);
    QWidget* buildContentsTab();
    QWidget* buildIndexTab();
    QWidget* buildSearchTab();
    void fillContents();
    void fillIndex();
    void selectInContents(const QString& page);
    void showIndexLine(int row);
    void lienExterieur(const QUrl& url);
    void urlChanged(const QUrl& url);

    Dialogs& m_dialogs;
    QString m_file;
    std::unique_ptr<HelpBook> m_book;
    std::optional<HelpSearch> m_search;
    QString m_page;
    HelpPage* m_helpPage = nullptr;
    QWebEngineView* m_view = nullptr;
    QTabWidget* m_tabs = nullptr;
    QTreeWidget* m_contents = nullptr;
    QLineEdit* m_indexBox = nullptr;
    QListWidget* m_indexList = nullptr;
    QLineEdit* m_searchBox = nullptr;
    QListWidget* m_results = nullptr;
    QLabel* m_found = nullptr;
    std::unique_ptr<QPrinter> m_printer;
    bool m_closeAfterPrinting = false;
};

} // namespace keo

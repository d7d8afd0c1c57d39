#pragma once

#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <functional>

class QAction;
class QLineEdit;
class QProgressBar;
class QToolBar;
class QWebEngineView;

namespace keo {

class BrowserPage;
class PageNotice;

// A browser window of KEO: the page and a small toolbar (Précédent, Suivant, Actualiser,
// Arrêter, Accueil, the address), with a thin progress bar while a page loads. Its caption is
// the page's title.
class BrowserWindow : public QWidget
{
    Q_OBJECT

public:
    explicit BrowserWindow(QWidget* parent = nullptr);
    ~BrowserWindow() override;

    BrowserPage* page() const { return m_page; }
    QWebEngineView* view() const { return m_view; }
    QLineEdit* addressField() const { return m_address; }
    QToolBar* toolbar() const { return m_toolbar; }
    QProgressBar* progressBar() const { return m_progress; }
    // The strip above the page that tells what KEO refused of it or saw of it.
    PageNotice* notice() const { return m_notice; }
    // The toolbar's button of that caption.
    QAction* button(const QString& caption) const;

    // Turns what the pupil types in the address field into the address to show; without it,
    // the text is taken as an address.
    void setTypedAddress(std::function<QString(const QString&)> resolver);

    void navigate(const QString& address);
    void goHome();

    // The home page of every window: KEO's start page unless set otherwise.
    static void setHomePage(const QUrl& url);
    static QUrl homePage();

    // Asks the window to close after the current notification, as a posted close would.
    void postClose();

Q_SIGNALS:
    // The window is closing; it deletes itself afterwards.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildProgressBar();
    void connectButtons(QAction* back, QAction* forward, QAction* reload, QAction* stop,
                        QAction* home);
    void connectPage(QAction* stop);
    void buildLayout();
    void navigateTyped();
    void showAddress(const QUrl& url);
    void watchPupilInput(QObject* object);
    void onWindowRefused(int count);
    void onDownloadRefused(int count);
    void connectRenderer();
    void onRendererEnded(bool stoppedByPupil);

    QWebEngineView* m_view;
    BrowserPage* m_page;
    QLineEdit* m_address;
    QToolBar* m_toolbar;
    QProgressBar* m_progress;
    PageNotice* m_notice;
    // What the notice tells, when it tells of this page only.
    enum class Notice { None, RefusedWindows, RefusedDownloads, NotAnswering, RendererEnded };
    Notice m_shownNotice = Notice::None;
    std::function<QString(const QString&)> m_typedAddress;
    bool m_closing = false;
};

// The windows the navigation bar leaves open when it closes, to close all at once.
void AddWindowToClose(BrowserWindow* window);
// Posts a close request to every window of the list, then empties it.
void FermerFenetresIE();

} // namespace keo

#pragma once

#include <QPointer>
#include <QUrl>
#include <QWidget>

class QAction;
class QLineEdit;
class QWebEngineView;

namespace keo {

class BrowserPage;

// A browser window of KEO: the page and a small toolbar (Précédent, Suivant, Actualiser,
// Accueil, the address). Its caption is the page's title.
class BrowserWindow : public QWidget
{
    Q_OBJECT

public:
    explicit BrowserWindow(QWidget* parent = nullptr);
    ~BrowserWindow() override;

    BrowserPage* page() const { return m_page; }
    QWebEngineView* view() const { return m_view; }
    QLineEdit* addressField() const { return m_address; }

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

private:
    void navigateTyped();
    void francaiseMenuContextuel();

    QWebEngineView* m_view;
    BrowserPage* m_page;
    QLineEdit* m_address;
    bool m_closing = false;
};

// The windows the navigation bar leaves open when it closes, to close all at once.
void AjouteFenetreAFermer(BrowserWindow* window);
// Posts a close request to every window of the list, then empties it.
void FermerFenetresIE();

} // namespace keo

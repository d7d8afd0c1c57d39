#include "OrgExtractWindow.h"

#include "platform/web/BrowserPage.h"
#include "platform/web/BrowserWindow.h"
#include "platform/web/OfflineState.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QToolBar>
#include <QUrl>
#include <QWebEngineSettings>

namespace keo {
namespace {
// What the engine takes as content given directly.
constexpr qint64 kMaxContent = 2 * 1024 * 1024 - 1024;
} // namespace

OrgExtractWindow::OrgExtractWindow(QObject* parent) : QObject(parent) {}

OrgExtractWindow::~OrgExtractWindow()
{
    if (m_window)
        m_window->close();
}

BrowserWindow* OrgExtractWindow::window() const
{
    return m_window;
}

bool OrgExtractWindow::show(const QString& fileAddress)
{
    static const QString kFileScheme = QStringLiteral("file://");
    const QString path =
        fileAddress.startsWith(kFileScheme) ? fileAddress.mid(kFileScheme.size()) : fileAddress;
    if (path.isEmpty() || !QFileInfo(path).isAbsolute())
        return false;
    const QFileInfo file(path);

    if (!m_window) {
        m_window = new BrowserWindow();
        m_window->setWindowTitle(QStringLiteral("Extrait d'origine"));
        BrowserPage* page = m_window->page();
        connect(page, &QWebEnginePage::loadStarted, page, [page] {
            page->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
        });
        // Only the copy asked for: no address to type, no home page out on the web.
        for (QAction* action : m_window->toolbar()->actions()) {
            if (action->text() == QStringLiteral("Accueil") ||
                m_window->toolbar()->widgetForAction(action) ==
                    static_cast<QWidget*>(m_window->addressField()))
                action->setVisible(false);
        }
    }
    // The fragment's own scripts never run: its folder is taken as a folder of copies.
    m_window->page()->setCopiesFolder(file.absolutePath());
    m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    SetGlobalOffline(true);
    const QUrl address = QUrl::fromLocalFile(file.absoluteFilePath());
    // The engine takes a file of an unknown extension for text: the copy is given as the HTML
    // it is, at its own address, so that its pictures and links are found beside it.
    QFile org(file.absoluteFilePath());
    if (file.size() <= kMaxContent && org.open(QIODevice::ReadOnly))
        m_window->page()->setContent(org.readAll(), QStringLiteral("text/html"), address);
    else
        m_window->page()->navigate(address);
    return true;
}

} // namespace keo

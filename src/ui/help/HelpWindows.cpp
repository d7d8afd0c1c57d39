#include "HelpWindows.h"

#include "FormHelp.h"
#include "ui/base/CentreOnScreen.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

namespace keo {

namespace {

constexpr int kLongestPrintingMs = 60 * 1000;

} // namespace

HelpWindows::HelpWindows(Dialogs& dialogs) : m_dialogs(dialogs) {}

HelpWindows::~HelpWindows()
{
    closeAll();
    // At the end of the program a page still being printed is let finish.
    if (m_closing) {
        QEventLoop wait;
        QObject::connect(m_closing, &QObject::destroyed, &wait, &QEventLoop::quit);
        QTimer::singleShot(kLongestPrintingMs, &wait, &QEventLoop::quit);
        wait.exec();
        delete m_closing;
    }
}

HelpDisplay::Result HelpWindows::showTopic(const QString& file, int topic)
{
    const QString path = QFileInfo(file).absoluteFilePath();
    if (!m_window) {
        m_window = new FormHelp(m_dialogs);
        // Centred, so that it covers neither the bar at the top nor a window's corner only.
        centreOnScreen(*m_window);
    }
    if (m_window->file() != path && !m_window->openFile(path)) {
        if (m_window->file().isEmpty())
            delete m_window;
        return {};
    }
    m_window->showTopic(topic);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    return {true, qint32(m_window->winId())};
}

FormHelp* HelpWindows::window() const
{
    return m_window;
}

void HelpWindows::closeAll()
{
    if (FormHelp* window = m_window) {
        m_window = nullptr;
        m_closing = window;
        window->closeHelp();
    }
}

} // namespace keo

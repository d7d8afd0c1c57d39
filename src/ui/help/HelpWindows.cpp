#include "HelpWindows.h"

#include "FormAide.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

namespace keo {

HelpWindows::HelpWindows(Dialogs& dialogs) : m_dialogs(dialogs) {}

HelpWindows::~HelpWindows()
{
    delete m_window;
}

HelpDisplay::Result HelpWindows::showTopic(const QString& file, int topic)
{
    const QString path = QFileInfo(file).absoluteFilePath();
    if (!m_window) {
        m_window = new FormAide(m_dialogs);
        // Centred, so that it covers neither the bar at the top nor a window's corner only.
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            m_window->move(screen->availableGeometry().center() - m_window->rect().center());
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

FormAide* HelpWindows::window() const
{
    return m_window;
}

void HelpWindows::closeAll()
{
    delete m_window;
}

} // namespace keo

#include "WindowHelp.h"

#include "core/help/HTMLHelp.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QVariant>
#include <QWidget>

namespace keo {
namespace {

constexpr char kTopicProperty[] = "keoHelpTopic";

} // namespace

WindowHelp::WindowHelp(HTMLHelp& help) : m_help(help)
{
    QCoreApplication::instance()->installEventFilter(this);
}

WindowHelp::~WindowHelp()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

void WindowHelp::declare(QWidget* window, int topic)
{
    window->setProperty(kTopicProperty, topic);
}

std::optional<int> WindowHelp::topicOf(const QWidget* window)
{
    const QVariant topic = window->property(kTopicProperty);
    if (!topic.isValid())
        return std::nullopt;
    return topic.toInt();
}

bool WindowHelp::eventFilter(QObject* watched, QEvent* event)
{
    // The key reaches the widget that has the focus, or the window itself when none has it;
    // whatever the modifiers, as KEO's windows have always taken F1.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType() ||
        static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1)
        return QObject::eventFilter(watched, event);
    QWidget* window = static_cast<QWidget*>(watched)->window();
    const std::optional<int> topic = topicOf(window);
    if (!topic)
        return QObject::eventFilter(watched, event);
    m_help.setHHTopicID(*topic);
    m_help.HHDisplayTopicID(qintptr(window->winId()));
    return true;
}

} // namespace keo

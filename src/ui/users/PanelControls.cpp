/*
 * Creates the panel's check boxes, buttons and frames with their object names set, and adjusts
 * fonts so that a bold frame caption doesn't make what the frame holds bold.
 */
#include "PanelControls.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

namespace keo::panel {

QCheckBox* checkBox(const QString& text, const char* name, QWidget* parent)
{
    auto* box = new QCheckBox(text, parent);
    // The name is read as Latin-1, so the names passed in should be plain ASCII.
    box->setObjectName(QLatin1String(name));
    return box;
}

QPushButton* pushButton(const QString& text, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

QGroupBox* groupBox(const QString& title, const char* name, QWidget* parent)
{
    auto* frame = new QGroupBox(title, parent);
    frame->setObjectName(QLatin1String(name));
    return frame;
}

QGroupBox* boldGroupBox(const QString& title, const char* name, QWidget* parent)
{
    QGroupBox* frame = groupBox(title, name, parent);
    // Starts from the frame's current font so that only the weight changes.
    QFont bold = frame->font();
    bold.setBold(true);
    frame->setFont(bold);
    return frame;
}

void clearBold(QWidget* widget)
{
    // Sets an explicit font without bold on the widget, which the widget's own children then
    // inherit.
    QFont normal = widget->font();
    normal.setBold(false);
    widget->setFont(normal);
}

} // namespace keo::panel

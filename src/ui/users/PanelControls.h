#pragma once

#include <QString>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QWidget;

namespace keo::panel {

// The controls of the administration panel's tabs, named as the panel's code and tests find
// them.
QCheckBox* checkBox(const QString& text, const char* name, QWidget* parent);
QPushButton* pushButton(const QString& text, const char* name, QWidget* parent);
QGroupBox* groupBox(const QString& title, const char* name, QWidget* parent);

// A frame whose caption is bold while what it holds keeps the ordinary font.
QGroupBox* boldGroupBox(const QString& title, const char* name, QWidget* parent);
void clearBold(QWidget* widget);

} // namespace keo::panel

#pragma once

#include <QFrame>

namespace keo {

// One band of the main window's rebar: a grip, an optional caption and its content.
class RebarBand : public QFrame
{
    Q_OBJECT

public:
    RebarBand(const QString& caption, QWidget* content, QWidget* parent = nullptr);
};

} // namespace keo

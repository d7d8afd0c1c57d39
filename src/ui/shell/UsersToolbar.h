#pragma once

#include <QToolBar>

namespace keo {

// The toolbar band of the main window: its five commands, pictures from the image strip.
class UsersToolbar : public QToolBar
{
    Q_OBJECT

public:
    enum Button { Quitter = 0, Naviguer = 1, PrendreDesNotes = 2, Gerer = 3, APropos = 4 };

    explicit UsersToolbar(QWidget* parent = nullptr);

Q_SIGNALS:
    // The button's index, as in Button.
    void ButtonClick(int index);
};

} // namespace keo

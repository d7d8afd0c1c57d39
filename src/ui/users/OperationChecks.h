#pragma once

#include <QList>
#include <QObject>

class QCheckBox;
class QPushButton;

namespace keo {

class UsersListCtl;

// The check boxes that arm the operations of one page of the administration panel. One
// operation is armed at a time: checking a box clears every other one, on this page and, through
// the list of users they share, on the other pages. A button is enabled while one of its boxes
// is checked; clearing a box acts as a click on it, so the buttons follow.
class OperationChecks : public QObject
{
    Q_OBJECT

public:
    OperationChecks(UsersListCtl& users, QObject* page);

    // The box arms the button; several boxes may arm the same button.
    void add(QCheckBox* box, QPushButton* button);
    // Clears every box of this page.
    void uncheckAll();
    // Clears every box of every page.
    void uncheckEverywhere();

private:
    void setChecked(QCheckBox* box, bool checked);
    void updateButtons();

    struct ArmedBox
    {
        QCheckBox* box;
        QPushButton* button;
    };

    UsersListCtl& m_users;
    QObject* m_page;
    QList<ArmedBox> m_armed;
};

} // namespace keo

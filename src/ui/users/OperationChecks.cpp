/*
 * Keeps at most one operation armed across the pages of the administration panel. Each page
 * records pairs of a box and the button it arms. Checking a box clears the other boxes here, and
 * the shared UsersListCtl relays the arming to every other page.
 */
#include "OperationChecks.h"

#include "UsersListCtl.h"

#include <QCheckBox>
#include <QPushButton>

namespace keo {

OperationChecks::OperationChecks(UsersListCtl& users, QObject* page)
    : QObject(page), m_users(users), m_page(page)
{
    // Arming by another page, or by nullptr from uncheckEverywhere, clears this page's boxes; this
    // page's own arming is ignored.
    connect(&m_users, &UsersListCtl::operationArmee, this, [this](QObject* page) {
        if (page != m_page)
            uncheckAll();
    });
}

void OperationChecks::add(QCheckBox* box, QPushButton* button)
{
    m_armed.append({box, button});
    // Buttons start disabled; updateButtons enables them once one of their boxes is checked.
    button->setEnabled(false);
    connect(box, &QCheckBox::toggled, this,
            [this, box](bool checked) { setChecked(box, checked); });
}

void OperationChecks::setChecked(QCheckBox* box, bool checked)
{
    if (checked) {
        for (const ArmedBox& arme : std::as_const(m_armed)) {
            if (arme.box != box)
                arme.box->setChecked(false);
        }
        // The list's operationArmee signal reaches every page's OperationChecks, including this
        // one, which ignores it.
        m_users.armerOperation(m_page);
    }
    updateButtons();
}

void OperationChecks::updateButtons()
{
    for (const ArmedBox& arme : std::as_const(m_armed)) {
        bool armed = false;
        // A button armed by several boxes stays enabled while any of them is checked: if box A is
        // clear and box B is checked, the button they share is enabled.
        for (const ArmedBox& other : std::as_const(m_armed)) {
            if (other.button == arme.button && other.box->isChecked())
                armed = true;
        }
        arme.button->setEnabled(armed);
    }
}

void OperationChecks::uncheckAll()
{
    for (const ArmedBox& arme : std::as_const(m_armed))
        arme.box->setChecked(false);
}

void OperationChecks::uncheckEverywhere()
{
    uncheckAll();
    m_users.armerOperation(nullptr);
}

} // namespace keo

#include "OperationChecks.h"

#include "UsersListCtl.h"

#include <QCheckBox>
#include <QPushButton>

namespace keo {

OperationChecks::OperationChecks(UsersListCtl& users, QObject* page)
    : QObject(page), m_users(users), m_page(page)
{
    connect(&m_users, &UsersListCtl::operationArmee, this, [this](QObject* page) {
        if (page != m_page)
            toutDecocher();
    });
}

void OperationChecks::ajouter(QCheckBox* box, QPushButton* button)
{
    m_armes.append({box, button});
    button->setEnabled(false);
    connect(box, &QCheckBox::toggled, this, [this, box](bool checked) { coche(box, checked); });
}

void OperationChecks::coche(QCheckBox* box, bool checked)
{
    if (checked) {
        for (const ArmedBox& arme : std::as_const(m_armes)) {
            if (arme.box != box)
                arme.box->setChecked(false);
        }
        m_users.armerOperation(m_page);
    }
    suivreBoutons();
}

void OperationChecks::suivreBoutons()
{
    for (const ArmedBox& arme : std::as_const(m_armes)) {
        bool armed = false;
        for (const ArmedBox& other : std::as_const(m_armes)) {
            if (other.button == arme.button && other.box->isChecked())
                armed = true;
        }
        arme.button->setEnabled(armed);
    }
}

void OperationChecks::toutDecocher()
{
    for (const ArmedBox& arme : std::as_const(m_armes))
        arme.box->setChecked(false);
}

void OperationChecks::toutDecocherPartout()
{
    toutDecocher();
    m_users.armerOperation(nullptr);
}

} // namespace keo

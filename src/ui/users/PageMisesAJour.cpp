#include "PageMisesAJour.h"

namespace keo {

PageMisesAJour::PageMisesAJour(AppState& app, UsersListCtl& users, QWidget* parent)
    : QWidget(parent), m_app(app), m_users(users)
{
}

} // namespace keo

/*
 * Keeps the application state and the shared list of users for the "Utilisateurs" tab; it builds
 * no controls.
 */
#include "PageUtilisateurs.h"

namespace keo {

PageUtilisateurs::PageUtilisateurs(AppState& app, UsersListCtl& users, QWidget* parent)
    : QWidget(parent), m_app(app), m_users(users)
{
}

} // namespace keo

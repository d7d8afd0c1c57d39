#include "UsersListCtl.h"

namespace keo {

UsersListCtl::UsersListCtl(AppState& app, QWidget* parent) : QListWidget(parent), m_app(app)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
}

void UsersListCtl::ReadUsers() {}

void UsersListCtl::NoUserSelect()
{
    clearSelection();
}

QStringList UsersListCtl::selectedNames() const
{
    return {};
}

} // namespace keo

#pragma once

#include <QListWidget>
#include <QStringList>

namespace keo {

class AppState;

// The list of registered users beside the administration panel's tabs ("Inscrits :"):
// sorted, extended multiple selection.
class UsersListCtl : public QListWidget
{
    Q_OBJECT

public:
    explicit UsersListCtl(AppState& app, QWidget* parent = nullptr);

    // Reads the registered users of the users folder again.
    void ReadUsers();
    void NoUserSelect();
    QStringList selectedNames() const;

private:
    AppState& m_app;
};

} // namespace keo

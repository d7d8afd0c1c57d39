#pragma once

#include <QStringList>

namespace keo {

class AppState;

// The registry of users, Users.txt in the users folder.
class Users
{
public:
    explicit Users(AppState& app);

    // The registered names, in the order of the file.
    QStringList ReadUsers();

    QString registryPath() const;

private:
    AppState& m_app;
};

} // namespace keo

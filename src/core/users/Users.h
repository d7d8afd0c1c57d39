#pragma once

#include <QString>
#include <QStringList>

namespace keo {

class AppState;

// The registry of users, Users.txt in the users folder: one name a line, in registration
// order, never sorted.
class Users
{
public:
    explicit Users(AppState& app);

    // Fills the list from the file and returns its names; a missing file means nobody is
    // registered. A failure is reported once, until a read succeeds again.
    QStringList ReadUsers();
    void WriteUsersNames();
    void AddUserName(const QString& name);
    void DeleteUser(const QString& name);

    // Every registered name, each followed by CR LF, in file order.
    QString NamesList;

    QStringList names() const;

    // The order in which the lists of users show names: as a French reader expects, case and
    // accents do not come first; the file itself is never sorted.
    static void sortAsTheLists(QStringList& names);
    QString registryPath() const;

private:
    AppState& m_app;
    bool m_readFailureReported = false;
};

} // namespace keo

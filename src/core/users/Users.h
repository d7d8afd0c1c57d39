#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace keo {

class UsersFolder;

// The registry of users, Users.txt in the users folder: one name a line, in registration
// order, never sorted.
class Users
{
public:
    explicit Users(UsersFolder& users);

    // Fills the list from the file and returns its names; a missing file means nobody is
    // registered. A failure is reported once, until a read succeeds again.
    QStringList ReadUsers();
    // Whether the last ReadUsers failed (a missing file is no failure).
    bool readFailed() const { return m_readFailed; }
    void WriteUsersNames();
    // Both read the file again and rewrite it under its lock, so that a name registered or
    // removed meanwhile by another machine is kept. A failure goes to the uniform handler and
    // leaves the file as it was.
    void AddUserName(const QString& name);
    void DeleteUser(const QString& name);

    // The registry's names for a rewrite, under the lock the caller holds: a file that cannot
    // be read, or that is not a text KEO writes (UTF-16, binary), throws KeoError, so that it
    // is never replaced by what could be made of it.
    static QStringList readForRewrite(const QString& path);
    // Reads, changes and rewrites the registry under its lock. Throws KeoError.
    static void change(const QString& path, const std::function<void(QStringList&)>& edit);

    // Every registered name, each followed by CR LF, in file order.
    QString NamesList;

    QStringList names() const;

    // The order in which the lists of users show names: as a French reader expects, case and
    // accents do not come first; the file itself is never sorted.
    static void sortAsTheLists(QStringList& names);
    QString registryPath() const;

private:
    UsersFolder& m_users;
    bool m_readFailureReported = false;
    bool m_readFailed = false;
};

} // namespace keo

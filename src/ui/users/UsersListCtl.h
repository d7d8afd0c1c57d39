#pragma once

#include "core/users/Users.h"

#include <QListWidget>
#include <QStringList>

namespace keo {

class ErrorHandler;
struct AppSettings;
class UsersFolder;

// The list of registered users beside the administration panel's tabs ("Inscrits :"):
// sorted, extended multiple selection.
class UsersListCtl : public QListWidget
{
    Q_OBJECT

public:
    explicit UsersListCtl(ErrorHandler& errors, AppSettings& settings, UsersFolder& usersFolder,
                          QWidget* parent = nullptr);

    // Reads the registered users of the users folder again.
    void ReadUsers();
    void NoUserSelect();
    QStringList selectedNames() const;

    // "Inscrire un utilisateur": the name asked for, checked, its folder made, then its
    // registry line; the new row is shown. Returns the name, empty when nothing was registered.
    QString NewUser();

    // The names as the operations take them: each followed by CR LF, in display order.
    QString AllUsers() const;
    QString UserSelectionMultiple() const;
    QStringList allNames() const;
    // Whether users folder + name exists.
    bool ExistDossier(const QString& name) const;

    // The pages of the panel arm one operation at a time over this list: arming one, from
    // whichever page, disarms the others.
    void armerOperation(QObject* page);

Q_SIGNALS:
    void operationArmee(QObject* page);

private:
    void fill(QStringList names);

    ErrorHandler& m_errors;
    AppSettings& m_settings;
    UsersFolder& m_usersFolder;
    Users m_users;
};

} // namespace keo

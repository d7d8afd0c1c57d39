#pragma once

#include "core/users/Users.h"

#include <QWidget>
#include <functional>

class QComboBox;

namespace keo {

class ErrorHandler;
class UsersFolder;

// The user chooser of the main window: the sorted, read-only list of registered names. It
// only tells its host what the pupil picked; the host opens and closes users.
class UsersCtl : public QWidget
{
    Q_OBJECT

public:
    // `isUserOpen` tells whether the host has a user open, to be abandoned before the next.
    UsersCtl(ErrorHandler& errors, UsersFolder& usersFolder, std::function<bool()> isUserOpen,
             QWidget* parent = nullptr);

    // Fills the list again from the registry.
    void ReadUsers();

    QComboBox* UserList() const { return m_list; }

Q_SIGNALS:
    void NouvelUtilisateur(const QString& name);
    void AbandonnerUtilisateur();

private:
    void UserList_Click(int index);

    ErrorHandler& m_errors;
    UsersFolder& m_usersFolder;
    std::function<bool()> m_isUserOpen;
    Users m_users;
    QComboBox* m_list = nullptr;
};

} // namespace keo

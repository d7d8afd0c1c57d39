#include "Users.h"

#include "core/base/Dialogs.h"
#include "core/base/KeoError.h"
#include "core/base/TextFile.h"
#include "core/base/Windows1252.h"
#include "core/shell/AppState.h"
#include "core/users/UsersFolderFiles.h"

#include <QCollator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <cerrno>

namespace keo {
namespace {

} // namespace

Users::Users(AppState& app) : m_app(app) {}

QString Users::registryPath() const
{
    return m_app.settings.UsersFolder + QStringLiteral("/Users.txt");
}

void Users::sortAsTheLists(QStringList& names)
{
    QCollator collator{QLocale(QLocale::French, QLocale::France)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(names.begin(), names.end(), [&](const QString& a, const QString& b) {
        return collator.compare(a, b) < 0;
    });
}

QStringList Users::names() const
{
    return textfile::splitLines(NamesList);
}

QStringList Users::ReadUsers()
{
    Procedure proc(m_app.errors(), "Users", "ReadUsers");
    NamesList.clear();
    const QString path = registryPath();
    QFile file(path);
    errno = 0;
    if (file.open(QIODevice::ReadOnly)) {
        // A registry edited by hand may hold blank lines or spaces around a name: they name
        // nobody, and the next rewrite leaves them out.
        for (const QString& line : textfile::splitLines(decodeWindows1252(file.readAll()))) {
            const QString name = line.trimmed();
            if (!name.isEmpty())
                NamesList += name + kCrLf;
        }
        m_readFailureReported = false;
        return names();
    }

    const int number = usersFolderOpeningError(path, errno);
    if (number == ErrorNumber::FileNotFound || m_readFailureReported)
        return names();
    m_readFailureReported = true;
    reportUsersFolderReadFailure(
        m_app.dialogs(), number,
        {QStringLiteral("Lecture du fichier des utilisateurs"),
         QStringLiteral("Erreur lors de la lecture du fichier des utilisateurs :"),
         QStringLiteral("Users (ReadUsers) - Erreur : %1") + kCrLf +
             QStringLiteral("Problème rencontré lors de la lecture du fichier des utilisateurs "
                            "Users.txt.")});
    return names();
}

void Users::WriteUsersNames()
{
    Procedure proc(m_app.errors(), "Users", "WriteUsersNames");
    proc.step(2, [&] { textfile::writeWhole(registryPath(), NamesList); });
}

void Users::AddUserName(const QString& name)
{
    Procedure proc(m_app.errors(), "Users", "AddUserName", {name});
    NamesList += name + kCrLf;
    WriteUsersNames();
}

void Users::DeleteUser(const QString& name)
{
    Procedure proc(m_app.errors(), "Users", "DeleteUser", {name});
    ReadUsers();
    QString kept;
    for (const QString& line : names()) {
        if (line != name)
            kept += line + kCrLf;
    }
    NamesList = kept;
    WriteUsersNames();
}

} // namespace keo

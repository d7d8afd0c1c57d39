/*
 * Keeps the registry Users.txt. ReadUsers loads it into NamesList for the lists. AddUserName and
 * DeleteUser go through change, which re-reads the file under its lock, edits the names and writes
 * the file whole. Only after that write do they copy the written names into NamesList. Every read
 * trims lines and drops blank ones. Bytes holding a NUL or starting with a UTF-16 byte order mark
 * are refused, so such a file is never rewritten. Read failures are classified by
 * usersFolderOpeningError and shown only once until a read succeeds.
 */
#include "Users.h"

#include "core/base/AtomicFile.h"
#include "core/base/Dialogs.h"
#include "core/base/ErrorHandler.h"
#include "core/base/KeoError.h"
#include "core/base/SharedFileLock.h"
#include "core/base/TextFile.h"
#include "core/base/Windows1252.h"
#include "core/users/UsersFolder.h"
#include "core/users/UsersFolderFiles.h"

#include <QCollator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <cerrno>

namespace keo {
namespace {

// A registry KEO wrote is Windows-1252 text: a NUL byte means UTF-16 or a binary file.
bool isKeoText(const QByteArray& bytes)
{
    // FF FE and FE FF are the UTF-16 byte order marks; their text may hold no NUL and still must
    // not pass.
    return !bytes.contains('\0') && !bytes.startsWith("\xff\xfe") && !bytes.startsWith("\xfe\xff");
}

// A registry edited by hand may hold blank lines or spaces around a name: they name nobody,
// and the next rewrite leaves them out.
QStringList registeredNames(const QByteArray& bytes)
{
    QStringList names;
    for (const QString& line : textfile::splitLines(decodeWindows1252(bytes))) {
        const QString name = line.trimmed();
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

} // namespace

Users::Users(UsersFolder& users) : m_users(users) {}

QString Users::registryPath() const
{
    return m_users.path() + QStringLiteral("/Users.txt");
}

void Users::sortAsTheLists(QStringList& names)
{
    // The comparison is case-insensitive and follows French collation. stable_sort keeps names the
    // collator calls equal in their registry order.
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
    Procedure proc(m_users.errors(), "Users", "ReadUsers");
    // Cleared first, so any failure below leaves the list empty.
    NamesList.clear();
    const QString path = registryPath();
    QFile file(path);
    // Reset so that the errno read after a failure comes from this opening alone.
    errno = 0;
    int number = 0;
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            number = KeoError::fromFile(file, errno).number();
        } else if (!isKeoText(bytes)) {
            number = ErrorNumber::BadFileFormat;
        } else {
            for (const QString& name : registeredNames(bytes))
                NamesList += name + kCrLf;
            // A successful read clears both flags, so the next failure is reported again.
            m_readFailureReported = false;
            m_readFailed = false;
            return names();
        }
    } else {
        number = usersFolderOpeningError(path, errno);
    }

    // A missing file leaves readFailed false and returns an empty list: nobody is registered.
    m_readFailed = number != ErrorNumber::FileNotFound;
    if (number == ErrorNumber::FileNotFound || m_readFailureReported)
        return names();
    // Set before the message, so later failing reads stay silent until one succeeds.
    m_readFailureReported = true;
    reportUsersFolderReadFailure(
        m_users.dialogs(), number,
        {QStringLiteral("Lecture du fichier des utilisateurs"),
         QStringLiteral("Erreur lors de la lecture du fichier des utilisateurs :"),
         QStringLiteral("Users (ReadUsers) - Erreur : %1") + kCrLf +
             QStringLiteral("Problème rencontré lors de la lecture du fichier des utilisateurs "
                            "Users.txt.")});
    return names();
}

void Users::WriteUsersNames()
{
    Procedure proc(m_users.errors(), "Users", "WriteUsersNames");
    // Writes NamesList as it stands, without re-reading the file or taking its lock.
    proc.step(2, [&] { textfile::writeWhole(registryPath(), NamesList); });
}

QStringList Users::readForRewrite(const QString& path)
{
    QFile file(path);
    errno = 0;
    bool opened = file.open(QIODevice::ReadOnly);
    // Only when the file is absent but its folder exists. A missing folder skips the wait and
    // throws below.
    if (!opened && !QFileInfo::exists(path) && QFileInfo(QFileInfo(path).path()).isDir()) {
        // Gone for an instant while another machine replaces it, or never made yet.
        if (!atomicfile::existsOrReappears(path))
            return {};
        errno = 0;
        opened = file.open(QIODevice::ReadOnly);
    }
    if (!opened)
        throw KeoError::fromFile(file, errno);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw KeoError::fromFile(file, errno);
    if (!isKeoText(bytes))
        throw KeoError(ErrorNumber::BadFileFormat,
                       errorDescription(ErrorNumber::BadFileFormat) + QStringLiteral(" : ") + path +
                           kCrLf +
                           QStringLiteral("Ce fichier n'est pas un texte écrit par KEO (UTF-16 "
                                          "ou binaire) : il n'est pas modifié."));
    return registeredNames(bytes);
}

void Users::change(const QString& path, const std::function<void(QStringList&)>& edit)
{
    // The lock is held across the read, the edit and the write. A throw from the read leaves the
    // file untouched and propagates to the caller.
    SharedFileLock lock(path);
    QStringList names = readForRewrite(path);
    edit(names);
    textfile::writeWhole(path, textfile::joinLines(names));
}

void Users::AddUserName(const QString& name)
{
    Procedure proc(m_users.errors(), "Users", "AddUserName", {name});
    proc.step(2, [&] {
        QStringList written;
        change(registryPath(), [&](QStringList& names) {
            // A name already registered is not added twice. The comparison is exact and
            // case-sensitive.
            if (!names.contains(name))
                names << name;
            written = names;
        });
        // Reached only after change returned, so a throw leaves NamesList as it was.
        NamesList = textfile::joinLines(written);
    });
}

void Users::DeleteUser(const QString& name)
{
    Procedure proc(m_users.errors(), "Users", "DeleteUser", {name});
    proc.step(2, [&] {
        QStringList written;
        change(registryPath(), [&](QStringList& names) {
            // Removes every copy of the name, matched exactly. An unknown name still causes the
            // file to be rewritten, unchanged apart from dropped blank lines.
            names.removeAll(name);
            written = names;
        });
        NamesList = textfile::joinLines(written);
    });
}

} // namespace keo

/*
 * Builds and checks user names and registers new users. ReturnValideNameUser asks until it has a
 * candidate of 1 to 14 characters, then turns spaces into underscores and lowercases it.
 * isWritableName decides which characters the files can hold, and NameFollowsRules checks a name
 * taken as it stands. NewUser holds the registry's lock while it rejects duplicates, creates the
 * folder and writes the registry line last, and it removes the folder when the registration is not
 * complete.
 */
#include "UserNames.h"

#include "core/base/Dialogs.h"
#include "core/base/ErrorHandler.h"
#include "core/base/KeoError.h"
#include "core/base/SharedFileLock.h"
#include "core/base/TextFile.h"
#include "core/base/Windows1252.h"
#include "core/users/AdminOperations.h"
#include "core/users/User.h"
#include "core/users/Users.h"
#include "core/users/UsersFolder.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace keo {
namespace {

constexpr int kMaxLength = 14;
// These are the characters Windows refuses in file names, and every name becomes a folder name
// under the users folder.
const QString kForbidden = QStringLiteral("\\/:*?<>|\"");

// Leading and trailing spaces removed, every run of spaces reduced to one.
QString simplifySpaces(const QString& text)
{
    // Only the space character is affected, not tabs. For example, "  Jean   Paul " becomes "Jean
    // Paul".
    static const QRegularExpression runs(QStringLiteral(" {2,}"));
    QString s = text;
    while (s.startsWith(u' '))
        s.remove(0, 1);
    while (s.endsWith(u' '))
        s.chop(1);
    return s.replace(runs, QStringLiteral(" "));
}

// The rule that the title of the question only names, said in full in the box.
const QString kNameRule =
    QStringLiteral("Le nom est enregistré sans espace et en minuscules :") + kCrLf +
    QStringLiteral("chaque espace devient « _ », chaque majuscule une minuscule") + kCrLf +
    QStringLiteral("(« Équipe A » devient « équipe_a »).") + kCrLf +
    QStringLiteral("Caractères interdits : \\ / : * ? < > | \"");

void refuseCharacters(UsersFolder& users)
{
    users.dialogs().warning(
        QStringLiteral("Les caractères suivants sont interdits dans le nom d'un utilisateur : ") +
        kCrLf + kCrLf + kForbidden + kCrLf + kCrLf +
        QStringLiteral("Cet utilisateur n'est donc pas inscrit."));
}

} // namespace

bool isWritableName(const QString& name)
{
    // These two names would point at the users folder itself or at its parent.
    if (name == QStringLiteral(".") || name == QStringLiteral(".."))
        return false;
    for (const QChar c : name) {
        if (kForbidden.contains(c))
            return false;
        // A line end would split the registry line; other controls cannot be typed back.
        switch (c.category()) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Other_Surrogate:
        case QChar::Other_NotAssigned:
        case QChar::Other_PrivateUse:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            return false;
        default:
            break;
        }
    }
    // A character stored as "?" would give two users one name.
    return fitsWindows1252(name);
}

bool NameFollowsRules(UsersFolder& users, const QString& name, const QString& title)
{
    // Characters are checked first, so an over-long name holding a forbidden character gets the
    // characters message.
    if (!isWritableName(name)) {
        refuseCharacters(users);
        return false;
    }
    // A 15-character name is refused, and so is any space, since a registered name holds
    // underscores in their place.
    if (name.isEmpty() || name.size() > kMaxLength || name.contains(u' ')) {
        users.dialogs().warning(
            QStringLiteral("Le nom « ") + name +
                QStringLiteral(" » ne peut pas être celui d'un utilisateur :") + kCrLf +
                QStringLiteral("de 1 à %1 caractères, sans espace.").arg(kMaxLength),
            title);
        return false;
    }
    return true;
}

const QString kNameKeptTitle = QStringLiteral("Inscription");

QString nameKeptNotice(const QString& typed, const QString& kept)
{
    // Spaces around the typed text are ignored: " paul " kept as "paul" gives an empty notice,
    // while "Équipe A" kept as "équipe_a" names the kept form.
    const QString asTyped = typed.trimmed();
    if (kept.isEmpty() || asTyped == kept)
        return QString();
    return QStringLiteral("Le nom « ") + asTyped +
           QStringLiteral(" » a été enregistré sous la forme « ") + kept + QStringLiteral(" ».");
}

QString ReturnValideNameUser(UsersFolder& users, const QString& candidateIn,
                             const std::optional<QString>& firstAnswer, QString* typed)
{
    Procedure proc(users.errors(), "Config", "ReturnValideNameUser", {candidateIn});
    QString candidate = candidateIn;
    if (typed)
        *typed = candidateIn;
    std::optional<QString> given = firstAnswer;
    // A candidate of 1 to 14 characters skips the questions. The length is checked again after
    // simplifying, so "Jean  Dupont Martin" becomes "Jean Dupont Martin" (18 characters) and is
    // asked for again.
    while (candidate.isEmpty() || candidate.size() > kMaxLength) {
        QString answer;
        if (given) {
            answer = *given;
            // firstAnswer is used only once; resetting it makes any later round show the input
            // box.
            given.reset();
        } else {
            users.dialogs().beep();
            answer = users.dialogs().input(
                {QStringLiteral("Inscription sans espace et en minuscules"),
                 QStringLiteral("Entrez un nom :") + kCrLf +
                     QStringLiteral("(Maximum %1 caractères)").arg(kMaxLength),
                 QString(), false, kNameRule});
        }
        // Cancelling, or confirming an empty box, ends with no name.
        if (answer.isEmpty())
            return QString();
        if (typed)
            *typed = answer;
        candidate = simplifySpaces(answer);
        // An answer of only underscores and spaces, such as "_ _", is emptied, so the loop asks
        // again.
        if (QString(candidate).replace(u'_', u' ').trimmed().isEmpty())
            candidate.clear();
    }

    candidate.replace(u' ', u'_');
    // A candidate passed in as a single space skips the loop and ends here as "_", which is
    // refused.
    if (candidate == QStringLiteral("_"))
        return QString();

    if (!isWritableName(candidate)) {
        refuseCharacters(users);
        return QString();
    }
    // "Équipe A" ends as "équipe_a": spaces were replaced above, and the case is lowered last.
    return candidate.toLower();
}

QString NewUser(UsersFolder& users, Users& registry, const QStringList& listed,
                const std::optional<QString>& typedName, QString* typed)
{
    Procedure proc(users.errors(), "UsersListCtl", "NewUser");
    const QString name = ReturnValideNameUser(users, QString(), typedName, typed);
    if (name.isEmpty())
        return QString();

    // From the checks to the registry line, under the registry's lock: two machines that
    // register the same name at once do not both get it.
    std::optional<SharedFileLock> lock;
    QStringList registered;
    // If the lock or the registry read fails, nothing is created and no name is returned.
    if (!proc.step(3, [&] {
            lock.emplace(registry.registryPath());
            registered = Users::readForRewrite(registry.registryPath());
        }))
        return QString();

    for (const QString& row : listed + registered) {
        // The name is already lowercase, so a listed "Paul" blocks "paul".
        if (row.toLower() == name) {
            users.dialogs().okBox(QStringLiteral("Cet utilisateur existe déjà !! \t\n") +
                                  QStringLiteral("Inscrivez-le sous un autre nom"));
            return QString();
        }
    }
    // Any entry with that name blocks registration, a plain file as well as a folder.
    if (QFileInfo::exists(users.path() + u'/' + name)) {
        users.dialogs().okBox(QStringLiteral("Cet utilisateur ne peut-être inscrit car\t\n"
                                             "il existe déjà un dossier de même nom !! \t\n\n"
                                             "Supprimez ce dossier ou renommez le ou\t\n"
                                             "inscrivez l'utilisateur sous un autre nom."));
        return QString();
    }

    User user(users);
    user.Name = name;
    user.Create(name);
    // The registry line comes last, once the folder and its files exist; a registration that
    // fails leaves no folder behind, so that the name can be registered again.
    const bool complete =
        QFileInfo(user.SavePath() + u'/' + name + QStringLiteral(".csv")).isFile() &&
        QFileInfo(user.SavePathHtml()).isDir();
    if (complete)
        registry.AddUserName(name);
    // The registry is checked again after the write. If the line did not get in, the new folder is
    // deleted while the lock is still held, before returning empty.
    if (!complete || !registry.names().contains(name)) {
        proc.step(5, [&] { adminops::deleteFolder(user.SavePath()); });
        return QString();
    }
    return name;
}

} // namespace keo

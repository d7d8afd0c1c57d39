#include "UserNames.h"

#include "core/base/Dialogs.h"
#include "core/base/TextFile.h"
#include "core/shell/AppState.h"
#include "core/users/User.h"
#include "core/users/Users.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace keo {
namespace {

constexpr int kMaxLength = 14;
const QString kForbidden = QStringLiteral("\\/:*?<>|\"");

// Leading and trailing spaces removed, every run of spaces reduced to one.
QString simplifySpaces(const QString& text)
{
    static const QRegularExpression runs(QStringLiteral(" {2,}"));
    QString s = text;
    while (s.startsWith(u' '))
        s.remove(0, 1);
    while (s.endsWith(u' '))
        s.chop(1);
    return s.replace(runs, QStringLiteral(" "));
}

} // namespace

QString ReturnValideNameUser(AppState& app, const QString& candidateIn,
                             const std::optional<QString>& firstAnswer)
{
    Procedure proc(app.errors(), "Config", "ReturnValideNameUser", {candidateIn});
    QString candidate = candidateIn;
    std::optional<QString> given = firstAnswer;
    while (candidate.isEmpty() || candidate.size() > kMaxLength) {
        QString answer;
        if (given) {
            answer = *given;
            given.reset();
        } else {
            app.dialogs().beep();
            answer =
                app.dialogs().input({QStringLiteral("Inscription sans espace et en minuscules"),
                                     QStringLiteral("Entrez un nom :") + kCrLf +
                                         QStringLiteral("(Maximum %1 caractères)").arg(kMaxLength),
                                     QString()});
        }
        if (answer.isEmpty())
            return QString();
        candidate = simplifySpaces(answer);
        if (QString(candidate).replace(u'_', u' ').trimmed().isEmpty())
            candidate.clear();
    }

    candidate.replace(u' ', u'_');
    if (candidate == QStringLiteral("_"))
        return QString();

    // "." and ".." pass the character rules but name the users folder or its parent.
    bool forbidden = candidate == QStringLiteral(".") || candidate == QStringLiteral("..");
    for (const QChar c : kForbidden)
        forbidden = forbidden || candidate.contains(c);
    if (forbidden) {
        app.dialogs().warning(
            QStringLiteral(
                "Les caractères suivants sont interdits dans le nom d'un utilisateur : ") +
            kCrLf + kCrLf + kForbidden + kCrLf + kCrLf +
            QStringLiteral("Cet utilisateur n'est donc pas inscrit."));
        return QString();
    }
    return candidate.toLower();
}

QString NewUser(AppState& app, Users& registry, const QStringList& listed,
                const std::optional<QString>& typedName)
{
    Procedure proc(app.errors(), "UsersListCtl", "NewUser");
    const QString name = ReturnValideNameUser(app, QString(), typedName);
    if (name.isEmpty())
        return QString();

    for (const QString& row : listed) {
        if (row.toLower() == name) {
            app.dialogs().okBox(QStringLiteral("Cet utilisateur existe déjà !! \t\n") +
                                QStringLiteral("Inscrivez-le sous un autre nom"));
            return QString();
        }
    }
    if (QFileInfo::exists(app.settings.UsersFolder + u'/' + name)) {
        app.dialogs().okBox(QStringLiteral("Cet utilisateur ne peut-être inscrit car\t\n"
                                           "il existe déjà un dossier de même nom !! \t\n\n"
                                           "Supprimez ce dossier ou renommez le ou\t\n"
                                           "inscrivez l'utilisateur sous un autre nom."));
        return QString();
    }

    User user(app);
    user.Name = name;
    user.Create(name);
    // The registry line comes last, once the folder and its files exist.
    if (!QFileInfo(user.SavePath() + u'/' + name + QStringLiteral(".csv")).isFile() ||
        !QFileInfo(user.SavePathHtml()).isDir())
        return QString();
    registry.AddUserName(name);
    return name;
}

} // namespace keo

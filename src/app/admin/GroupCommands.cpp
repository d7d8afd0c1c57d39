#include "AdminSession.h"
#include "Commands.h"
#include "core/base/TextFile.h"
#include "core/users/GroupActions.h"
#include "core/users/Groupes.h"
#include "core/users/UserNames.h"
#include "core/users/Users.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>

namespace keo::admin {

int runGroupCreate(AdminSession& session)
{
    if (!session.readConfiguration())
        return session.finish(false);
    AppState& app = session.app();
    Users registry(app);
    const QStringList registered = registry.ReadUsers();
    const QStringList& words = session.line().arguments;

    const QString name = ReturnValideNameUser(app, QString(), words.at(0));
    if (name.isEmpty())
        return session.finish(false);

    // The members as the panel's list selects them: registered names, each once, in the
    // list's order.
    QStringList members;
    for (const QString& word : words.mid(1)) {
        const auto found =
            std::find_if(registered.begin(), registered.end(), [&](const QString& r) {
                return r.compare(word, Qt::CaseInsensitive) == 0;
            });
        if (found == registered.end()) {
            app.dialogs().warning(word + QStringLiteral(" n'est pas inscrit dans la liste des "
                                                        "utilisateurs."));
            return session.finish(false);
        }
        if (!members.contains(*found))
            members << *found;
    }
    QCollator collator{QLocale(QLocale::French, QLocale::France)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(members.begin(), members.end(), [&](const QString& a, const QString& b) {
        return collator.compare(a, b) < 0;
    });

    Groupes groups;
    groups.ReadGroups(app);
    const InscriptionGroupe result = InscrireGroupe(
        app, groups, name, textfile::joinLines(registered), textfile::joinLines(members),
        session.line().option("--comment").value_or(QString()));
    if (result != InscriptionGroupe::Inscrit)
        return session.finish(false);
    session.out() << name << '\n';
    return session.finish(true);
}

int runGroupDelete(AdminSession& session)
{
    if (!session.readConfiguration())
        return session.finish(false);
    AppState& app = session.app();
    const QString name = session.line().arguments.at(0);
    Groupes groups;
    groups.ReadGroups(app);
    const int position = groups.positionOf(name);
    if (position == 0) {
        app.dialogs().warning(QStringLiteral("Aucun groupe nommé « ") + name +
                              QStringLiteral(" » dans Groupes.txt."));
        return session.finish(false);
    }
    return session.finish(SupprimerGroupe(app, groups, position));
}

} // namespace keo::admin

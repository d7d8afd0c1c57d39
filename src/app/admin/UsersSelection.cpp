#include "UsersSelection.h"

#include "core/base/Dialogs.h"
#include "core/shell/AppState.h"
#include "core/users/Users.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>

namespace keo::admin {

std::optional<QStringList> selectionInscrite(AppState& app, const QStringList& words)
{
    Users registry(app);
    const QStringList registered = registry.ReadUsers();
    QStringList names;
    for (const QString& word : words) {
        const auto found =
            std::find_if(registered.begin(), registered.end(), [&](const QString& r) {
                return r.compare(word, Qt::CaseInsensitive) == 0;
            });
        if (found == registered.end()) {
            app.dialogs().warning(word + QStringLiteral(" n'est pas inscrit dans la liste des "
                                                        "utilisateurs."));
            return std::nullopt;
        }
        if (!names.contains(*found))
            names << *found;
    }
    QCollator collator{QLocale(QLocale::French, QLocale::France)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(names.begin(), names.end(), [&](const QString& a, const QString& b) {
        return collator.compare(a, b) < 0;
    });
    return names;
}

} // namespace keo::admin

#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace keo {

class UsersFolder;
class Users;

// A valid user (or group) name from a candidate: asks for one while the candidate is empty or
// too long; empty when refused or cancelled. `firstAnswer`, when given, is taken as typed at
// the first question instead of asking it (keo-admin passes the name it was given). `typed`,
// when given, receives the text the name was made from.
QString ReturnValideNameUser(UsersFolder& users, const QString& candidate,
                             const std::optional<QString>& firstAnswer = std::nullopt,
                             QString* typed = nullptr);

// What the person is told when the kept name differs from the one he typed (spaces around it
// aside): which name was kept. Empty when the name was kept as typed.
QString nameKeptNotice(const QString& typed, const QString& kept);
// The title of that notice.
extern const QString kNameKeptTitle;

// Whether the files can hold the name: none of the forbidden characters, no control
// character or line end, every character one that Windows-1252 writes; neither "." nor "..".
bool isWritableName(const QString& name);

// Whether a name taken as it stands (a file name, a word of the command line) could have been
// given by registration: writable, 1 to 14 characters, no space. Refused with a message.
bool NameFollowsRules(UsersFolder& users, const QString& name, const QString& title = QString());

// Registers a new user: a valid name, not listed, without a folder; the folder and its files
// are created before the registry line is written. Returns the name, or empty when refused.
// `listed` are the names the list shows (the registry's names when there is no list).
// `typed`, when given, receives the text the name was made from.
QString NewUser(UsersFolder& users, Users& registry, const QStringList& listed,
                const std::optional<QString>& typedName = std::nullopt, QString* typed = nullptr);

} // namespace keo

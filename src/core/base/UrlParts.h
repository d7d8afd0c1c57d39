#pragma once

#include <QString>
#include <optional>

namespace keo {

// An address split into its parts; the query string stays inside Fichier or Extension,
// wherever the last dot falls.
struct PartiesURL
{
    QString Protocole;  // before the double separator, colon included
    QString Separateur; // "//", "///", ...
    QString Serveur;    // the host, or a drive such as "C:"
    QString Chemin;     // from the first separator after the host to the last one, included
    QString Fichier;    // the last segment up to its last dot
    QString Extension;  // from the last dot up to "#"
    QString Signet;     // from "#" on

    // Everything after the host.
    QString Reste() const { return Chemin + Fichier + Extension + Signet; }
};

bool operator==(const PartiesURL& a, const PartiesURL& b);

PartiesURL parseURL(const QString& address);

// Parameter lookup in the rest of an address; positions are 1-based, 0 meaning "not there".
// The first occurrence of `sought` (without regard to case) counts only at the very start or
// right after "?" or "&"; later occurrences are never examined.
int DansChaine(const QString& text, const QString& sought);
// From `start` up to the next "&", or to the end.
QString ChaineExtraiteDans(const QString& text, int start);
// The value of the parameter that begins with `parameter` (equals sign included); nothing
// when it is not there. A parameter without a name has no value.
std::optional<QString> ParameterValue(const QString& rest, const QString& parameter);

} // namespace keo

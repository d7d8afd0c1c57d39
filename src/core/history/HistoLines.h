#pragma once

#include <QString>

#include <variant>

namespace keo {

// The three kinds of history line. Plain values: a history holds tens of thousands of them.

// A session opening.
struct RequeteSession
{
    QString Ident;
    QString Session; // "OSess" for every line KEO writes
    QString Jour;
    QString Heure;

    // The marker text of a trace code: 1 "OSess", 2 "FSess", otherwise empty.
    static QString reqString(int code);
};

// A request to a known search engine.
struct RequeteMoteur
{
    QString Ident;
    QString Jour;
    QString Heure;
    QString NomMoteur;
    QString TypeRech;
    QString EqRech;
    QString Theme;
    QString Paquet;
    QString Autre;
    QString URL;
    QString FichierHTMLLocal;
};

// A page of an ordinary site.
struct RequeteSite
{
    QString Ident;
    QString Jour;
    QString Heure;
    QString Site;
    QString Reste;
    QString URL;
    QString Cadre;
    QString FichierHTMLLocal;
};

using HistoLine = std::variant<RequeteSession, RequeteMoteur, RequeteSite>;

} // namespace keo

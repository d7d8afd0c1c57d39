#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace keo {

// The records of the search-engine definition files (folder Moteurs beside the program).
// Texts are kept as read, without trimming.

// "[URL VALIDE]", "[URL ELIMINE]", "[APPEL SIMPLE]", "[APPEL THEMATIQUE]", "[APPEL AVANCE]".
struct CarMotUrlIndic
{
    QString Nom;
    QString URL;
    QString Indic;
};

// "[APPEL INDIRECT]", "[RECHERCHE SIMPLE]", "[RECHERCHE AVANCE]".
struct CarMotRech
{
    QString Nom;
    QString URL;
    QString Indic;
    QString Sans;
    QString Equ;
    QString IdPaquet;
};

// "[RECHERCHE THEMATIQUE]".
struct CarMotRechTheme
{
    QString Nom;
    QString URL;
    QString Indic;
    QString Equ;
    QString Theme;
    QString IdPaquet;
};

// "[AVANCE COMPLEXE]".
struct CarMotRechComplexe
{
    QString Nom;
    QString URL;
    QString Indic;
    QString Booleen;
    QString Param;
    QString Valeur;
    QString Equ;
    QString IdPaquet;
};

// The engine that searches the words a pupil types in a browser window's address field
// (not an engine definition: it is none of the ten lists). A definition file names it with
// the line
//   "[RECHERCHE PAR DEFAUT]" TAB name TAB the address the words follow
// for example "[RECHERCHE PAR DEFAUT]\tQwant\thttps://www.qwant.com/?q=". The first such line
// read wins; an address that is not http or https is not taken. Readers that do not know the
// tag ignore the line, as they ignore "[NOM MOTEUR]".
struct DefaultEngine
{
    QString Nom;
    QString Adresse;
};

// One definition line: its tag and eight fields, missing ones empty.
using EngineLine = std::array<QString, 9>;

// The ten definition lists, each in file order then line order.
struct EngineDefinitions
{
    QList<CarMotUrlIndic> UrlValide;
    QList<CarMotUrlIndic> UrlElimine;
    QList<CarMotUrlIndic> AppelSimple;
    QList<CarMotUrlIndic> AppelThematique;
    QList<CarMotUrlIndic> AppelAvance;
    QList<CarMotRech> AppelIndirect;
    QList<CarMotRech> RechercheSimple;
    QList<CarMotRechTheme> RechercheThematique;
    QList<CarMotRech> RechercheAvance;
    QList<CarMotRechComplexe> AvanceComplexe;
    // Outside the ten lists.
    QList<DefaultEngine> RechercheParDefaut;

    void clear();
    // All definitions of the ten lists.
    qsizetype count() const;

    // Splits a line at its TABs; fields beyond the ninth are dropped.
    static EngineLine DispatchElement(const QString& line);
    // Appends the line to the list of its tag; false when the tag is none of the ten (the
    // default engine's line is kept apart, and false too).
    bool CreerCollection(const EngineLine& ligne);
    // Every line of a definition file's text.
    void addText(const QString& text);

    // Every file of `folder` whose name begins with "Moteur_" (without regard to case), in
    // name order.
    static QStringList EngineFiles(const QString& folder);
};

} // namespace keo

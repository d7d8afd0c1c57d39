#pragma once

#include "EngineDefinitions.h"
#include "HistoLines.h"
#include "QueryText.h"
#include "core/base/UrlParts.h"

#include <QString>

namespace keo {

class Clock;
class ErrorHandler;

// What KEO knows of search engines, and the analysis of the addresses a pupil visits
// against it. One instance for the whole run: the definitions are read once at start-up,
// and the remembered last query carries over from one request to the next, across
// sessions and users.
class AnalyseURL
{
public:
    // Reads every "Moteur_" file of the Moteurs folder delivered beside the program, in name
    // order, into fresh lists. A missing folder goes to the uniform handler and leaves the
    // lists empty.
    void ReadMoteurs(ErrorHandler& errors, const QString& enginesFolder);
    // Appends the definitions of one file; a file that cannot be read adds nothing, silently.
    void ReadUnMoteur(ErrorHandler& errors, const QString& path);

    const EngineDefinitions& definitions() const { return m_defs; }
    EngineDefinitions& definitions() { return m_defs; }

    // True when an "[URL ELIMINE]" entry leaves the address out; `nom` becomes its Nom.
    bool A_Eliminer(QString& nom, const QString& host, const QString& rest) const;
    // True when the address is a request to an engine; `nom` becomes the engine's Nom. Only
    // the first "[URL VALIDE]" entry of the host decides.
    bool Valide(QString& nom, const QString& host, const QString& rest) const;
    // The request that the address describes: NomMoteur, TypeRech and, by kind, Theme,
    // EqRech, Paquet or Autre. `nom` is the name Valide gave.
    RequeteMoteur AnalyseRequeteMoteur(const QString& nom, const QString& host,
                                       const QString& rest);

    // The eight recognisers, tried in this order by AnalyseRequeteMoteur. Out-values are
    // set only as each describes.
    bool ApSimple(QString& nom, const QString& host, const QString& rest) const;
    bool ApIndirect(QString& nom, QString& theme, const QString& host, const QString& rest) const;
    bool ApAvance(QString& nom, const QString& host, const QString& rest) const;
    bool ApThemat(QString& nom, QString& theme, const QString& host, const QString& rest) const;
    bool RecThemat(QString& nom, QString& theme, QString& equation, QString& paquet,
                   const QString& host, const QString& rest) const;
    // Remembers the query and the engine of the search it recognises.
    bool RecSimple(QString& nom, QString& equation, QString& paquet, const QString& host,
                   const QString& rest);
    bool RecAvance(QString& nom, QString& equation, QString& paquet, const QString& host,
                   const QString& rest) const;
    bool RecComplexe(QString& nom, QString& equation, QString& paquet, const QString& host,
                     const QString& rest) const;

    // YYMMDD_hhmmss of now, remembered as the last time stamp.
    QString StringDateTimeNow(const Clock& clock);
    // The local-copy file name of a navigation: a new time stamp for the whole window, the
    // stamp of the last whole-window navigation and a frame number for a frame. A redirection
    // in the whole window keeps the name of the navigation it continues: one page comes of
    // them, one copy.
    QString CreeNomFichierLocal(const QString& content, const Clock& clock, bool redirect = false);

    // The analysis state.
    const QString& lastDateTime() const { return m_derniereDateHeure; }
    const QString& baseFileName() const { return m_nomFichierBase; }
    int frameCount() const { return m_compteurCadres; }
    const QString& lastEquation() const { return m_derniereEquation; }
    const QString& lastEngine() const { return m_dernierMoteur; }

    // The value "[RECHERCHE SIMPLE]" uses for the query of the previous simple search.
    static QString markLast() { return QStringLiteral("//LAST//"); }

private:
    EngineDefinitions m_defs;

    QString m_derniereDateHeure;
    QString m_nomFichierBase;
    int m_compteurCadres = 0;
    QString m_derniereEquation;
    QString m_dernierMoteur;
    // Whole-window names given within the same second share the stamp: the second one
    // gets "-2", the third "-3", so that no page replays another page's copy.
    QString m_tampon;
    int m_memeSeconde = 0;
};

// The views of a navigation event's content (origin ";" frame ";" address): the address
// (the whole content when it has fewer than two ";") and the frame field.
QString URLDNav(const QString& content);
QString CadreDNav(const QString& content);

// True when the address lies in the user's folder of saved pages: a replay of a local copy.
bool AppelFichierTelech(const QString& address, const QString& savePathHtml);

} // namespace keo

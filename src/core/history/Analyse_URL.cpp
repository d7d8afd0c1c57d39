/*
 * Recognises search-engine requests among visited addresses and names the local copies of visited
 * pages. ReadMoteurs fills m_defs; A_Eliminer and Valide then screen an address by host and rest.
 * AnalyseRequeteMoteur passes a validated address through eight recognisers, each scanning its own
 * list of m_defs in file order. RecSimple is the one recogniser that writes state: the last query
 * and engine, read back by the next simple search. CreeNomFichierLocal and StringDateTimeNow share
 * the stamp, the same-second counter, the base name and the frame counter, so names depend on the
 * order of navigation events.
 */
#include "Analyse_URL.h"

#include "core/base/Clock.h"
#include "core/base/ErrorHandler.h"
#include "core/base/KeoError.h"
#include "core/base/TextFile.h"

#include <QDateTime>
#include <QFileInfo>
#include <QUrl>

namespace keo {
namespace {

const QString kTopWindow = QStringLiteral("vers cadre : - ");

// The result-page number: an empty or "0" value, or none, is page 1.
QString resultPageNumber(const QString& rest, const QString& idPaquet)
{
    const QString value = ParameterValue(rest, idPaquet).value_or(QString());
    return value.isEmpty() || value == QLatin1String("0") ? QStringLiteral("1") : value;
}

// The 1-based position of the first occurrence, 0 when there is none.
qsizetype position(const QString& text, const QString& sought)
{
    // indexOf gives -1 when the text is absent, so the result is then 0. For rest "/x?t=math" and
    // sought "=", indexOf is 4 and the result 5.
    return text.indexOf(sought) + 1;
}

} // namespace

void AnalyseURL::ReadMoteurs(ErrorHandler& errors, const QString& enginesFolder)
{
    Procedure proc(errors, "Analyse_URL", "ReadMoteurs");
    // Cleared first, so a second call replaces the definitions instead of adding to them.
    m_defs.clear();
    const QString& folder = enginesFolder;
    QStringList files;
    proc.step(10, [&] {
        if (!QFileInfo(folder).isDir())
            throw KeoError(ErrorNumber::PathNotFound, errorDescription(ErrorNumber::PathNotFound) +
                                                          QStringLiteral(" : ") + folder);
        files = EngineDefinitions::EngineFiles(folder);
    });
    // The order of the files sets the order of every list, and so which entry of a host wins in
    // the first-match scans below.
    for (const QString& file : files)
        ReadUnMoteur(errors, file);
}

void AnalyseURL::ReadUnMoteur(ErrorHandler& errors, const QString& path)
{
    Procedure proc(errors, "Analyse_URL", "ReadUnMoteur", {path});
    if (const std::optional<QString> text = textfile::tryRead(path))
        m_defs.addText(*text);
}

bool AnalyseURL::A_Eliminer(QString& nom, const QString& host, const QString& rest) const
{
    // The first entry of the host whose indicator begins the rest gives the name. An empty
    // indicator leaves out every address of the host.
    for (const CarMotUrlIndic& entry : m_defs.UrlElimine) {
        if (entry.URL != host)
            continue;
        if (entry.Indic.isEmpty() || rest.startsWith(entry.Indic, Qt::CaseInsensitive)) {
            nom = entry.Nom;
            return true;
        }
    }
    return false;
}

bool AnalyseURL::Valide(QString& nom, const QString& host, const QString& rest) const
{
    for (const CarMotUrlIndic& entry : m_defs.UrlValide) {
        if (entry.URL != host)
            continue;
        // Rests that begin with the indicator are ordinary pages of the host.
        if (entry.Indic.trimmed().isEmpty() || !rest.startsWith(entry.Indic, Qt::CaseInsensitive)) {
            // An indicator of spaces only counts as empty here, whereas A_Eliminer tests emptiness
            // without trimming.
            nom = entry.Nom;
            return true;
        }
        return false;
    }
    return false;
}

RequeteMoteur AnalyseURL::AnalyseRequeteMoteur(const QString& nom, const QString& host,
                                               const QString& rest)
{
    RequeteMoteur requete;
    // Copied so that a recogniser can replace the name; when none does, NomMoteur keeps the name
    // Valide gave. RecComplexe may set it even when it returns false, so a "***" request can carry
    // that entry's Nom.
    QString name = nom;
    QString theme;
    QString equation;
    QString paquet;
    // The first recogniser that answers true decides, so reordering the branches changes the kind
    // given to an address that satisfies several.
    if (ApSimple(name, host, rest)) {
        requete.TypeRech = QStringLiteral("Appel");
    } else if (ApIndirect(name, theme, host, rest)) {
        requete.TypeRech = QStringLiteral("Appel Indirect");
        requete.Theme = theme;
    } else if (ApAvance(name, host, rest)) {
        requete.TypeRech = QStringLiteral("Appel Avancé");
    } else if (ApThemat(name, theme, host, rest)) {
        requete.TypeRech = QStringLiteral("Thématique");
        requete.Theme = theme;
    } else if (RecThemat(name, theme, equation, paquet, host, rest)) {
        requete.TypeRech = QStringLiteral("Thématique");
        requete.Theme = theme;
        requete.EqRech = equation;
        requete.Paquet = paquet;
    } else if (RecSimple(name, equation, paquet, host, rest)) {
        requete.TypeRech = QStringLiteral("Simple");
        requete.EqRech = equation;
        requete.Paquet = paquet;
    } else if (RecAvance(name, equation, paquet, host, rest) ||
               RecComplexe(name, equation, paquet, host, rest)) {
        requete.TypeRech = QStringLiteral("Avancée");
        requete.EqRech = equation;
        requete.Paquet = paquet;
    } else {
        requete.TypeRech = QStringLiteral("***");
        requete.Autre = rest;
    }
    requete.NomMoteur = name;
    return requete;
}

bool AnalyseURL::ApSimple(QString& nom, const QString& host, const QString& rest) const
{
    for (const CarMotUrlIndic& entry : m_defs.AppelSimple) {
        if (entry.URL != host)
            continue;
        // A bare host ("" or "/") matches the first entry of the host whatever its indicator.
        // Otherwise the rest must equal the indicator exactly, with case.
        if (rest.isEmpty() || rest == QLatin1String("/") ||
            (!entry.Indic.isEmpty() && entry.Indic == rest)) {
            nom = entry.Nom;
            return true;
        }
    }
    return false;
}

bool AnalyseURL::ApIndirect(QString& nom, QString& theme, const QString& host,
                            const QString& rest) const
{
    for (const CarMotRech& entry : m_defs.AppelIndirect) {
        if (entry.URL != host || !rest.contains(entry.Indic, Qt::CaseInsensitive))
            continue;
        if (!entry.Sans.isEmpty() && rest.contains(entry.Sans, Qt::CaseInsensitive))
            continue;
        nom = entry.Nom;
        // The theme starts one character past the start of the first Equ, so a one-character Equ
        // such as "=" is skipped: "/x?t=math" gives "math". With no Equ in the rest, the theme is
        // the whole rest.
        theme = rest.mid(position(rest, entry.Equ));
        return true;
    }
    return false;
}

bool AnalyseURL::ApAvance(QString& nom, const QString& host, const QString& rest) const
{
    for (const CarMotUrlIndic& entry : m_defs.AppelAvance) {
        // The whole rest must equal the indicator, with case; no theme or query is taken.
        if (entry.URL == host && entry.Indic == rest) {
            nom = entry.Nom;
            return true;
        }
    }
    return false;
}

bool AnalyseURL::ApThemat(QString& nom, QString& theme, const QString& host,
                          const QString& rest) const
{
    for (const CarMotUrlIndic& entry : m_defs.AppelThematique) {
        if (entry.URL != host)
            continue;
        // An exact match is a call to the theme page itself, marked "Appel". Otherwise a
        // case-insensitive prefix gives the remainder: indicator "/themes/" and rest
        // "/themes/sport" give "sport".
        if (entry.Indic == rest) {
            nom = entry.Nom;
            theme = QStringLiteral("Appel");
            return true;
        }
        if (rest.startsWith(entry.Indic, Qt::CaseInsensitive)) {
            nom = entry.Nom;
            theme = rest.mid(entry.Indic.size());
            return true;
        }
    }
    return false;
}

bool AnalyseURL::RecThemat(QString& nom, QString& theme, QString& equation, QString& paquet,
                           const QString& host, const QString& rest) const
{
    // Kept from one entry to the next.
    QString foundTheme;
    QString foundQuery;
    for (const CarMotRechTheme& entry : m_defs.RechercheThematique) {
        if (entry.URL != host || DansChaine(rest, entry.Indic) == 0)
            continue;
        if (const auto value = ParameterValue(rest, entry.Theme))
            foundTheme = *value;
        // Because found values carry over, an entry whose own parameter is absent can still answer
        // with a theme or query an earlier entry of the host found.
        if (foundTheme.isEmpty())
            continue;
        if (const auto value = ParameterValue(rest, entry.Equ))
            foundQuery = *value;
        if (foundQuery.isEmpty())
            continue;
        nom = entry.Nom;
        theme = ConvChaine(foundTheme);
        equation = ConvChaine(foundQuery);
        paquet = resultPageNumber(rest, entry.IdPaquet);
        return true;
    }
    return false;
}

bool AnalyseURL::RecSimple(QString& nom, QString& equation, QString& paquet, const QString& host,
                           const QString& rest)
{
    // Only a search that follows one on the same engine may take the remembered query.
    const QString marker = m_dernierMoteur == nom ? markLast() : QString();
    for (const CarMotRech& entry : m_defs.RechercheSimple) {
        if (entry.URL != host)
            continue;
        // The indicator must begin the rest, or be what ChaineExtraiteDans reads at the place
        // DansChaine gives. An entry whose Sans text is found is passed over.
        if (!rest.startsWith(entry.Indic, Qt::CaseInsensitive) &&
            ChaineExtraiteDans(rest, DansChaine(rest, entry.Indic)) != entry.Indic)
            continue;
        if (!entry.Sans.isEmpty() && DansChaine(rest, entry.Sans) != 0)
            continue;
        QString query;
        // An entry whose Equ is the marker reads nothing from the address. It reuses the previous
        // simple search's query, and only when that search was on the engine named nom.
        if (!marker.isEmpty() && entry.Equ == marker) {
            query = m_derniereEquation;
        } else if (const auto value = ParameterValue(rest, entry.Equ)) {
            query = ConvChaine(*value);
        }
        if (query.isEmpty())
            continue;
        // Written only on success, so a failed recognition leaves the remembered query and engine
        // as they were.
        m_derniereEquation = query;
        m_dernierMoteur = entry.Nom;
        nom = entry.Nom;
        equation = query;
        paquet = resultPageNumber(rest, entry.IdPaquet);
        return true;
    }
    return false;
}

bool AnalyseURL::RecAvance(QString& nom, QString& equation, QString& paquet, const QString& host,
                           const QString& rest) const
{
    for (const CarMotRech& entry : m_defs.RechercheAvance) {
        if (entry.URL != host)
            continue;
        if (!rest.startsWith(entry.Indic, Qt::CaseInsensitive) &&
            ChaineExtraiteDans(rest, DansChaine(rest, entry.Indic)) != entry.Indic)
            continue;
        if (!entry.Sans.isEmpty() && DansChaine(rest, entry.Sans) != 0)
            continue;
        const auto value = ParameterValue(rest, entry.Equ);
        const QString query = value ? ConvChaine(*value) : QString();
        if (query.isEmpty())
            continue;
        nom = entry.Nom;
        equation = query;
        paquet = resultPageNumber(rest, entry.IdPaquet);
        return true;
    }
    return false;
}

bool AnalyseURL::RecComplexe(QString& nom, QString& equation, QString& paquet, const QString& host,
                             const QString& rest) const
{
    // Every applying entry adds its term; the equation keeps the address's own coding.
    QString query;
    for (const CarMotRechComplexe& entry : m_defs.AvanceComplexe) {
        if (entry.URL != host || !rest.contains(entry.Indic, Qt::CaseInsensitive))
            continue;
        const QString parameter = ChaineExtraiteDans(rest, DansChaine(rest, entry.Param));
        // The entry applies only when the text read at its parameter equals Param followed by
        // Valeur, without regard to case.
        if (parameter.compare(entry.Param + entry.Valeur, Qt::CaseInsensitive) != 0)
            continue;
        nom = entry.Nom;
        const auto value = ParameterValue(rest, entry.Equ);
        // Booleen "ET" and value "chat" add "[ET]chat". An empty value adds no term, yet the entry
        // still sets nom and paquet; the last applying entry's page number stays.
        if (value && !value->isEmpty())
            query += u'[' + entry.Booleen + u']' + *value;
        paquet = resultPageNumber(rest, entry.IdPaquet);
    }
    if (query.isEmpty())
        return false;
    equation = query;
    return true;
}

QString AnalyseURL::StringDateTimeNow(const Clock& clock)
{
    const QDateTime now = clock.now();
    const QDate day = now.date();
    const QTime time = now.time();
    m_derniereDateHeure =
        QString::asprintf("%02d%02d%02d_%02d%02d%02d", day.year() % 100, day.month(), day.day(),
                          time.hour(), time.minute(), time.second());
    return m_derniereDateHeure;
}

QString AnalyseURL::CreeNomFichierLocal(const QString& content, const Clock& clock, bool redirect)
{
    const QString cadre = CadreDNav(content);
    const bool wholeWindow = cadre.isEmpty() || cadre == kTopWindow;
    // A redirection reuses the current base name and leaves the counters alone. Before any
    // whole-window name exists, it falls through and gets a fresh one.
    if (wholeWindow && redirect && !m_nomFichierBase.isEmpty())
        return m_nomFichierBase + QStringLiteral(".htm");
    if (wholeWindow) {
        m_compteurCadres = 0;
        const QString stamp = StringDateTimeNow(clock);
        // Within one second S, successive whole-window names run S.htm, S-2.htm, S-3.htm.
        if (stamp == m_tampon) {
            ++m_memeSeconde;
            m_nomFichierBase = stamp + u'-' + QString::number(m_memeSeconde);
        } else {
            m_tampon = stamp;
            m_memeSeconde = 1;
            m_nomFichierBase = stamp;
        }
        return m_nomFichierBase + QStringLiteral(".htm");
    }
    // After S-2.htm, frames give S-2.1.htm, S-2.2.htm and so on, until the next whole-window
    // navigation resets the counter.
    ++m_compteurCadres;
    return m_nomFichierBase + u'.' + QString::number(m_compteurCadres) + QStringLiteral(".htm");
}

QString URLDNav(const QString& content)
{
    const qsizetype first = content.indexOf(u';');
    const qsizetype second = first < 0 ? -1 : content.indexOf(u';', first + 1);
    return second < 0 ? content : content.mid(second + 1);
}

QString CadreDNav(const QString& content)
{
    const qsizetype first = content.indexOf(u';');
    if (first < 0)
        return QString();
    const qsizetype second = content.indexOf(u';', first + 1);
    return second < 0 ? content.mid(first + 1) : content.mid(first + 1, second - first - 1);
}

bool AppelFichierTelech(const QString& address, const QString& savePathHtml)
{
    // With no user folder there is nothing to replay.
    if (savePathHtml.isEmpty())
        return false;
    // The raw address is tried first, and only then its decoded form; both comparisons ignore
    // case.
    if (address.contains(savePathHtml, Qt::CaseInsensitive))
        return true;
    // The web engine gives local pages as file: addresses, percent-encoded.
    return QUrl::fromPercentEncoding(address.toUtf8()).contains(savePathHtml, Qt::CaseInsensitive);
}

} // namespace keo

/*
 * Keeps the history as an ordered list of shared lines, reached by 1-based position or by an
 * optional case-insensitive key, and turns lines into display text. AddRequete numbers and appends
 * a line. Once Analyzed is set, it also analyses the line and rechecks the local copies of the
 * last session. Signals tell listeners of additions, clearing and mark changes. The display
 * methods share ReqAff and PremierAffichage, so a site line blanks its host only when the line
 * displayed before it names the same site.
 */
#include "Histo.h"

#include "core/base/ErrorHandler.h"
#include "core/base/TextFile.h"
#include "listes.h"

#include <QFileInfo>
#include <utility>

namespace keo {
namespace {

const QString kTopWindow = QStringLiteral("vers cadre : - ");
const QString kFramePrefix = QStringLiteral("vers cadre : ");

KeoError invalidArgument()
{
    return KeoError(ErrorNumber::InvalidArgument, errorDescription(ErrorNumber::InvalidArgument));
}

// VB's Trim: spaces only, tabs stay.
QString trimSpaces(const QString& text)
{
    // Only spaces go: " a\t " gives "a\t".
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start) == u' ')
        ++start;
    while (end > start && text.at(end - 1) == u' ')
        --end;
    return text.mid(start, end - start);
}

QString shownRest(const QString& reste)
{
    // A root rest, "/" or "\", shows as nothing.
    return (reste == QStringLiteral("/") || reste == QStringLiteral("\\")) ? QString() : reste;
}

QString frameName(const QString& cadre)
{
    return cadre.startsWith(kFramePrefix) ? cadre.mid(kFramePrefix.size()) : cadre;
}

} // namespace

Histo::Histo(ErrorHandler& errors, Dialogs& dialogs, QString programFolder, QObject* parent)
    : QObject(parent), m_errors(errors), m_dialogs(dialogs),
      m_programFolder(std::move(programFolder))
{
    // Gives the empty string while no copies folder is set, so every local-copy check then finds
    // none.
    m_copiesLocales = [this](const QString& name) {
        return m_copiesFolder.isEmpty() ? QString() : copyPath(m_copiesFolder, name);
    };
}

QString Histo::copyPath(const QString& htmlFolder, const QString& fileName)
{
    // Histories written on the other platform, and merged group histories, hold "\".
    const QString candidate = htmlFolder + u'/' + QString(fileName).replace(u'\\', u'/');
    // Only an existing file is returned; otherwise the result is the empty string.
    return QFileInfo(candidate).isFile() ? candidate : QString();
}

Histo::~Histo() = default;

int Histo::positionOf(const QString& key) const
{
    // An empty key never matches. The search is linear and case-insensitive, and the result is
    // 1-based, with 0 meaning absent.
    if (key.isEmpty())
        return 0;
    for (std::size_t i = 0; i < m_keys.size(); ++i) {
        if (m_keys[i].compare(key, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i) + 1;
    }
    return 0;
}

void Histo::append(std::shared_ptr<HistoLine> line, const QString& key)
{
    if (!key.isEmpty()) {
        // m_keys stays empty until the first key arrives. It is then padded with empty keys up to
        // the lines so far, and from then on it grows with every line, keeping the same indices as
        // m_lines.
        if (positionOf(key) > 0)
            throw KeoError(457, QStringLiteral("Cette clé est déjà associée à un élément de "
                                               "cette collection"));
        m_keys.resize(m_lines.size());
    }
    m_lines.push_back(std::move(line));
    if (!m_keys.empty())
        m_keys.push_back(key);
}

HistoLine& Histo::AddRequete(HistoLine line, const QString& key)
{
    Procedure proc(m_errors, "Histo", "AddRequete");
    // The identifier is the position the line is about to take, and is set before the line is
    // stored.
    const QString ident = QString::number(Count() + 1);
    std::visit([&](auto& l) { l.Ident = ident; }, line);
    append(std::make_shared<HistoLine>(std::move(line)), key);
    const int position = Count();
    Q_EMIT ReqAdded();
    // Analysis waits until Analyzed is set; before that, only ReqAdded is emitted.
    if (Analyzed) {
        Q_EMIT LineAdded(position);
        AnalyseUneLigneHisto(position);
        VerifieCopiesLocalesDerniereSession();
    }
    // The line is held through a shared_ptr, so this reference stays valid as the vector grows,
    // for as long as the line stays in the history.
    return *m_lines[static_cast<std::size_t>(position - 1)];
}

HistoLine& Histo::Item(int position)
{
    if (position < 1 || position > Count())
        throw invalidArgument();
    return *m_lines[static_cast<std::size_t>(position - 1)];
}

const HistoLine& Histo::Item(int position) const
{
    if (position < 1 || position > Count())
        throw invalidArgument();
    return *m_lines[static_cast<std::size_t>(position - 1)];
}

HistoLine& Histo::Item(const QString& key)
{
    const int position = positionOf(key);
    if (position == 0)
        throw invalidArgument();
    return Item(position);
}

void Histo::Remove(int position)
{
    if (position < 1 || position > Count())
        throw invalidArgument();
    const auto at = static_cast<std::ptrdiff_t>(position - 1);
    m_lines.erase(m_lines.begin() + at);
    // Keys are erased in step with the lines, so they keep matching positions.
    if (!m_keys.empty())
        m_keys.erase(m_keys.begin() + at);
}

void Histo::Clear()
{
    Procedure proc(m_errors, "Histo", "Clear");
    m_lines.clear();
    m_keys.clear();
    Q_EMIT HistoCleared();
}

QString Histo::ListeIndexSessionsVides() const
{
    QString liste;
    const int last = SessionsColl.Count();
    for (const auto& session : SessionsColl) {
        // The session whose Numero equals the session count is never listed, even when it holds no
        // search.
        if (session->CountSearch() == 0 && session->Numero != last)
            listes::AjouteIdentApres(QString::number(session->Numero), liste);
    }
    return liste;
}

void Histo::VerifieCopiesLocalesDerniereSession()
{
    Procedure proc(m_errors, "Histo", "VerifieCopiesLocalesDerniereSession");
    Session* session = SessionsColl.Last();
    if (!session)
        return;
    for (const auto& recherche : session->Searches()) {
        recherche->VerifieCopiesLocales(m_copiesLocales);
        Q_EMIT MajRechCopies(session, recherche.get());
    }
}

void Histo::BasculeMarquePage(Session* session, Recherche* recherche, Site* site, PageVue* page)
{
    Procedure proc(m_errors, "Histo", "BasculeMarquePage");
    if (!page)
        return;
    QString idents;
    // The identifiers of every request line of the page, each followed by CR LF, form the list
    // added to or taken from ListeMarques.
    for (const auto& line : page->ReqSiteColl)
        idents += line->Ident + kCrLf;
    if (page->Marque()) {
        page->setMarque(false);
        RetireListeIdentMarq(idents);
    } else {
        page->setMarque(true);
        AjouteListeIdentMarq(idents);
    }
    Q_EMIT PageMarked(session, recherche, site, page);
}

void Histo::AjouteListeIdentMarq(const QString& liste)
{
    listes::AjouteListeIdent(liste, ListeMarques);
    Q_EMIT MarksAdded();
}

void Histo::RetireListeIdentMarq(const QString& liste)
{
    listes::RetireListeIdent(liste, ListeMarques);
    Q_EMIT MarksAdded();
}

void Histo::AjouteListeIdentSup(const QString& liste)
{
    listes::AjouteListeIdent(liste, ListeSuppressions);
    Q_EMIT DeletedAdded();
}

QString Histo::Str2Display_RequeteSession(const RequeteSession& line)
{
    // A session line replaces the last displayed line, so the next site line shows its host.
    ReqAff = line;
    PremierAffichage = false;
    return QStringLiteral("Session du ") + line.Jour + u' ' + line.Heure;
}

QString Histo::Str2Display_RequeteMoteur(const RequeteMoteur& line)
{
    PremierAffichage = false;
    const QString sep = QStringLiteral("\t ");
    return trimSpaces(line.NomMoteur + sep + line.TypeRech + sep + line.EqRech + sep + line.Theme +
                      sep + line.Paquet + sep + line.Autre);
}

QString Histo::Str2Display_RequeteSite(const RequeteSite& line)
{
    QString host = line.Site;
    // A site equal to the previously displayed site is replaced by as many spaces, keeping columns
    // aligned. Engine lines do not update ReqAff, so a site after an engine line is compared with
    // the line displayed before it.
    if (!PremierAffichage && ReqAff) {
        const auto* before = std::get_if<RequeteSite>(&*ReqAff);
        if (before && before->Site == line.Site)
            host = QString(line.Site.size(), u' ');
    }
    ReqAff = line;
    PremierAffichage = false;
    const QString sep = QStringLiteral("\t   ");
    // The whole-window frame shows as "Appel"; any other frame shows its name without the "vers
    // cadre : " prefix.
    const QString frame = line.Cadre == kTopWindow
                              ? QStringLiteral("Appel")
                              : QStringLiteral("Cadre : ") + frameName(line.Cadre);
    return QString(10, u' ') + host + sep + shownRest(line.Reste) + sep + frame;
}

QString Histo::Str2DispReqMoteur(const RequeteMoteur& line) const
{
    // Redirections give an empty display line.
    if (line.Autre == QStringLiteral("Redirection"))
        return QString();
    return trimSpaces(line.NomMoteur + u' ' + line.TypeRech + u' ' + line.EqRech + u' ' +
                      line.Theme + u' ' + line.Paquet + u' ' + line.Autre);
}

QString Histo::Str2DispReqSite(const RequeteSite& line, bool memeSite) const
{
    const QString frame =
        line.Cadre == kTopWindow ? QString() : QStringLiteral(" : ") + frameName(line.Cadre);
    // A repeated site shows as ".".
    return (memeSite ? QStringLiteral(".") : line.Site) + u' ' + shownRest(line.Reste) + u' ' +
           frame;
}

} // namespace keo

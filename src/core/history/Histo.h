#pragma once

#include "HistoLines.h"
#include "HistoTree.h"
#include "PageVue.h"
#include "Recherche.h"
#include "Session.h"
#include "Site.h"

#include <QObject>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace keo {

class Dialogs;
class ErrorHandler;

// Where the second stage of the analysis stands between two lines.
struct HistoAnalysisState
{
    Session* SessionCourante = nullptr;
    int NbSessions = 0;
    int NbRecherches = 0; // searches created in the current session
    Recherche* RechercheCourante = nullptr;
    int NbSites = 0;
    Site* SiteCourant = nullptr;
    QString DernierGenre; // kind of the last analysed line: "O", "M", "S" or empty
};

// A pupil's history: the flat list of its lines, as the history file holds them, and the
// tree of sessions, searches, sites and pages that the analysis builds from them; the marks
// and deletions lists. Every change is announced by a signal.
//
// The tree's elements travel in the signals by pointer: they stay where they are for as long
// as their session is in `SessionsColl` (until the next full analysis). Keys ("sess3",
// "rech2", "site1") travel where a viewer needs them to place a new node.
class Histo : public QObject
{
    Q_OBJECT

public:
    // `programFolder` holds the delivered lists the analysis reads.
    Histo(ErrorHandler& errors, Dialogs& dialogs, QString programFolder, QObject* parent = nullptr);
    ~Histo() override;

    // --- The lines, from 1.

    // Gives the line the Ident Count() + 1, appends it (keyed when a key is given; a key in
    // use throws KeoError 457) and raises ReqAdded. In an analysed history the line is then
    // announced (LineAdded), analysed, and the copies of the last session looked up again.
    HistoLine& AddRequete(HistoLine line, const QString& key = QString());
    // An index out of 1..Count or an unknown key throws KeoError 5.
    HistoLine& Item(int position);
    const HistoLine& Item(int position) const;
    HistoLine& Item(const QString& key);
    // The line shared with the tree, or nullptr when the line at that position is of
    // another kind (or there is none).
    template <class T> std::shared_ptr<T> ItemAs(int position) const;
    int Count() const { return static_cast<int>(m_lines.size()); }
    void Remove(int position);
    // Every line goes; the tree, the lists and Analyzed stay as they are.
    void Clear();
    auto begin() const { return m_lines.cbegin(); }
    auto end() const { return m_lines.cend(); }

    // --- The tree and the analysis.

    KeyedList<Session> SessionsColl;
    // The session lines met when the file was read.
    std::vector<std::shared_ptr<const RequeteSession>> RequetesSessionsColl;
    bool Analyzed = false;
    // The position of the last session line added from a trace event.
    int idxLastSession = 0;
    HistoAnalysisState EtatAnalyse;

    void AnalyseHistoComplet();
    void AnalyseUneLigneHisto(int position);
    bool UrlInutile(const RequeteSite& line) const;
    bool SiteLocal(const RequeteSite& line) const;

    // The folder of the owner's copies of pages, where the tree looks them up; none until
    // the owner names it.
    void setCopiesFolder(const QString& htmlFolder) { m_copiesFolder = htmlFolder; }
    const QString& copiesFolder() const { return m_copiesFolder; }
    // The full path of a copy in `htmlFolder`, or an empty string when it is not there.
    static QString copyPath(const QString& htmlFolder, const QString& fileName);
    // The owner's copies of pages, as the tree looks them up.
    const LocalCopyLookup& CopiesLocales() const { return m_copiesLocales; }

    // The Numero of every session without a search, the last session excepted.
    QString ListeIndexSessionsVides() const;
    // Looks up the copies of every search of the last session again, raising MajRechCopies
    // for each.
    void VerifieCopiesLocalesDerniereSession();

    // --- Marks and deletions: identifier lists of the Ident of site lines.

    QString ListeMarques;
    QString ListeSuppressions;

    void BasculeMarquePage(Session* session, Recherche* recherche, Site* site, PageVue* page);
    void AjouteListeIdentMarq(const QString& liste);
    void RetireListeIdentMarq(const QString& liste);
    // Deletions are never taken back.
    void AjouteListeIdentSup(const QString& liste);

    // --- The history file and the two list files.

    void ReadFromFile(const QString& path);
    // A file written before the "version 4.2" marker existed; its lines get no Ident.
    void ReadOldVersionFromFile(const QString& path);
    void WriteLineToFile(const QString& path, int position);
    // A missing file is an empty list; `what` names the list in the messages.
    void ReadStringFromFile(const QString& path, QString& liste, const QString& what);
    void WriteStringToFile(const QString& path, const QString& liste, const QString& what);
    void ReadListMarks(const QString& path);
    void WriteListMarks(const QString& path);
    void ReadListDel(const QString& path);
    void WriteListDel(const QString& path);

    // --- Texts of the lines for the viewer's list and simple tree.

    // The line last remembered by the list's formatting (site and session lines only).
    std::optional<HistoLine> ReqAff;
    bool PremierAffichage = true;

    QString Str2Display_RequeteSession(const RequeteSession& line);
    QString Str2Display_RequeteMoteur(const RequeteMoteur& line);
    // The host is left blank when the line remembered before is a site line on the same host.
    QString Str2Display_RequeteSite(const RequeteSite& line);
    QString Str2DispReqMoteur(const RequeteMoteur& line) const;
    // `memeSite`: the line before in the simple tree was on the same host (shown as ".").
    QString Str2DispReqSite(const RequeteSite& line, bool memeSite) const;

Q_SIGNALS:
    void ReqAdded();
    void HistoCleared();
    void NewHistoFromFile();
    void LineAdded(int position);
    void NouvSess(keo::Session* session);
    void MajSess(keo::Session* session);
    void NouvRech(const QString& cleSession, const QString& cleRecherche);
    void MajRech(keo::Session* session, keo::Recherche* recherche);
    void MajRechCopies(keo::Session* session, keo::Recherche* recherche);
    void NouvSite(const QString& cleSession, const QString& cleRecherche, const QString& cleSite);
    void MajSite(keo::Session* session, keo::Recherche* recherche, keo::Site* site,
                 bool nouvellePage);
    void MarksAdded();
    void DeletedAdded();
    void PageMarked(keo::Session* session, keo::Recherche* recherche, keo::Site* site,
                    keo::PageVue* page);

private:
    enum class Layout { Current, Previous };
    void readLines(const QString& path, Layout layout);
    void append(std::shared_ptr<HistoLine> line, const QString& key);
    int positionOf(const QString& key) const;

    ErrorHandler& m_errors;
    Dialogs& m_dialogs;
    QString m_programFolder;
    QString m_copiesFolder;
    LocalCopyLookup m_copiesLocales;
    // Shared with the tree, which keeps its lines even when the history is cleared.
    std::vector<std::shared_ptr<HistoLine>> m_lines;
    std::vector<QString> m_keys; // empty until a key is given
};

template <class T> std::shared_ptr<T> Histo::ItemAs(int position) const
{
    if (position < 1 || position > Count())
        return nullptr;
    const std::shared_ptr<HistoLine>& line = m_lines[static_cast<std::size_t>(position - 1)];
    T* kind = std::get_if<std::remove_const_t<T>>(line.get());
    return kind ? std::shared_ptr<T>(line, kind) : nullptr;
}

} // namespace keo

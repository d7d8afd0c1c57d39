#include "Download.h"

#include "CopyDocumentStyle.h"
#include "core/base/AppSettings.h"
#include "core/base/ErrorHandler.h"
#include "core/base/ProgramFolder.h"
#include "core/capture/AdvertisingFilter.h"
#include "core/capture/CopyBudget.h"
#include "core/capture/LocalCopy.h"
#include "core/capture/SaveTimeLimit.h"
#include "core/capture/SavedPageText.h"
#include "core/capture/TraceEvent.h"
#include "core/capture/TraceRecorder.h"
#include "core/history/HistoryAnalyser.h"
#include "core/history/IsIgnoredPage.h"
#include "core/shell/UserSession.h"
#include "core/users/User.h"
#include "platform/web/BrowserPage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <utility>

namespace keo {

namespace {

struct RequestedCopy
{
    QString adresse; // normalised
    QString chemin;  // the copy's file
    QString utilisateur;
    QString page; // the address of the page that holds the frame, when the copy was asked
    WebDocument document;
    std::vector<WebDocument> cadres;
    CopyLimits limits;
};

bool isHtmlPage(const QString& name)
{
    return name.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive) ||
           name.endsWith(QLatin1String(".html"), Qt::CaseInsensitive);
}

// The HTML element as the copy keeps it: from "<HTML" to the end, without what precedes it.
QString htmlElement(const QString& text)
{
    const qsizetype start = text.indexOf(QLatin1String("<HTML"));
    QString html = start > 0 ? text.mid(start) : text;
    while (!html.isEmpty() && html.back().isSpace())
        html.chop(1);
    return html;
}

// A plain copy that never overwrites: QFile::copy forces every file to the disk, which
// would hold the window for the whole folder of a page of many images. A piece at a time.
void copyImage(const QString& from, const QString& to)
{
    QFile in(from);
    QFile out(to);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return;
    constexpr qint64 kPiece = 1024 * 1024;
    while (!in.atEnd()) {
        const QByteArray piece = in.read(kPiece);
        if (piece.isEmpty() || out.write(piece) < 0) {
            out.remove();
            return;
        }
    }
}

// The name the engine gave a saved file, without the "(1)" it adds to a name taken already.
QString savedName(const QString& name)
{
    static const QRegularExpression counter(QStringLiteral("\\(\\d+\\)(?=\\.[^.]*$|$)"));
    return QString(name).remove(counter);
}

// What was left out of the copies of one save, said once each in KEO_ERR.LOG.
class LeftOutLog
{
public:
    LeftOutLog(ErrorHandler& errors, const PageSnapshot& snapshot, const CopyLimits& limits,
               QString page)
        : m_errors(errors), m_snapshot(snapshot), m_limits(limits), m_page(std::move(page))
    {
    }

    void say(LeftOut why, const QString& resource)
    {
        if (m_snapshot.leftOutSaid->contains(resource))
            return;
        m_snapshot.leftOutSaid->insert(resource);
        m_errors.note(LeftOutNote(why, m_limits, m_page, resource));
    }

    // A file of the engine's save, named by its address when the fetching of the style left
    // out exactly one file of that name, as the engine saved it otherwise.
    void sayFile(LeftOut why, const QString& name)
    {
        QStringList same;
        if (m_snapshot.style)
            for (auto it = m_snapshot.style->cbegin(); it != m_snapshot.style->cend(); ++it)
                if (it->leftOut != LeftOut::No && QUrl(it.key()).fileName() == savedName(name))
                    same.append(it.key());
        say(why, same.size() == 1 ? same.constFirst() : name);
    }

private:
    ErrorHandler& m_errors;
    const PageSnapshot& m_snapshot;
    CopyLimits m_limits;
    QString m_page;
};

void writeCopy(ErrorHandler& errors, UserSession& session, const RequestedCopy& demande,
               const PageSnapshot& snapshot)
{
    // The user may have changed, or the copy been written by an earlier save, meanwhile.
    if (!session.CurrentUser || session.CurrentUser->Name != demande.utilisateur ||
        QFileInfo::exists(demande.chemin))
        return;
    if (snapshot.givenUpAfterMs > 0 && !std::exchange(*snapshot.givenUpSaid, true))
        errors.note(SaveGivenUpNote(snapshot.pageUrl, snapshot.givenUpAfterMs, snapshot.ok));
    // The page shown may have changed since the copy was asked: only a save of the same page
    // serves.
    const QString& page = demande.document.isTop() ? demande.document.url : demande.page;
    if (page.isEmpty() || snapshot.pageUrl != page)
        return;
    const QString saved = snapshot.fileFor(demande.document.path);
    if (saved.isEmpty())
        return;
    CopyBudget budget(demande.limits);
    if (!budget.takeDocument(QFileInfo(saved).size())) {
        errors.note(CopyTooLargeNote(demande.limits, demande.document.url));
        return;
    }
    const QString savedText = PageSnapshot::readSaved(saved);
    const QString savedFrom = PageSnapshot::savedFrom(savedText);
    if (!savedFrom.isEmpty() && savedFrom != demande.document.url)
        return;
    const QDir resources(snapshot.resourcesFolder);
    QStringList files;
    for (const QString& name : resources.entryList(QDir::Files))
        if (!isHtmlPage(name))
            files.append(name);

    const QString base = CopyBase(demande.chemin);
    const QString imgFolder = QFileInfo(base).fileName() + QStringLiteral(".img");
    QStringList used;
    QString text = WithoutSavedFromMark(savedText);
    text = RedirectResourcesToCopy(text, QFileInfo(snapshot.resourcesFolder).fileName(),
                                   !demande.document.isTop(), files, imgFolder, &used);
    const QString target = base + QStringLiteral(".img");
    LeftOutLog log(errors, snapshot, budget.limits(), demande.document.url);
    // Failed or left out, a copied file leaves its reference pointing nowhere, as a missing
    // image would.
    for (const QString& name : used) {
        const LeftOut why = budget.take(QFileInfo(resources.filePath(name)).size());
        if (why != LeftOut::No) {
            log.sayFile(why, name);
            continue;
        }
        QDir().mkpath(target);
        copyImage(resources.filePath(name), target + u'/' + name);
    }
    text = CopyDocumentStyle(snapshot, demande.document.url, text, target, used, budget,
                             [&log](LeftOut why, const QString& url) { log.say(why, url); });
    text = DeclareIso88591(RemoveBaseHref(UpperCaseTagNames(text)));

    CopiedDocument copie;
    copie.Adresse = demande.adresse;
    copie.OuterHtml = htmlElement(text);
    copie.Doctype = DoctypeDeclaration(savedText);
    copie.Frameset = demande.document.frameset;
    const QStringList sources = FrameSources(copie.OuterHtml);
    for (std::size_t i = 0; i < demande.cadres.size(); ++i)
        copie.Cadres.push_back({demande.cadres[i].url, sources.value(qsizetype(i))});
    const QString folder = session.CurrentUser->SavePathHtml();
    WriteCopy(errors, demande.chemin,
              EscapeOutsideWindows1252(
                  CopyFileText(errors, session.Analyser().copyNames(), copie, folder)));
}

} // namespace

void WriteDocToFile(ErrorHandler& errors, const Clock& clock, const AppSettings& settings,
                    const ProgramFolder& program, AdvertisingFilter& pub, UserSession& session,
                    qint16 window, BrowserPage* page, const WebDocument& document)
{
    if (!settings.SavePage || !session.CurrentUser || !page)
        return;
    QString address = document.url;
    if (address.isEmpty() || !document.isHtml() || IsIgnoredPage(address, program.path()))
        return;
    if (pub.Current_Fen_Publicite(address) || pub.New_Fen_Publicite(address))
        return;
    address = NormalizedURL(address);

    QString name = session.Analyser().URLLocalHisto(address);
    if (name.isEmpty()) {
        TraceEvent posted = CreateEventTrace(errors, clock, TraceCode::PostTrace, window,
                                             QStringLiteral(";;") + address);
        session.Recorder().ProcessTrace(posted);
        name = session.Analyser().URLLocalHisto(address);
        if (name.isEmpty())
            return;
    }
    RequestedCopy demande;
    demande.adresse = address;
    demande.chemin = CopyFilePath(session.CurrentUser->SavePathHtml(), name);
    demande.utilisateur = session.CurrentUser->Name;
    demande.limits = CopyLimits::of(settings);
    demande.document = document;
    // A frame left with its page has no page any more.
    if (const WebDocument* top = page->topDocument())
        demande.page = top->url;
    if (QFileInfo::exists(demande.chemin))
        return;
    if (document.frameset)
        demande.cadres = page->frameDocuments(document);

    page->saveSnapshot([&errors, &session, demande](std::shared_ptr<const PageSnapshot> snapshot) {
        writeCopy(errors, session, demande, *snapshot);
    });
}

} // namespace keo

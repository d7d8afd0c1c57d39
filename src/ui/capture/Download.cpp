#include "Download.h"

#include "CopyDocumentStyle.h"
#include "core/base/AppSettings.h"
#include "core/base/ErrorHandler.h"
#include "core/base/ProgramFolder.h"
#include "core/capture/AdvertisingFilter.h"
#include "core/capture/LocalCopy.h"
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
// would hold the window for the whole folder of a page of many images.
void copyImage(const QString& from, const QString& to)
{
    QFile in(from);
    QFile out(to);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return;
    if (out.write(in.readAll()) < 0)
        out.remove();
}

void writeCopy(ErrorHandler& errors, UserSession& session, const RequestedCopy& demande,
               const PageSnapshot& snapshot)
{
    // The user may have changed, or the copy been written by an earlier save, meanwhile.
    if (!session.CurrentUser || session.CurrentUser->Name != demande.utilisateur ||
        QFileInfo::exists(demande.chemin))
        return;
    // The page shown may have changed since the copy was asked: only a save of the same page
    // serves.
    const QString& page = demande.document.isTop() ? demande.document.url : demande.page;
    if (page.isEmpty() || snapshot.pageUrl != page)
        return;
    const QString saved = snapshot.fileFor(demande.document.path);
    if (saved.isEmpty())
        return;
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
    if (!used.isEmpty()) {
        QDir().mkpath(target);
        // Failed image copies leave the reference pointing nowhere, as a missing image would.
        for (const QString& name : used)
            copyImage(resources.filePath(name), target + u'/' + name);
    }
    text = CopyDocumentStyle(snapshot, demande.document.url, text, target, used);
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

/*
 * Renders the pupil's document in a web page with scripts turned off, under a toolbar whose three
 * actions browse from it, print it or change the notes template, and a band that says what is
 * shown. Every navigation the page accepts goes through beforeNavigate, which asks the host for
 * the digest path by signal to tell the temporary document from an archived one, then passes the
 * address on. Printing takes three steps: print asks for a printer, printOn checks a PDF target
 * and starts the job, and printFinished ends it. A set m_printer is what marks a print in
 * progress.
 */
#include "docBrowser.h"

#include "HistBrowserImages.h"
#include "core/base/AppSettings.h"
#include "core/base/Dialogs.h"
#include "core/base/ErrorHandler.h"
#include "core/base/ProgramFolder.h"
#include "platform/web/FrenchContextMenu.h"
#include "platform/web/HtmlClipboard.h"
#include "platform/web/NotesPage.h"
#include "platform/web/OfflineState.h"
#include "platform/web/RequestRules.h"
#include "ui/notes/FormNewModele.h"
#include "ui/shell/RebarBand.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace keo {
namespace {

// The engine writes its PDF files for their owner alone; a file the pupil prints gets the
// rights of any file he creates (0666 under his umask), so that a teacher can collect it.
void giveUsualRights(const QString& path)
{
    // The umask is read from the process status; if the file cannot be read or has no valid line,
    // the usual 022 is kept.
    QFile status(QStringLiteral("/proc/self/status"));
    uint umask = 022;
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                // Six characters skip "Umask:" and trimmed drops the tab; the value is written in
                // octal, hence base 8, and a failed parse keeps the default.
                const uint read = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    umask = read;
            }
        }
    }
    // Example: umask 022 gives 0666 & ~022 = 0644, so the owner reads and writes and group and
    // others read; umask 077 gives 0600.
    const uint mode = 0666 & ~umask;
    QFile::Permissions rights;
    // The owner bits set both the Owner and the User flags; no execute bit is listed, since 0666
    // has none.
    const std::pair<uint, QFile::Permissions> kBits[] = {
        {0400, QFile::ReadOwner | QFile::ReadUser},
        {0200, QFile::WriteOwner | QFile::WriteUser},
        {0040, QFile::ReadGroup},
        {0020, QFile::WriteGroup},
        {0004, QFile::ReadOther},
        {0002, QFile::WriteOther}};
    for (const auto& [bit, permission] : kBits)
        if (mode & bit)
            rights |= permission;
    QFile::setPermissions(path, rights);
}

// A string that starts with '/' is a local path and becomes a file URL; anything else,
// "about:blank" included, is parsed as a URL as it stands.
QUrl addressOf(const QString& url)
{
    if (url.startsWith(u'/'))
        return QUrl::fromLocalFile(url);
    return QUrl(url);
}

// An empty path matches nothing, so with no digest name from the host a document is labelled
// archived or blank. Local files are compared after cleanPath, so "/a/./b" equals "/a/b"; other
// URLs are compared as text with the path.
bool sameFile(const QUrl& url, const QString& path)
{
    if (path.isEmpty())
        return false;
    if (url.isLocalFile())
        return QDir::cleanPath(url.toLocalFile()) == QDir::cleanPath(path);
    return url.toString() == path;
}

// An empty address or any about: address counts as no document: the label is cleared and printing
// is refused.
bool isBlank(const QUrl& url)
{
    return url.isEmpty() || url.scheme() == QLatin1String("about");
}

// Offline, a link to the Internet would only replace the document by an empty page.
class DocPage : public NotesPage
{
public:
    using NotesPage::NotesPage;

protected:
    // Online every address is allowed; offline only those RequestRules::isLocal accepts. The
    // second argument is not used.
    bool allowsNavigation(const QUrl& url, bool) const override
    {
        return !offline() || RequestRules::isLocal(url);
    }
};

} // namespace

docBrowser::docBrowser(ErrorHandler& errors, Dialogs& dialogs, AppSettings& settings,
                       ProgramFolder& program, QWidget* parent)
    : QWidget(parent), m_errors(errors), m_dialogs(dialogs), m_settings(settings),
      m_program(program), m_page(new DocPage(this)), m_view(new QWebEngineView(this)),
      m_toolbar(new QToolBar(this)), m_label(new QLabel(this))
{
    // A rendered document is the pupil's fragments: nothing of theirs runs.
    m_page->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    m_view->setPage(m_page);
    frenchContextMenu(m_view);
    m_label->setTextFormat(Qt::PlainText);

    // The icons are picked by button index; value() gives an empty icon if the strip is shorter
    // than the list.
    const QList<QIcon> images = docBrowserImageStrip();
    m_toolbar->setIconSize(QSize(16, 16));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    const struct
    {
        const char* key;
        QString caption;
        QString tip;
    } entries[] = {
        {"BrowseDoc", QStringLiteral("Naviguer"),
         QStringLiteral("Naviguer depuis le document en cours")},
        {"Print", QStringLiteral("Imprimer"), QStringLiteral("Imprimer le document")},
        {"Modèles", QStringLiteral("Mise en page"), QStringLiteral("Changer de modèles")},
    };
    // The index is the list size before the append, so the Nth entry gets index N: BrowseDoc 0,
    // Print 1, Templates 2. The entries must stay in the enum's order, since the lambda passes
    // that index to tbrButtons_ButtonClick.
    for (const auto& entry : entries) {
        const int index = static_cast<int>(m_buttons.size());
        QAction* action = m_toolbar->addAction(images.value(index), entry.caption);
        action->setObjectName(QString::fromUtf8(entry.key));
        action->setToolTip(entry.tip);
        connect(action, &QAction::triggered, this,
                [this, index] { tbrButtons_ButtonClick(index); });
        m_buttons.append(action);
    }

    auto* rebar = new QWidget(this);
    auto* bands = new QHBoxLayout(rebar);
    bands->setContentsMargins(0, 0, 0, 0);
    bands->setSpacing(2);
    bands->addWidget(new RebarBand(QString(), m_toolbar, rebar));
    // The notes label takes stretch 1, so it gets the width the toolbar leaves.
    bands->addWidget(new RebarBand(QStringLiteral("Notes : "), m_label, rebar), 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(rebar);
    layout->addWidget(m_view, 1);

    // The label is updated when the page accepts a navigation, before the new document loads.
    connect(m_page, &NotesPage::navigationAccepted, this, &docBrowser::beforeNavigate);
    connect(m_page, &QWebEnginePage::loadFinished, this, [this] { Q_EMIT DownloadComplete(); });
    // A print ends with one of two signals: the view's for a printer, the page's
    // pdfPrintingFinished for a PDF file. Both reach printFinished, which ignores an end when no
    // print was started through printOn.
    connect(m_view, &QWebEngineView::printFinished, this, &docBrowser::printFinished);
    connect(m_page, &QWebEnginePage::pdfPrintingFinished, this,
            [this](const QString& path, bool ok) {
                if (ok)
                    giveUsualRights(path);
                printFinished(ok);
            });
    // A copy is marked with the address of the page shown when the copy is made, read by this
    // lambda at that moment.
    HtmlClipboard::markCopiesOf(m_view, [this] { return m_page->url().toString(); });

    // Starting on about:blank leaves the label empty and printing refused until a document is
    // loaded.
    Navigate2(QStringLiteral("about:blank"));
}

docBrowser::~docBrowser()
{
    // A print still running ends with the window: nobody is left to hear of it.
    m_page->disconnect(this);
    // A running print still holds the wait cursor, and printFinished will not run any more to
    // restore it.
    if (m_printer)
        QApplication::restoreOverrideCursor();
    // The view is deleted before the children are destroyed in their creation order, which would
    // remove the page, created first, ahead of the view that shows it.
    delete m_view;
}

QAction* docBrowser::button(Button which) const
{
    // An index outside the list gives nullptr.
    return m_buttons.value(which);
}

void docBrowser::Navigate2(const QString& url)
{
    // The offline rule is set again on each load from the program's state, so DocPage follows the
    // mode current at that moment.
    m_page->setOffline(IsWorkingOffLine());
    m_page->load(addressOf(url));
}

void docBrowser::beforeNavigate(const QUrl& url)
{
    // The host fills the path in through the signal; with no receiver it stays empty and sameFile
    // finds no match.
    QString digest;
    Q_EMIT GetDigestFileName(digest);
    if (sameFile(url, digest))
        m_label->setText(QStringLiteral("document temporaire"));
    else if (isBlank(url))
        m_label->clear();
    else
        m_label->setText(
            QStringLiteral("document archivé [") +
            (url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile()) : url.toString()) +
            QStringLiteral("]"));
    // The host hears of the navigation after the label is set.
    Q_EMIT BeforeNavigate2(url);
}

void docBrowser::tbrButtons_ButtonClick(int index)
{
    switch (index) {
    case BrowseDoc:
        Q_EMIT BrowseDocument(m_page->url().toString());
        break;
    case Print:
        print();
        break;
    case Templates:
        // reloadTemplates is emitted once Choose returns, whatever the pupil did in it.
        FormNewModele::Choose(m_errors, m_dialogs, m_settings, m_program, this);
        Q_EMIT reloadTemplates();
        break;
    default:
        break;
    }
}

void docBrowser::print()
{
    // Printing needs a document, and one print at a time.
    if (isBlank(m_page->url()) || printing()) {
        // One message covers both cases: no document and a print already running.
        m_dialogs.message({QString(), QStringLiteral("commande d'impression indisponible."),
                           DialogIcon::None, DialogButtons::Ok, DialogAnswer::Ok});
        return;
    }
    // The printer is shared because it must outlive this call: m_printer keeps it until
    // printFinished. A cancelled dialog prints nothing and emits no printDone.
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(m_page->title());
    QPrintDialog dialog(printer.get(), this);
    dialog.setWindowTitle(QStringLiteral("Imprimer le document"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    printOn(std::move(printer));
}

void docBrowser::printOn(std::shared_ptr<QPrinter> printer)
{
    if (printer->outputFormat() == QPrinter::PdfFormat) {
        const QFileInfo file(printer->outputFileName());
        // A PDF target is refused when it has no name, its folder cannot be written, or the file
        // exists and cannot be written.
        if (printer->outputFileName().isEmpty() || !QFileInfo(file.absolutePath()).isWritable() ||
            (file.exists() && !file.isWritable())) {
            m_dialogs.message({QString(),
                               QStringLiteral("Erreur d'impression : ") +
                                   QStringLiteral("le fichier « %1 » ne peut pas être écrit.")
                                       .arg(QDir::toNativeSeparators(printer->outputFileName())),
                               DialogIcon::Critical, DialogButtons::Ok, DialogAnswer::Ok});
            // The printer is not kept here, so printing() stays false.
            Q_EMIT printDone(false);
            return;
        }
    }
    // Kept before the job starts, so printing() is true at once and printFinished accepts the end
    // signal.
    m_printer = std::move(printer);
    // A long document takes a while: the pupil sees that KEO is at work.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A file is written by the engine itself, as text and pictures that stay sharp and small;
    // a printer gets the pages drawn.
    if (m_printer->outputFormat() == QPrinter::PdfFormat)
        m_page->printToPdf(m_printer->outputFileName(), m_printer->pageLayout(),
                           m_printer->pageRanges());
    else
        m_view->print(m_printer.get());
}

void docBrowser::printFinished(bool ok)
{
    if (!m_printer)
        return;
    // Moving the printer out clears printing() before the message is shown, so a second end signal
    // finds nothing and returns.
    const std::shared_ptr<QPrinter> printer = std::move(m_printer);
    QApplication::restoreOverrideCursor();
    if (!ok)
        m_dialogs.message({QString(),
                           QStringLiteral("Erreur d'impression : ") +
                               (printer && printer->outputFormat() == QPrinter::PdfFormat
                                    ? QStringLiteral("le fichier « %1 » n'a pas pu être écrit.")
                                          .arg(QDir::toNativeSeparators(printer->outputFileName()))
                                    : QStringLiteral("l'imprimante n'a pas accepté le document.")),
                           DialogIcon::Critical, DialogButtons::Ok, DialogAnswer::Ok});
    // Emitted on success and on failure alike.
    Q_EMIT printDone(ok);
}

} // namespace keo

/*
 * Implements the history page browser: a web view over a HistPage, a rebar holding two toolbars
 * and the "Document actif :" list, a hidden find bar, and a capture path that ends in
 * CreateNewFragment. Every main toolbar click arrives at tbrButtons_ButtonClick with its index.
 * The two copy buttons start an asynchronous capture guarded by a serial number and a two-minute
 * single-shot timer, so a late answer is ignored after a newer capture or a timeout. Only a local
 * page gives a non-empty DocumentURL, and without one nothing is copied.
 */
#include "HistBrowser.h"

#include "HistBrowserFindBar.h"
#include "HistBrowserImages.h"
#include "core/base/AppSettings.h"
#include "core/base/Dialogs.h"
#include "core/notes/HtmlClipboard.h"
#include "core/notes/NotesTree.h"
#include "platform/web/FrenchContextMenu.h"
#include "platform/web/HistPage.h"
#include "platform/web/HtmlClipboard.h"
#include "ui/shell/RebarBand.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QShortcut>
#include <QSignalBlocker>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace keo {
namespace {

// Two minutes, in milliseconds, for m_captureLimit.
constexpr int kCaptureLimitMs = 120 * 1000;

QUrl addressOf(const QString& url)
{
    if (url.trimmed().isEmpty())
        return QUrl(QStringLiteral("about:blank"));
    if (url.startsWith(u'/'))
        return QUrl::fromLocalFile(url);
    return QUrl(url);
}

} // namespace

HistBrowser::HistBrowser(Dialogs& dialogs, AppSettings& settings, QWidget* parent)
    : QWidget(parent), m_dialogs(dialogs), m_settings(settings),
      m_page(new HistPage(settings.UsersFolder, this)), m_view(new QWebEngineView(this)),
      m_toolbar(new QToolBar(this)), m_utility(new QToolBar(this)),
      m_documents(new QComboBox(this)), m_findBar(new HistBrowserFindBar(this))
{
    m_view->setPage(m_page);
    frenchContextMenu(m_view);
    // The find bar searches through this same page object.
    m_findBar->setPage(m_page);
    buildToolbars();

    m_documents->setEditable(false);
    m_documents->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_documents->setMinimumContentsLength(16);
    connect(m_documents, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Index −1 comes from clearing the list or selecting nothing, and it is not reported.
        if (index >= 0)
            Q_EMIT ActiveDocSelected(index);
    });

    auto* rebar = new QWidget(this);
    auto* bands = new QHBoxLayout(rebar);
    bands->setContentsMargins(0, 0, 0, 0);
    bands->setSpacing(2);
    bands->addWidget(new RebarBand(QString(), m_toolbar, rebar));
    bands->addWidget(new RebarBand(QString(), m_utility, rebar), 0);
    // Only this band gets stretch factor 1, so the document list takes the rebar's spare width.
    bands->addWidget(new RebarBand(QStringLiteral("Document actif :"), m_documents, rebar), 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(rebar);
    layout->addWidget(m_findBar);
    layout->addWidget(m_view, 1);

    auto* find = new QShortcut(QKeySequence::Find, this);
    // WidgetWithChildrenShortcut makes the platform Find key fire only while focus is in this
    // browser or one of its children.
    find->setContext(Qt::WidgetWithChildrenShortcut);
    connect(find, &QShortcut::activated, this, &HistBrowser::openSearch);

    // The address is passed as a function so it is read at copy time rather than fixed at
    // construction.
    HtmlClipboard::markCopiesOf(m_view, [this] { return DocumentURL(); });

    m_captureLimit.setSingleShot(true);
    m_captureLimit.setInterval(kCaptureLimitMs);
    connect(&m_captureLimit, &QTimer::timeout, this, [this] {
        // Bumping the serial first makes any capture answer that still arrives drop out, so the
        // timeout gives the only failure message.
        ++m_captureSerial;
        copyRefused(QStringLiteral("Copie impossible !"));
    });
}

HistBrowser::~HistBrowser()
{
    // The view goes first: its page is a child of this widget.
    delete m_view;
}

void HistBrowser::buildToolbars()
{
    const QList<QIcon> images = histBrowserImageStrip();
    m_toolbar->setIconSize(QSize(16, 16));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    struct Entry
    {
        int image;
        QString caption;
        QString tip;
        bool checkable;
    };
    // Entry order must match the Button enum, since each action's position in m_buttons is the
    // index its click passes on. Image 4 is skipped here because it goes to Visionneur seul on the
    // utility toolbar; the search button uses image 5.
    const Entry entries[] = {
        {0, QStringLiteral("Copier tout"), QStringLiteral("Copier tout"), false},
        {1, QStringLiteral("Copier la sélection"), QStringLiteral("Copier la sélection"), false},
        {2, QStringLiteral("Sélection rapide"),
         QStringLiteral("sélection automatique du fragment\nsous la souris par simple clic"), true},
        {3, QString(),
         QStringLiteral("sélection automatique du fragment englobant\nla sélection courante"),
         false},
        {5, QString(), QStringLiteral("rechercher dans cette page"), false},
    };
    for (const Entry& entry : entries) {
        QAction* action = m_toolbar->addAction(images.value(entry.image), entry.caption);
        action->setToolTip(entry.tip);
        action->setCheckable(entry.checkable);
        // The index is read before the append, so it equals the entry's position: 0 for Copier
        // tout up to 4 for the search button.
        const int index = static_cast<int>(m_buttons.size());
        connect(action, &QAction::triggered, this,
                [this, index] { tbrButtons_ButtonClick(index); });
        m_buttons.append(action);
    }

    m_utility->setIconSize(QSize(16, 16));
    // value() gives an empty icon rather than failing if the strip is shorter.
    m_viewerOnly = m_utility->addAction(images.value(4), QString());
    m_viewerOnly->setToolTip(QStringLiteral("Visionneur seul"));
    m_viewerOnly->setCheckable(true);
    connect(m_viewerOnly, &QAction::triggered, this,
            [this](bool checked) { Q_EMIT DisplayHistory(!checked); });
}

QAction* HistBrowser::button(Button which) const
{
    // value() gives nullptr for an index outside the list.
    return m_buttons.value(which);
}

bool HistBrowser::quickSelection() const
{
    return m_page->quickSelection();
}

void HistBrowser::Navigate(const QString& url)
{
    const QUrl address = addressOf(url);
    // Offline mode is set before any load, the about:blank fallback included.
    m_page->setOffline(true);
    // A local address that the page allows but whose file is missing gets a warning naming the
    // path and then a blank page; any other address is passed to load unchanged.
    if (address.isLocalFile() && m_page->allowed(address) &&
        !QFileInfo(address.toLocalFile()).isFile()) {
        m_dialogs.message({QStringLiteral("Attention"),
                           QStringLiteral("La copie locale de cette page est introuvable :") +
                               QStringLiteral("\r\n") + address.toLocalFile(),
                           DialogIcon::Warning, DialogButtons::Ok, DialogAnswer::Ok});
        m_page->load(QUrl(QStringLiteral("about:blank")));
        return;
    }
    m_page->load(address);
}

void HistBrowser::ShowCopyUnavailable()
{
    m_page->showText(QStringLiteral("copie indisponible"));
}

QString HistBrowser::DocumentURL() const
{
    const QUrl url = m_page->url();
    // Non-local pages, about:blank included, give an empty string, which capture treats as nothing
    // to copy.
    if (!url.isLocalFile())
        return QString();
    return url.toString();
}

QString HistBrowser::DocumentPath() const
{
    const QUrl url = m_page->url();
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

void HistBrowser::DisplayDocs(const QStringList& rootTitles, int index)
{
    {
        // While the blocker lives, clear and addItems emit no ActiveDocSelected; only the
        // setCurrentIndex made after it is reported. An index out of range, such as 3 with two
        // titles, leaves nothing selected.
        const QSignalBlocker quiet(m_documents);
        m_documents->clear();
        m_documents->addItems(rootTitles);
        m_documents->setCurrentIndex(-1);
    }
    if (index >= 0 && index < m_documents->count())
        m_documents->setCurrentIndex(index);
}

void HistBrowser::DisplayDocs(const NotesTree& tree, int index)
{
    QStringList titles;
    // Titles follow the order of the tree's root child keys.
    for (const QString& key : tree.childKeys())
        titles << tree.text(key);
    DisplayDocs(titles, index);
}

void HistBrowser::tbrButtons_ButtonClick(int index)
{
    // The clipboard only ever carries a capture: it starts and ends empty.
    HtmlClipboard::ClearClipboard();
    switch (index) {
    case CopyAll:
        capture(true);
        break;
    case CopyFrag:
        capture(false);
        break;
    case AutoSelect:
        // QAction has already toggled the checked state when triggered fires, so this reads the
        // new state.
        m_page->setQuickSelection(m_buttons.value(AutoSelect)->isChecked());
        break;
    case UpSelect:
        m_page->widenSelection();
        break;
    case Search:
        openSearch();
        break;
    default:
        break;
    }
}

void HistBrowser::capture(bool all)
{
    const QString address = DocumentURL();
    if (address.isEmpty()) {
        copyRefused(QStringLiteral("Copie impossible !"));
        return;
    }
    m_view->setFocus();
    // Each capture takes a fresh serial, so starting another capture, or a timeout, makes the
    // earlier answer be ignored; the timer restarts for the newest capture.
    const quint64 serial = ++m_captureSerial;
    m_captureLimit.start();
    auto done = [this, all, address, serial](const std::optional<QString>& html) {
        if (serial != m_captureSerial)
            return;
        m_captureLimit.stop();
        HtmlClipboard::ClearClipboard();
        // A missing answer always fails; an empty answer reads "Copie impossible !" for a
        // whole-page copy and "Sélection vide !" for a selection copy.
        if (!html || (all && html->isEmpty())) {
            copyRefused(QStringLiteral("Copie impossible !"));
            return;
        }
        if (html->isEmpty()) {
            copyRefused(QStringLiteral("Sélection vide !"));
            return;
        }
        // The source address is the one read when the capture started, even if another page has
        // loaded since.
        Q_EMIT CreateNewFragment(BuildHtmlFormat(*html, address));
    };
    if (all)
        m_page->captureAll(done);
    else
        m_page->captureSelection(done);
}

void HistBrowser::copyRefused(const QString& text)
{
    // The clipboard is cleared here too, so a refusal always leaves it empty.
    HtmlClipboard::ClearClipboard();
    m_dialogs.message({QStringLiteral("Attention"), text, DialogIcon::Critical, DialogButtons::Ok,
                       DialogAnswer::Ok});
}

void HistBrowser::openSearch()
{
    m_view->setFocus();
    m_findBar->open();
}

} // namespace keo

#include "FormDigest.h"

#include "core/base/AppSettings.h"
#include "core/base/Clock.h"
#include "core/base/Dialogs.h"
#include "core/base/ErrorHandler.h"
#include "core/base/ProgramFolder.h"
#include "core/notes/FragmentsFile.h"
#include "core/notes/TemplateChoice.h"
#include "core/shell/UserSession.h"
#include "core/users/User.h"
#include "platform/web/BrowserProfile.h"
#include "platform/web/FrenchContextMenu.h"
#include "platform/web/OfflineState.h"
#include "ui/base/KeyCodes.h"
#include "ui/base/KeyPreview.h"
#include "ui/history/HistoryCtl2.h"
#include "ui/notes/DigestHelpPage.h"
#include "ui/notes/DigestImages.h"
#include "ui/notes/DropTree.h"
#include "ui/notes/HistBrowser.h"
#include "ui/notes/HtmlEditor.h"
#include "ui/notes/MTSplitter.h"
#include "ui/notes/docBrowser.h"
#include "ui/resources/ImageStrip.h"
#include "ui/shell/RebarBand.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QRubberBand>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace keo {
namespace {

// The longest wait for the editor to write the fragment it holds when the window closes.
constexpr int kSaveLimitMs = 20000;

struct ButtonSpec
{
    const char* caption;
    const char* toolTip;
    DigestImage image;
};

// The width a pane needs for every button of its toolbar to show: the row that holds the
// toolbar at its full width, with on its right the margin it has on its left.
int widthShowingAll(const QWidget& pane, const QToolBar& toolbar)
{
    const QWidget* row = &toolbar;
    while (row->parentWidget() && row->parentWidget() != &pane)
        row = row->parentWidget();
    if (row->parentWidget() != &pane)
        return toolbar.sizeHint().width();
    return 2 * row->x() + row->sizeHint().width();
}

} // namespace

FormDigest::FormDigest(ErrorHandler& errors, Dialogs& dialogs, const Clock& clock,
                       AppSettings& settings, ProgramFolder& program, UserSession& session,
                       QWidget* parent)
    : QWidget(parent, Qt::Window), m_errors(errors), m_dialogs(dialogs), m_clock(clock),
      m_settings(settings), m_program(program), m_session(session), m_user(*session.CurrentUser),
      m_notes(std::make_unique<NoteTaking>(errors, dialogs, clock, session.Recorder(),
                                           TemplateChoice(settings, program),
                                           session.CurrentUser->files()))
{
    setObjectName(QStringLiteral("Digest"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kCaption);
    setWindowIcon(programIcon());
    previewKeys(this, &FormDigest::Form_KeyDown);
    m_saveLimit.setSingleShot(true);
    m_saveLimit.setInterval(kSaveLimitMs);
    // The editor never answered: what waited for it goes on.
    connect(&m_saveLimit, &QTimer::timeout, this, &FormDigest::runAfterSaves);
    Form_Load();
}

FormDigest::~FormDigest() = default;

void FormDigest::Form_Load()
{
    Procedure proc(m_errors, "Digest", "Form_Load");
    // 1 to 3: where to return, the opening line, the patterns of the current template.
    m_notes->Ouverture();

    // 4: the toolbar and the panes.
    buildBar();
    buildPanes();
    connectControls();
    attachPanes();
    m_splitter4help->setRightOrBottomVisible(false);
    button(HistoriqueEtNotes)->setChecked(true);
    showLayout(HistoriqueEtNotes);

    // 5: the window shown with the user's name, the page browser blank.
    setWindowTitle(m_user.Name + QStringLiteral(" - ") + kCaption);
    // Laid out at once at about the size it will have maximised, the window manager being
    // slower: the tree's share is taken from that width.
    if (const QScreen* shown = screen())
        resize(shown->availableGeometry().size());
    showMaximized();
    m_histBrowser->Navigate(QStringLiteral("about:blank"));
    QCoreApplication::processEvents();
    // The tree keeps its width when the window is resized: the width it has in the maximised
    // window, not the one the panes had before it was first laid out.
    m_splitterFrag->setFixedPane(SplitterLayout::FixedFirst);
    // On a small screen too, the buttons of the tree's and the history's toolbars show.
    m_splitterFrag->setMinimumLengths(widthShowingAll(*m_tree, *m_tree->tbrButtons()), 0);
    m_splitterNav->setMinimumLengths(widthShowingAll(*m_historique, *m_historique->Toolbar()), 0);

    // 6: the notes as they were saved.
    m_tree->Init();
    m_tree->RebuildFragsTree(LoadFragmentsFile(m_errors, m_user.files()));

    // 7: the history viewer replays the local copies.
    m_notes->setHelpLoaded(false);
    m_historique->CachedURL = true;
    m_historique->ModeProf = m_session.ModeProf;
    m_historique->NavLocale = true;
    m_historique->Init();
}

void FormDigest::buildBar()
{
    static const ButtonSpec specs[] = {
        {"Fermer", "Fermer la fenêtre", DigestImage::Fermer},
        {nullptr, nullptr, DigestImage::Fermer},
        {"Historique seul", "Afficher uniquement l'historique", DigestImage::HistoriqueSeul},
        {"Historique et notes", "Afficher l'historique et les notes",
         DigestImage::HistoriqueEtNotes},
        {"Notes seules", "Afficher uniquement les notes", DigestImage::NotesSeules},
        {nullptr, nullptr, DigestImage::Fermer},
        {"Naviguer", "Naviguer sur Internet", DigestImage::Naviguer},
        {nullptr, nullptr, DigestImage::Fermer},
        {"Aide", "Panneau d'aide", DigestImage::Aide},
    };
    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("cToolbar1"));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolbar->setIconSize(QSize(24, 24));
    auto* disposition = new QActionGroup(this);
    disposition->setExclusive(true);
    for (int index = 0; index < int(std::size(specs)); ++index) {
        const ButtonSpec& spec = specs[index];
        QAction* action = spec.caption ? m_toolbar->addAction(digestIcon(spec.image),
                                                              QString::fromUtf8(spec.caption))
                                       : m_toolbar->addSeparator();
        if (spec.caption)
            action->setToolTip(QString::fromUtf8(spec.toolTip));
        if (index >= HistoriqueSeul && index <= NotesSeules) {
            action->setCheckable(true);
            disposition->addAction(action);
        }
        if (index == Aide)
            action->setCheckable(true);
        if (spec.caption)
            connect(action, &QAction::triggered, this,
                    [this, index] { Toolbar1_ButtonClick(index); });
        m_buttons << action;
    }
}

void FormDigest::buildPanes()
{
    const auto splitter = [](const char* name, QWidget* parent) {
        auto* s = new MTSplitter(parent);
        s->setObjectName(QLatin1String(name));
        s->setHotSplit(false);
        return s;
    };
    m_splitter4help = splitter("MTSplitter4help", this);
    m_splitter4help->setTileMode(SplitterLayout::SideBySide);
    m_splitter4help->setTilePercent(80);

    m_splitterTop = splitter("MTSplitterTop", m_splitter4help);
    m_splitterTop->setTileMode(SplitterLayout::Stacked);
    m_splitterTop->setTilePercent(50);

    m_splitterNav = splitter("MTSplitterNav", m_splitterTop);
    m_splitterNav->setTileMode(SplitterLayout::SideBySide);
    m_splitterNav->setMaxTilePercent(50);
    m_splitterNav->setTilePercent(30);

    m_splitterFrag = splitter("MTSplitterFrag", m_splitterTop);
    m_splitterFrag->setTileMode(SplitterLayout::SideBySide);
    m_splitterFrag->setMaxTilePercent(50);
    m_splitterFrag->setTilePercent(30);

    m_historique = new HistoryCtl2(m_dialogs, m_settings, m_session, m_splitterNav);
    m_historique->setObjectName(QStringLiteral("HistoryCtl"));
    m_histBrowser = new HistBrowser(m_dialogs, m_settings, m_splitterNav);
    m_histBrowser->setObjectName(QStringLiteral("HistBrowser1"));

    m_tree = new DropTree(m_errors, m_dialogs, m_splitterFrag);
    m_tree->setObjectName(QStringLiteral("DropTree1"));
    m_docBrowser = new docBrowser(m_errors, m_dialogs, m_settings, m_program, m_splitterFrag);
    m_docBrowser->setObjectName(QStringLiteral("docBrowser1"));
    m_editor = new HtmlEditor(m_dialogs, m_splitterFrag);
    m_editor->setObjectName(QStringLiteral("HtmlEditor1"));
    m_editor->hide();

    m_help = new QWebEngineView(m_splitter4help);
    m_help->setObjectName(QStringLiteral("WebBrowserHelp"));
    m_help->setPage(new QWebEnginePage(BrowserProfile(), m_help));
    frenchContextMenu(m_help);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(new RebarBand(QString(), m_toolbar, this));
    layout->addWidget(m_splitter4help, 1);
}

void FormDigest::attachPanes()
{
    Procedure proc(m_errors, "Digest", "attachePanneaux");
    proc.step(1, [&] {
        m_splitterNav->AttachObjects(m_historique, m_histBrowser);
        m_splitterFrag->AttachObjects(m_tree, m_docBrowser);
        m_splitterTop->AttachObjects(m_splitterNav, m_splitterFrag);
        m_splitter4help->AttachObjects(m_splitterTop, m_help);
    });
}

QAction* FormDigest::button(int index) const
{
    return m_buttons.value(index);
}

void FormDigest::Toolbar1_ButtonClick(int index)
{
    Procedure proc(m_errors, "Digest", "Toolbar1_ButtonClick", {QString::number(index)});
    switch (index) {
    case Fermer:
        m_notes->returnToMainWindow();
        close();
        break;
    case HistoriqueSeul:
    case HistoriqueEtNotes:
    case NotesSeules:
        showLayout(index);
        break;
    case Naviguer:
        closeToBar(QString());
        break;
    case Aide:
        showHelp(button(Aide)->isChecked());
        break;
    default:
        break;
    }
}

void FormDigest::showLayout(int index)
{
    m_splitterTop->setLeftOrTopVisible(index != NotesSeules);
    m_splitterTop->setRightOrBottomVisible(index != HistoriqueSeul);
    m_splitterTop->Refresh();
}

void FormDigest::showHelp(bool visible)
{
    if (!m_notes->helpLoaded()) {
        m_notes->setHelpLoaded(true);
        LoadHelpPage(m_help, m_program.HelpFile, m_notes->helpAddress());
    }
    m_splitter4help->setRightOrBottomVisible(visible);
    m_splitter4help->Refresh();
}

void FormDigest::closeToBar(const QString& adresse)
{
    hide();
    m_notes->returnToBar(adresse);
    close();
}

void FormDigest::Form_KeyDown(int keyCode, int shift, bool& handled)
{
    Procedure proc(m_errors, "Digest", "Form_KeyDown",
                   {QString::number(keyCode), QString::number(shift)});
    if (keyCode == kKeyF1) {
        Q_EMIT helpRequested(kHelpTopic);
        handled = true;
    }
}

void FormDigest::closeEvent(QCloseEvent* event)
{
    if (m_state == State::Closed) {
        event->accept();
        return;
    }
    m_inCloseEvent = true;
    const bool fini = Form_Unload();
    m_inCloseEvent = false;
    if (fini)
        event->accept();
    else
        event->ignore();
}

bool FormDigest::Form_Unload()
{
    if (m_state != State::Open)
        return m_state == State::Closed;
    m_state = State::Closing;
    Procedure proc(m_errors, "Digest", "Form_Unload");
    // A closing window shows nothing more: the tree's pending timer, a late page or a click
    // would else render again and take KEO offline after it went back online.
    for (QObject* control :
         {static_cast<QObject*>(m_tree), static_cast<QObject*>(m_histBrowser),
          static_cast<QObject*>(m_historique), static_cast<QObject*>(m_docBrowser)})
        control->disconnect(this);
    SaveFragIfDirty();
    afterSaves([this] { finishClosing(); });
    return m_state == State::Closed;
}

void FormDigest::finishClosing()
{
    Procedure proc(m_errors, "Digest", "Form_Unload");
    m_notes->traceClosing();
    SetGlobalOffline(false);
    Q_EMIT closeHelpRequested();
    m_historique->CloseCtl();
    m_notes->saveNotes(m_tree->GetNodes());
    hide();
    m_state = State::Closed;
    Q_EMIT dechargee();
    if (!m_programEnding)
        Q_EMIT closed(m_notes->returnWindow(), m_notes->addressToOpen());
    // Ended later than its close event: the window closes now.
    if (!m_inCloseEvent)
        close();
}

void FormDigest::closeForProgramEnd()
{
    m_programEnding = true;
    if (m_state == State::Closed)
        return;
    if (m_state == State::Open)
        Form_Unload();
    if (m_state == State::Closed)
        return;
    // The program is ending: the editor's last write is awaited here, not in a later turn.
    QEventLoop attente;
    connect(this, &FormDigest::dechargee, &attente, &QEventLoop::quit);
    attente.exec();
    // No loop runs any more once the program has been told to quit: the rest of the closing
    // goes on without the editor's last write.
    if (m_state != State::Closed)
        runAfterSaves();
}

} // namespace keo

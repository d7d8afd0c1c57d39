// The editor's document: loading, saving and the states it reports.

#include "HtmlEditor.h"

#include "InsertTableDlg.h"
#include "core/base/Dialogs.h"
#include "core/base/KeoError.h"
#include "core/notes/FragmentText.h"
#include "core/notes/NotesFiles.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWebEngineLoadingInfo>
#include <QWebEngineView>
#include <sys/stat.h>
#include <utility>

namespace keo {
namespace {

const QString kLoadFailed = QStringLiteral("Fragment impossible à charger !");

// The reason a failed save gives, by the error number of the failure.
QString saveFailureReason(int number)
{
    switch (number) {
    case ErrorNumber::InvalidArgument:
        return QStringLiteral("Invalid argument");
    case ErrorNumber::PathNotFound:
    case ErrorNumber::FileNotFound:
        return QStringLiteral("Path not found");
    case ErrorNumber::DiskFull:
        return QStringLiteral("Disk is full");
    case ErrorNumber::PermissionDenied:
        return QStringLiteral("Access denied");
    default:
        return QStringLiteral("Unknown error");
    }
}

const QString kUnexpected = QStringLiteral("Unexpected error");

QString absolutePath(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// Only a regular file of a size the notes read is given to the engine.
bool loadableFile(const QString& path)
{
    struct stat info = {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    return S_ISREG(info.st_mode) && info.st_size <= notesfiles::kMaxNoteFileSize;
}

HtmlEditorPickers defaultPickers(Dialogs& dialogs)
{
    HtmlEditorPickers pickers;
    pickers.color = [](QWidget* parent, const QColor& initial) -> std::optional<QColor> {
        const QColor chosen = QColorDialog::getColor(initial, parent);
        return chosen.isValid() ? std::optional<QColor>(chosen) : std::nullopt;
    };
    pickers.font = [](QWidget* parent) -> std::optional<QFont> {
        bool ok = false;
        const QFont font = QFontDialog::getFont(&ok, parent);
        return ok ? std::optional<QFont>(font) : std::nullopt;
    };
    pickers.savePath = [](QWidget* parent) {
        return QFileDialog::getSaveFileName(parent, QString(), QString(),
                                            QStringLiteral("Documents HTML (*.htm *.html *.frg)"));
    };
    pickers.table = [&dialogs](QWidget* parent) {
        return InsertTableDlg::ask(dialogs, InsertTableParam(), parent);
    };
    return pickers;
}

} // namespace

HtmlEditor::HtmlEditor(Dialogs& dialogs, QWidget* parent)
    : QWidget(parent), m_dialogs(dialogs), m_pickers(defaultPickers(dialogs)),
      m_page(new EditorPage(this)), m_view(new QWebEngineView(this))
{
    m_view->setObjectName(QStringLiteral("DHTMLEdit1"));
    m_view->setPage(m_page);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    buildToolbars();
    buildFontLists();
    buildMenuBar();
    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("StatusBar1"));
    m_statusBar->setSizeGripEnabled(false);
    m_statusPanel = new QLabel(m_statusBar);
    m_statusBar->addWidget(m_statusPanel, 1);

    auto* rebar = new QWidget(this);
    rebar->setObjectName(QStringLiteral("cReBar1"));
    auto* bands = new QHBoxLayout(rebar);
    bands->setContentsMargins(0, 0, 0, 0);
    bands->setSpacing(4);
    bands->addWidget(m_utility);
    bands->addWidget(m_menuBar);
    bands->addWidget(m_fontCombo);
    bands->addWidget(m_fontSizeCombo);
    bands->addWidget(m_buttons);
    bands->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(rebar);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_statusBar);

    connect(m_page, &EditorPage::editorReady, this, &HtmlEditor::onEditorReady);
    connect(m_page, &EditorPage::stateReported, this, &HtmlEditor::applyState);
    connect(m_page, &EditorPage::dirtied, this, [this] { m_dirty = true; });
    connect(m_page, &EditorPage::bodyEvent, this, &HtmlEditor::onBodyEvent);
    connect(m_page, &QWebEnginePage::loadingChanged, this,
            [this](const QWebEngineLoadingInfo& info) {
                if (m_loadingPath.isEmpty() || !info.url().isLocalFile() ||
                    absolutePath(info.url().toLocalFile()) != m_loadingPath)
                    return;
                if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus)
                    onLoadFinished(true);
                else if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus ||
                         info.status() == QWebEngineLoadingInfo::LoadStoppedStatus)
                    // A file the engine would rather download stops its load.
                    onLoadFinished(false);
            });
    connect(m_view, &QWidget::customContextMenuRequested, this, &HtmlEditor::onContextMenu);
    updateDisplay();
}

HtmlEditor::~HtmlEditor()
{
    // The engine answers the scripts still running when its page goes, after this editor is
    // gone: their callbacks must not even look at it.
    *m_alive = false;
}

EditorDom HtmlEditor::DocDOM() const
{
    return EditorDom(m_page);
}

void HtmlEditor::DocLoadURL(const QString& path)
{
    m_docUrl = path;
    m_loadedPath.clear();
    m_dirty = false;
    // Until it is replaced, the former document is only shown.
    updateDisplay();
    if (m_pendingSaves > 0) {
        m_pendingLoad = path;
        return;
    }
    startLoad(path);
}

void HtmlEditor::startLoad(QString path)
{
    m_pendingLoad.clear();
    m_loadingPath = absolutePath(path);
    m_loadFinished = false;
    m_editorReady = false;
    if (path.isEmpty() || !loadableFile(m_loadingPath) || !m_page->loadFile(m_loadingPath))
        loadFailed();
}

void HtmlEditor::loadFailed()
{
    m_loadingPath.clear();
    m_dialogs.message({QString(), kLoadFailed, DialogIcon::Critical});
}

void HtmlEditor::onLoadFinished(bool ok)
{
    if (!ok) {
        loadFailed();
        return;
    }
    m_loadFinished = true;
    if (m_editorReady)
        completeLoad();
}

void HtmlEditor::onEditorReady(const QStringList& blockFormats, const QJsonObject& state)
{
    if (m_loadingPath.isEmpty() || absolutePath(m_page->url().toLocalFile()) != m_loadingPath)
        return;
    m_editorReady = true;
    m_readyFormats = blockFormats;
    m_readyState = state;
    if (m_loadFinished)
        completeLoad();
}

void HtmlEditor::completeLoad()
{
    m_loadedPath = m_loadingPath;
    m_loadingPath.clear();
    m_dirty = false;
    m_documentLoaded = true;
    if (!m_formatsFilled) {
        m_formatsFilled = true;
        fillFormatMenu(m_readyFormats);
    }
    // The views and the grid are the editor's settings, not the document's.
    runScript(QStringLiteral("setView"), {QStringLiteral("borders"), m_showBorders});
    runScript(QStringLiteral("setView"), {QStringLiteral("details"), m_showDetails});
    runScript(QStringLiteral("setSnapToGrid"), {m_snapToGrid});
    applyState(m_readyState);
    updateDisplay();
    Q_EMIT DocumentComplete();
}

bool HtmlEditor::SaveDoc(const QString& pathIn)
{
    if (m_loadedPath.isEmpty() || pathIn.isEmpty() || absolutePath(pathIn) != m_loadedPath)
        return false;
    return startSave(m_loadedPath, false);
}

bool HtmlEditor::SaveDocument(bool promptUser)
{
    if (!m_documentLoaded || (m_loadedPath.isEmpty() && !promptUser))
        return false;
    const QString path = promptUser ? m_pickers.savePath(this) : m_loadedPath;
    if (path.isEmpty())
        return false;
    return startSave(absolutePath(path), true);
}

int HtmlEditor::SaveChanges()
{
    if (!m_dirty)
        return 0;
    const DialogAnswer answer = m_dialogs.message(
        {QString(),
         QStringLiteral("The current document has changed.\r\n\r\nDo you want to save changes?"),
         DialogIcon::Warning, DialogButtons::YesNoCancel, DialogAnswer::Yes});
    if (answer == DialogAnswer::Cancel)
        return 2;
    if (answer == DialogAnswer::No)
        return 7;
    return SaveDocument(m_loadedPath.isEmpty()) ? 1 : 2;
}

bool HtmlEditor::startSave(const QString& path, bool collapse)
{
    ++m_pendingSaves;
    QPointer<HtmlEditor> self(this);
    m_page->run(QStringLiteral("keoEditor.html()"), [self, alive = m_alive, path,
                                                     collapse](const QVariant& html) {
        if (!*alive || !self)
            return;
        QString failure;
        if (html.typeId() != QMetaType::QString || html.toString().isEmpty()) {
            failure = kUnexpected;
        } else {
            try {
                notesfiles::writeBytes(path, FragmentFileBytes(html.toString()));
            } catch (const KeoError& error) {
                failure = saveFailureReason(error.number());
            }
        }
        if (failure.isEmpty()) {
            self->m_dirty = false;
            self->runScript(QStringLiteral("saved"), {});
        } else {
            self->m_dialogs.message(
                {QString(),
                 QStringLiteral("Error occurred while saving document: ") + failure + u'.',
                 DialogIcon::Critical, DialogButtons::Ok, DialogAnswer::Ok, true});
        }
        if (collapse)
            self->runScript(QStringLiteral("collapse"), {});
        Q_EMIT self->DocSaved(path, failure.isEmpty());
        self->finishSave();
    });
    return true;
}

void HtmlEditor::finishSave()
{
    if (--m_pendingSaves > 0 || m_pendingLoad.isEmpty())
        return;
    // Out of the engine's answer, which a load started from inside would never follow.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_pendingSaves == 0 && !m_pendingLoad.isEmpty())
                startLoad(m_pendingLoad);
        },
        Qt::QueuedConnection);
}

DecmdState HtmlEditor::QueryStatus(Decmd command) const
{
    if (!hasDocument())
        return DECMDF_DISABLED;
    const QString name = scriptCommandName(command);
    if (name.isEmpty() || !m_commands.contains(name))
        return DECMDF_NOTSUPPORTED;
    return commandState(m_commands.value(name).toObject());
}

void HtmlEditor::RefreshDisplay(std::function<void()> done)
{
    runScript(QStringLiteral("state"), {}, std::move(done));
}

void HtmlEditor::applyState(const QJsonObject& state)
{
    if (state.isEmpty())
        return;
    m_commands = state.value(QLatin1String("commands")).toObject();
    m_fontName = state.value(QLatin1String("fontName")).toString();
    m_fontSize = state.value(QLatin1String("fontSize")).toInt();
    m_block = state.value(QLatin1String("block")).toString();
    // A report made before a change may arrive after it: only a load or a save clears the
    // flag.
    if (state.value(QLatin1String("dirty")).toBool())
        m_dirty = true;
    updateDisplay();
    Q_EMIT DisplayChanged();
}

void HtmlEditor::runScript(const QString& function, const QJsonArray& arguments,
                           std::function<void()> after)
{
    const QByteArray list = QJsonDocument(arguments).toJson(QJsonDocument::Compact);
    const QString call = QStringLiteral("keoEditor.") + function + u'(' +
                         QString::fromUtf8(list.mid(1, list.size() - 2)) + u')';
    QPointer<HtmlEditor> self(this);
    m_page->run(call, [self, alive = m_alive, after](const QVariant& result) {
        if (!*alive || !self)
            return;
        const QJsonObject state = QJsonObject::fromVariantMap(result.toMap());
        if (state.value(QLatin1String("kind")).toString() == QLatin1String("state"))
            self->applyState(state);
        if (after)
            after();
    });
}

void HtmlEditor::onBodyEvent(EditorPage::BodyEvent event, bool* allow)
{
    bool cancel = false;
    switch (event) {
    case EditorPage::BodyEvent::Paste:
        Q_EMIT BodyBeforePaste(&cancel);
        if (!cancel)
            Q_EMIT BodyPaste(&cancel);
        break;
    case EditorPage::BodyEvent::DragStart:
        Q_EMIT BodyDragStart(&cancel);
        break;
    case EditorPage::BodyEvent::Drop:
        Q_EMIT BodyDrop(&cancel);
        break;
    }
    *allow = !cancel;
}

} // namespace keo

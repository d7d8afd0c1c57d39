/*
 * Links KEO's views to the system clipboard and to drags, and reads back the marks they carry. A
 * SourceMarker, a child of its view, watches the view and its child widgets. A copy key or the
 * Copy/Cut action arms it for kCopyDelayMs. The next clipboard change within that time is then
 * replaced by the same data plus the view's address under kSourceMime. Drag data made inside the
 * view gets the mark directly. The static readers turn that mark into the HTML Format text, and
 * the paste path applies EditorPasteRules to the clipboard's facts.
 */
#include "HtmlClipboard.h"

#include "core/notes/HtmlClipboard.h"

#include <QClipboard>
#include <QDrag>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace keo {

const QString HtmlClipboard::kSourceMime = QStringLiteral("application/x-keo-source");

namespace {

// A copy reaches the clipboard a moment after the key or the menu that asked for it.
constexpr qint64 kCopyDelayMs = 3000;

QClipboard* clipboard()
{
    return QGuiApplication::clipboard();
}

bool isCopyKey(QEvent* event)
{
    // Both event types count, so the copy arms the marker whichever of the two the view's widgets
    // receive.
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    return key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Cut);
}

// Watches one view: its copy keys and menu entries arm it, and the clipboard change that
// follows gets the view's address; drags leaving the view get it at once.
class SourceMarker : public QObject
{
public:
    SourceMarker(QWebEngineView* view, std::function<QString()> source)
        : QObject(view), m_view(view), m_source(std::move(source))
    {
        // The object name lets of() pick the marker out among a widget's children before trying a
        // cast.
        setObjectName(QStringLiteral("keo-source-marker"));
        watch(view);
        // Widgets already inside the view are watched now. Later ones are picked up through
        // ChildAdded.
        for (QWidget* child : view->findChildren<QWidget*>())
            watch(child);
        for (auto action : {QWebEnginePage::Copy, QWebEnginePage::Cut})
            connect(view->pageAction(action), &QAction::triggered, this, [this] { arm(); });
        // Every marker hears every clipboard change, but only an armed one acts on it.
        connect(clipboard(), &QClipboard::dataChanged, this, &SourceMarker::onClipboardChanged);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (isCopyKey(event)) {
            arm();
        } else if (event->type() == QEvent::ChildAdded) {
            QObject* child = static_cast<QChildEvent*>(event)->child();
            if (child->isWidgetType())
                watch(child);
            // A drag is made, given its data and started in one go: its data is marked as
            // soon as the drag runs.
            QTimer::singleShot(0, this, [this] { markDrags(); });
        }
        return QObject::eventFilter(watched, event);
    }

    QString source() const { return m_source ? m_source() : QString(); }

    // The marker of the watched view that `object` belongs to, if any.
    static const SourceMarker* of(const QObject* object)
    {
        // Climbs from the object through its parents and searches the children at each level. The
        // marker, a child of the view, is thus found from the view or any widget below it.
        for (; object; object = object->parent())
            for (const QObject* child : object->children())
                if (child->objectName() == QLatin1String("keo-source-marker"))
                    if (auto* marker = dynamic_cast<const SourceMarker*>(child))
                        return marker;
        return nullptr;
    }

private:
    void watch(QObject* object) { object->installEventFilter(this); }

    void arm() { m_armed.start(); }

    void onClipboardChanged()
    {
        // A change with no arm, or one more than three seconds after it, is left alone. A copy
        // made in another program is therefore not marked.
        if (!m_armed.isValid() || m_armed.elapsed() > kCopyDelayMs)
            return;
        const QMimeData* data = clipboard()->mimeData();
        // Data already marked, or holding neither HTML nor text, is not touched.
        if (!data || data->hasFormat(HtmlClipboard::kSourceMime) ||
            (!data->hasHtml() && !data->hasText()))
            return;
        // Disarmed at once: one arm marks a single clipboard change.
        m_armed.invalidate();
        // Every format of the current data is copied, so the marked data keeps everything the copy
        // put there.
        auto* marked = new QMimeData;
        for (const QString& format : data->formats())
            marked->setData(format, data->data(format));
        marked->setData(HtmlClipboard::kSourceMime, source().toUtf8());
        // Not from inside the clipboard's own notification.
        QTimer::singleShot(0, this, [data, marked] {
            // The replacement happens only if the clipboard still holds the data seen here. A
            // newer copy in between wins, and the marked data is dropped.
            if (clipboard()->mimeData() == data)
                clipboard()->setMimeData(marked);
            else
                delete marked;
        });
    }

    void markDrags()
    {
        if (!m_view)
            return;
        // Looks for drags among the view's children and marks each one whose data has no mark yet.
        for (QDrag* drag : m_view->findChildren<QDrag*>())
            if (QMimeData* data = drag->mimeData();
                data && !data->hasFormat(HtmlClipboard::kSourceMime))
                data->setData(HtmlClipboard::kSourceMime, source().toUtf8());
    }

    // A QPointer, so markDrags does nothing once the view is gone.
    QPointer<QWebEngineView> m_view;
    std::function<QString()> m_source;
    // Invalid while disarmed. It is started by arm and invalidated once a change has been marked.
    QElapsedTimer m_armed;
};

} // namespace

bool HtmlClipboard::GetHTMLinClipboard(QByteArray& htmlFormat)
{
    htmlFormat = HtmlFormatOf(clipboard()->mimeData());
    // HtmlFormatOf gives an empty text when there is no data or no HTML, so empty means false.
    return !htmlFormat.isEmpty();
}

bool HtmlClipboard::GetTEXTinClipboard(QString& text)
{
    const QMimeData* data = clipboard()->mimeData();
    if (!data || !data->hasText())
        return false;
    text = data->text();
    return true;
}

bool HtmlClipboard::ClearClipboard()
{
    clipboard()->clear();
    const QMimeData* data = clipboard()->mimeData();
    // Success is judged by reading back: the clipboard holds no data, or data with no formats.
    return !data || data->formats().isEmpty();
}

void HtmlClipboard::SetTextOnly(const QString& text)
{
    clipboard()->clear();
    auto* data = new QMimeData;
    data->setText(text);
    clipboard()->setMimeData(data);
}

ClipboardFacts HtmlClipboard::Facts()
{
    ClipboardFacts facts;
    const QMimeData* data = clipboard()->mimeData();
    if (!data)
        return facts;
    facts.hasHtml = data->hasHtml();
    facts.hasText = data->hasText();
    facts.keoSource = SourceOf(data);
    return facts;
}

bool HtmlClipboard::PasteIntoFragment(Dialogs& dialogs, const QString& fragmentAddress,
                                      const QString& userFolder)
{
    // The outcome comes from EditorPasteRules. Only the text-only case changes the clipboard here.
    switch (EditorPasteRules::paste(dialogs, Facts(), fragmentAddress, userFolder)) {
    case PasteOutcome::Paste:
        return true;
    case PasteOutcome::PasteTextOnly: {
        QString text;
        // The clipboard is reduced to its plain text before the paste goes ahead. If no text can
        // be read, `text` stays empty and the clipboard then holds an empty text.
        GetTEXTinClipboard(text);
        SetTextOnly(text);
        return true;
    }
    case PasteOutcome::Cancel:
        break;
    }
    return false;
}

QString HtmlClipboard::SourceOf(const QMimeData* data)
{
    if (!data || !data->hasFormat(kSourceMime))
        return QString();
    return QString::fromUtf8(data->data(kSourceMime));
}

QString HtmlClipboard::DragSourceOf(const QMimeData* data, const QObject* dragSource)
{
    const QString mark = SourceOf(data);
    // A mark in the data wins. The marker of the view the drag source belongs to is the fallback.
    if (!mark.isEmpty())
        return mark;
    const SourceMarker* marker = SourceMarker::of(dragSource);
    return marker ? marker->source() : QString();
}

QByteArray HtmlClipboard::HtmlFormatOf(const QMimeData* data, const QObject* dragSource)
{
    if (!data || !data->hasHtml())
        return QByteArray();
    // The source address, possibly empty, goes to BuildHtmlFormat for the SourceURL line.
    return BuildHtmlFormat(data->html(), DragSourceOf(data, dragSource));
}

void HtmlClipboard::markCopiesOf(QWebEngineView* view, std::function<QString()> source)
{
    // The marker is parented to the view and dies with it. A null view is ignored.
    if (view)
        new SourceMarker(view, std::move(source));
}

} // namespace keo

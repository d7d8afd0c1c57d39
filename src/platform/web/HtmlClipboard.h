#pragma once

#include "core/notes/EditorPasteRules.h"

#include <QByteArray>
#include <QString>
#include <functional>

class QMimeData;
class QObject;
class QWebEngineView;

namespace keo {

// KEO's side of the system clipboard, and of the drags of its views. HTML travels as
// `text/html`; when one of KEO's views copies or drags it, the address the view shows goes
// beside it under `kSourceMime`, so that KEO knows where HTML came from: HTML without that
// mark comes from outside KEO.
class HtmlClipboard
{
public:
    static const QString kSourceMime;

    // The clipboard's HTML as the "HTML Format" text, with "SourceURL:" the address of the
    // KEO view it came from (none from outside KEO); false when it holds no HTML.
    static bool GetHTMLinClipboard(QByteArray& htmlFormat);
    static bool GetTEXTinClipboard(QString& text);
    static bool ClearClipboard();
    // Empties the clipboard and puts `text` on it as plain text only.
    static void SetTextOnly(const QString& text);

    // What a paste into a fragment has to know of the clipboard.
    static ClipboardFacts Facts();
    // The paste rules of the fragment being edited, applied to the clipboard: true lets the
    // paste go ahead. When the person accepts the text of outside HTML, the clipboard then
    // holds that text alone.
    static bool PasteIntoFragment(Dialogs& dialogs, const QString& fragmentAddress,
                                  const QString& userFolder);
    // The mark of data copied or dragged from a KEO view; empty when there is none.
    static QString SourceOf(const QMimeData* data);
    // Dropped or pasted data as the "HTML Format" text, as for the clipboard; empty when the
    // data holds no HTML. For a drop, `dragSource` is the drop event's source: data dragged
    // out of a watched view carries its address even when its mark did not reach the data.
    static QByteArray HtmlFormatOf(const QMimeData* data, const QObject* dragSource = nullptr);
    // The address of the watched view a drag comes from, its mark first; empty when none.
    static QString DragSourceOf(const QMimeData* data, const QObject* dragSource);

    // From now on, what the person copies or cuts in `view` (keys or menu) and what he drags
    // out of it carry the address `source` gives at that moment.
    static void markCopiesOf(QWebEngineView* view, std::function<QString()> source);
};

} // namespace keo

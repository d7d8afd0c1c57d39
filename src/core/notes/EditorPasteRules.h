#pragma once

#include "core/base/Dialogs.h"

#include <QString>
#include <optional>

namespace keo {

// What the clipboard holds when the pupil pastes into the fragment being edited.
struct ClipboardFacts
{
    bool hasHtml = false;
    bool hasText = false;
    // The address of the KEO view the HTML was copied from; empty when it comes from outside
    // KEO.
    QString keoSource;
};

// What becomes of a paste once the person has answered.
enum class PasteOutcome { Paste, PasteTextOnly, Cancel };

// The rule's answer before anything is shown: what to do, and the box to show first.
struct PasteDecision
{
    enum Kind {
        Paste,         // goes ahead as it is
        Refuse,        // cancelled, after the box when there is one
        OfferTextOnly, // the box asks; OK pastes the plain text alone, Cancel cancels
    };
    Kind kind = Paste;
    std::optional<MessageBox> box;
};

// What may enter a fragment in the editor: a fragment keeps its link with the page it was
// taken from, so HTML may only move inside the fragment itself. HTML of another fragment or
// of a page KEO shows is refused, HTML from outside KEO only as its plain text.
class EditorPasteRules
{
public:
    // `fragmentAddress` is the fragment being edited, `userFolder` the user's folder; both
    // as paths or "file:" addresses.
    static PasteDecision decidePaste(const ClipboardFacts& facts, const QString& fragmentAddress,
                                     const QString& userFolder);
    // The decision with its box shown through `dialogs`.
    static PasteOutcome paste(Dialogs& dialogs, const ClipboardFacts& facts,
                              const QString& fragmentAddress, const QString& userFolder);

    // Before paste: always answered yes; the paste itself decides.
    static bool beforePaste() { return true; }

    // A drag that starts inside the fragment's body; its end, wherever it ended.
    void dragStarted() { m_internalDrag = true; }
    void dragEnded() { m_internalDrag = false; }
    bool internalDrag() const { return m_internalDrag; }
    // A drop on the body: true lets it go ahead (content moved inside the fragment); a drop
    // from outside the editor is refused after "Drop interdit !!".
    bool drop(Dialogs& dialogs);

    static MessageBox pasteImpossibleBox();
    static MessageBox otherFragmentBox();
    static MessageBox textOnlyQuestion();
    static MessageBox dropRefusedBox();

private:
    bool m_internalDrag = false;
};

} // namespace keo

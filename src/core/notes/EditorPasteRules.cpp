/*
 * Decides what may enter the fragment being edited. decidePaste only classifies: it compares the
 * clipboard's source with the fragment and the user's folder, and returns a kind with an optional
 * box. paste shows that box through Dialogs and turns the answer into an outcome. drop depends on
 * dragStarted having set the internal-drag flag, and each drop clears that flag.
 */
#include "EditorPasteRules.h"

#include <QDir>
#include <QUrl>

namespace keo {
namespace {

const QString kKeo = QStringLiteral("K.E.O.");
const QString kCrLf = QStringLiteral("\r\n");

// A path or a "file:" address as a clean path, to compare the two forms.
QString localPath(const QString& address)
{
    QString path = address;
    if (path.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        path = QUrl(address).toLocalFile();
    path.replace(u'\\', u'/');
    return path.isEmpty() ? QString() : QDir::cleanPath(path);
}

// The trailing slash is added so that "/u/abc" is not taken to lie in "/u/ab"; a folder already
// ending in "/" is used as it is.
bool liesIn(const QString& path, const QString& folder)
{
    if (path.isEmpty() || folder.isEmpty())
        return false;
    return path == folder || path.startsWith(folder.endsWith(u'/') ? folder : folder + u'/');
}

} // namespace

MessageBox EditorPasteRules::pasteImpossibleBox()
{
    return {kKeo, QStringLiteral("Copie impossible !"), DialogIcon::Warning, DialogButtons::Ok,
            DialogAnswer::Ok};
}

MessageBox EditorPasteRules::otherFragmentBox()
{
    return {kKeo,
            QStringLiteral("La copie d'un extrait HTML à partir d'un autre extrait est interdite") +
                kCrLf + QStringLiteral("car la référence au document d'origine est alors perdue.") +
                kCrLf + QStringLiteral("Créer plutôt un autre fragment en utilisant les boutons") +
                kCrLf + QStringLiteral("\"Copier tout\" ou \"Copier la sélection\"") + kCrLf +
                QStringLiteral(
                    "situés dans le visualisateur associé à l'historique des pages visitées."),
            DialogIcon::Critical, DialogButtons::Ok, DialogAnswer::Ok};
}

MessageBox EditorPasteRules::textOnlyQuestion()
{
    return {kKeo,
            QStringLiteral("Seule la copie du texte contenu dans un document HTML") + kCrLf +
                QStringLiteral("extérieur à K.E.O. est autorisée.") + kCrLf +
                QStringLiteral("Toute référence au document d'origine est alors perdue.") + kCrLf +
                QStringLiteral("Voulez-vous copier uniquement le texte ?"),
            DialogIcon::Question, DialogButtons::OkCancel, DialogAnswer::Ok};
}

MessageBox EditorPasteRules::dropRefusedBox()
{
    return {QString(), QStringLiteral("Drop interdit !!"), DialogIcon::None, DialogButtons::Ok,
            DialogAnswer::Ok};
}

// Cases in order: no HTML pastes the text when there is some, and otherwise refuses with
// pasteImpossibleBox. HTML from the edited fragment itself pastes. HTML from anywhere else under
// the user's folder is refused. Everything else, meaning outside KEO or a KEO view outside that
// folder, is offered as plain text, or silently refused when there is no text.
PasteDecision EditorPasteRules::decidePaste(const ClipboardFacts& facts,
                                            const QString& fragmentAddress,
                                            const QString& userFolder)
{
    if (!facts.hasHtml) {
        if (facts.hasText)
            return {PasteDecision::Paste, std::nullopt};
        return {PasteDecision::Refuse, pasteImpossibleBox()};
    }
    const QString source = localPath(facts.keoSource);
    // An empty source means the HTML came from outside KEO and goes straight to the text-only
    // rule.
    if (!source.isEmpty()) {
        const QString fragment = localPath(fragmentAddress);
        // An empty fragment address never matches, so an unsaved or unknown fragment cannot accept
        // its own HTML.
        if (!fragment.isEmpty() && source == fragment)
            return {PasteDecision::Paste, std::nullopt};
        // Anything else KEO shows of this user (another fragment, a page of his history, his
        // rendered document) would lose the page it came from.
        if (liesIn(source, localPath(userFolder)))
            return {PasteDecision::Refuse, otherFragmentBox()};
    }
    if (!facts.hasText)
        return {PasteDecision::Refuse, std::nullopt};
    return {PasteDecision::OfferTextOnly, textOnlyQuestion()};
}

PasteOutcome EditorPasteRules::paste(Dialogs& dialogs, const ClipboardFacts& facts,
                                     const QString& fragmentAddress, const QString& userFolder)
{
    const PasteDecision decision = decidePaste(facts, fragmentAddress, userFolder);
    switch (decision.kind) {
    case PasteDecision::Paste:
        return PasteOutcome::Paste;
    case PasteDecision::Refuse:
        // A Refuse decision with no box cancels without a message.
        if (decision.box)
            dialogs.message(*decision.box);
        return PasteOutcome::Cancel;
    case PasteDecision::OfferTextOnly:
        // decidePaste always gives this kind a box, so it can be dereferenced here.
        return dialogs.message(*decision.box) == DialogAnswer::Ok ? PasteOutcome::PasteTextOnly
                                                                  : PasteOutcome::Cancel;
    }
    // Reached only with a kind value outside the enum.
    return PasteOutcome::Cancel;
}

bool EditorPasteRules::drop(Dialogs& dialogs)
{
    // The flag is cleared so that a later drop from outside is not taken for this drag.
    if (m_internalDrag) {
        m_internalDrag = false;
        return true;
    }
    dialogs.message(dropRefusedBox());
    return false;
}

} // namespace keo

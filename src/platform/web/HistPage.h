#pragma once

#include "NotesPage.h"

#include <QString>
#include <functional>
#include <optional>

namespace keo {

// The page of the history page browser: it replays the local copies of the users folder
// only, offline, without running their scripts (a copy is its page after they ran).
class HistPage : public NotesPage
{
    Q_OBJECT

public:
    explicit HistPage(const QString& usersFolder, QObject* parent = nullptr);

    // Whether the address may be shown: a file of the users folder, or the blank page.
    bool allowed(const QUrl& url) const;
    // Shows that text alone, in the place of a copy.
    void showText(const QString& text);

    // The selection, or the whole page after selecting it, as HTML. `done` gets the HTML, an
    // empty text when nothing is selected, or nothing when the page could not be read.
    using Capture = std::function<void(const std::optional<QString>& html)>;
    void captureSelection(Capture done);
    void captureAll(Capture done);
    // Quick selection: the element under the mouse highlighted, a click selects it. It
    // follows the page from one load to the next.
    void setQuickSelection(bool on);
    bool quickSelection() const { return m_quick; }
    void widenSelection();

protected:
    bool allowsNavigation(const QUrl& url, bool isMainFrame) const override;

private:
    void capture(const QString& call, Capture done);

    QString m_usersFolder;
    // The page of showText, the one document of its own kind allowed.
    QUrl m_text;
    bool m_quick = false;
};

} // namespace keo

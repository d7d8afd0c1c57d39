#pragma once

#include "core/capture/StyleCopy.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace keo {

// A page saved whole by the web engine, with its resources and the documents of its frames,
// in a temporary folder that goes with the last holder.
struct PageSnapshot
{
    bool ok = false;
    QString pageUrl;         // the page's address when it was saved
    QString mainFile;        // the page's HTML
    QString resourcesFolder; // its resources and its frames' documents
    std::shared_ptr<QTemporaryDir> folder;
    // The files its style names, fetched for the copies of its documents.
    std::shared_ptr<const FetchedStyleResources> style;
    // The files left out of its copies that the log has told of already: each is said once.
    std::shared_ptr<QSet<QString>> leftOutSaid = std::make_shared<QSet<QString>>();
    // The engine's saving was given up after that long (0: it was not): `ok` then says whether
    // the page as it stood was kept in its place, a partial copy. Said once in the log.
    int givenUpAfterMs = 0;
    std::shared_ptr<bool> givenUpSaid = std::make_shared<bool>(false);

    // The HTML file saved for the document of that frame path ("" for the page, "1/0" for the
    // first frame of the second frame): each saved document names its frames' files in
    // the order of the window's frames. Empty when the snapshot does not hold it.
    QString fileFor(const QString& framePath) const;
    // The address a saved HTML text says it comes from; empty when it does not tell.
    static QString savedFrom(const QString& text);
    // The text of a saved HTML file, decoded as its META says.
    static QString readSaved(const QString& file);
    // Removes the save folders that a KEO ended by force left in `tempFolder`: those of a
    // program that no longer runs. The number removed.
    static int removeLeftovers(const QString& tempFolder);
};

// Prepares the folder of one save and reads what the web engine wrote into it.
class PageSnapshotBuilder
{
public:
    explicit PageSnapshotBuilder(QString pageUrl);
    bool valid() const;
    QString target() const;
    // Where the page as it stands is written when the engine's saving is given up: not the
    // engine's own file, which its cancelling may still remove.
    QString partialTarget() const;
    QString resourcesFolder() const;
    void setGivenUp(int elapsedMs) { m_givenUpAfterMs = elapsedMs; }
    std::shared_ptr<const PageSnapshot> finish(bool completed);
    void setStyle(std::shared_ptr<const FetchedStyleResources> style)
    {
        m_style = std::move(style);
    }

private:
    std::shared_ptr<QTemporaryDir> m_folder;
    QString m_pageUrl;
    std::shared_ptr<const FetchedStyleResources> m_style;
    int m_givenUpAfterMs = 0;
};

} // namespace keo

/*
 * Indexes help pages by word counts and ranks them for a query. addPage folds the title and the
 * visible text into words and counts each one, and addPages feeds it the pages read from an
 * archive. search scores each page by prefix hits and orders the results.
 */
#include "HelpSearch.h"

#include "HelpArchive.h"
#include "HelpText.h"

#include <algorithm>

namespace keo {

QStringList HelpSearch::wordsOf(const QString& text)
{
    QStringList words;
    QString word;
    for (QChar c : text) {
        // Non-spacing marks stay inside a word, so that foldedWord strips them as accents instead
        // of the word being split there.
        if (c.isLetterOrNumber() || c.category() == QChar::Mark_NonSpacing) {
            word += c;
        } else if (!word.isEmpty()) {
            words.append(foldedWord(word));
            word.clear();
        }
    }
    if (!word.isEmpty())
        words.append(foldedWord(word));
    return words;
}

void HelpSearch::addPage(const QString& page, const QString& html)
{
    Page entry{page, pageTitle(html), {}};
    if (entry.title.isEmpty())
        entry.title = page;
    // The title is added to the text because pageText drops the title element; when the page has
    // no title, the words of its path are counted instead.
    for (const QString& word : wordsOf(entry.title + u' ' + pageText(html)))
        ++entry.words[word];
    m_pages.push_back(std::move(entry));
}

void HelpSearch::addPages(const HelpArchive& archive, const QStringList& pages)
{
    for (const QString& page : pages) {
        if (const auto bytes = archive.read(page))
            addPage(page, decodeHelpText(*bytes));
    }
}

QList<HelpSearch::Found> HelpSearch::search(const QString& words) const
{
    const QStringList asked = wordsOf(words);
    QList<Found> found;
    if (asked.isEmpty())
        return found;
    for (const Page& page : m_pages) {
        int total = 0;
        bool all = true;
        for (const QString& word : asked) {
            int hits = 0;
            // Each asked word adds the counts of every page word it begins. For example, "cop" on
            // a page with "copie" twice and "copier" once adds 3. A word with no hit at all drops
            // the page.
            for (auto it = page.words.cbegin(); it != page.words.cend(); ++it) {
                if (it.key().startsWith(word))
                    hits += it.value();
            }
            if (hits == 0) {
                all = false;
                break;
            }
            total += hits;
        }
        if (all)
            found.append({page.page, page.title, total});
    }
    std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        if (a.hits != b.hits)
            return a.hits > b.hits;
        return a.title.localeAwareCompare(b.title) < 0;
    });
    return found;
}

} // namespace keo

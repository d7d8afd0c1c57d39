#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <vector>

namespace keo {

class HelpArchive;

// The full-text search over the pages of a help file. A page answers when each word asked
// begins one of its words, case and accents aside.
class HelpSearch
{
public:
    struct Found
    {
        QString page;
        QString title;
        int hits = 0;
    };

    void addPage(const QString& page, const QString& html);
    // Every page of `pages`, read from the archive.
    void addPages(const HelpArchive& archive, const QStringList& pages);

    // Pages with the most hits first, then by title.
    QList<Found> search(const QString& words) const;

    static QStringList wordsOf(const QString& text);

private:
    struct Page
    {
        QString page;
        QString title;
        QHash<QString, int> words;
    };
    std::vector<Page> m_pages;
};

} // namespace keo

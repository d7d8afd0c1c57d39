#pragma once

#include "SiteMap.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace keo {

class HelpArchive;

// What the help window shows of a compiled help file: its topics by number, its first page,
// its contents and index.
class HelpBook
{
public:
    explicit HelpBook(const HelpArchive& archive);

    // The page of a numbered topic, when the file maps that number.
    std::optional<QString> topicPage(int topic) const;
    const QHash<int, QString>& topics() const { return m_topics; }
    // The page shown when nothing else is asked, or when the asked topic is missing.
    const QString& homePage() const { return m_home; }
    const QString& title() const { return m_title; }
    const QList<SiteMapEntry>& contents() const { return m_contents; }
    // Sorted as the reader looks words up.
    const QList<SiteMapEntry>& index() const { return m_index; }
    // The readable pages of the file.
    const QStringList& pages() const { return m_pages; }

    // The page of the file a stored name designates: compilers keep the path of the page
    // on the machine that compiled it.
    QString storedPage(const QString& name) const;

    // The first index line that begins like `typed` (case and accents aside); -1 for none.
    int indexLineFor(const QString& typed) const;

private:
    void readSystem(const HelpArchive& archive);
    void readTopics(const HelpArchive& archive);

    QStringList m_files;
    QStringList m_pages;
    QHash<int, QString> m_topics;
    QString m_home;
    QString m_title;
    QString m_contentsFile;
    QString m_indexFile;
    QList<SiteMapEntry> m_contents;
    QList<SiteMapEntry> m_index;
};

} // namespace keo

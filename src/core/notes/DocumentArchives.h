#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace keo {

class Dialogs;
class ErrorHandler;
class NotesTree;
class NotesTreeHost;

// The archives of documents, folders of the user folder's "rapports": the document pane's
// list, the archiving of the current document with its fragments, pages and rendering, the
// showing of an archive and its deletion.
class DocumentArchives : public QObject
{
    Q_OBJECT

public:
    DocumentArchives(ErrorHandler& errors, Dialogs& dialogs, NotesTreeHost& host, NotesTree& tree,
                     QObject* parent = nullptr);

    QStringList FillArchiveList() const;
    // The archives kept in a folder: the names of its sub-folders; none when it is missing.
    static QStringList ArchiveNames(const QString& folder);
    // Archives the current node; false when there was nothing to archive.
    bool ArchiveDoc();
    // Raises DisplayArchive with the archive's rapport.htm and returns that path.
    QString ArchiveBrowse(const QString& name);
    bool DeleteArchive(const QString& name);
    // The folder name, inside "rapports", of a document's archive.
    static QString ArchiveFolderName(const QString& title);

Q_SIGNALS:
    void DisplayArchive(const QString& ArcFileName);
    void archiveListChanged(const QStringList& names);

private:
    QString archivesFolder() const;

    ErrorHandler& m_errors;
    Dialogs& m_dialogs;
    NotesTreeHost& m_host;
    NotesTree& m_tree;
};

} // namespace keo

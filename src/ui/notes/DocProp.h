#pragma once

#include <QStringList>
#include <QWidget>

class QGroupBox;
class QPushButton;
class QTreeWidget;

namespace keo {

// The document pane under the notes tree: "Sauvegarder" and the list of the archives kept in
// the user's "rapports". It only tells its host, the tree, what was asked; the tree's model
// archives, opens and deletes (after its question).
class DocProp : public QWidget
{
    Q_OBJECT

public:
    explicit DocProp(QWidget* parent = nullptr);

    // One entry per archive folder of `folder`; none when the folder is missing.
    void FillArchiveList(const QString& folder);
    // The archives by name, as the tree's model lists them.
    void setArchiveNames(const QStringList& names);
    QStringList archiveNames() const;
    // The archive chosen in the list; empty when none.
    QString selectedArchive() const;

    QPushButton* Command_archiv() const { return m_archive; }
    QTreeWidget* TreeViewArchives() const { return m_archives; }
    QPushButton* CommandSupprimer() const { return m_delete; }

Q_SIGNALS:
    void ArchiveDoc();
    void ArchiveBrowse(const QString& name);
    void DeleteArchive(const QString& name);

private:
    QPushButton* m_archive;
    QGroupBox* m_frame;
    QTreeWidget* m_archives;
    QPushButton* m_delete;
};

} // namespace keo

/*
 * Builds the archive pane: a save button above a framed list of archive names with a delete
 * button. It turns clicks into the ArchiveDoc, ArchiveBrowse and DeleteArchive signals and does no
 * archiving itself. The list is filled from a folder, or from names the host passes in.
 */
#include "DocProp.h"

#include "core/notes/DocumentArchives.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace keo {

namespace {
// Margins of 60 twips around the button.
constexpr int kButtonMargin = 4;
} // namespace

// The members are initialised in declaration order, so m_frame exists before the list and the
// delete button are parented to it.
DocProp::DocProp(QWidget* parent)
    : QWidget(parent), m_archive(new QPushButton(QStringLiteral("Sauvegarder"), this)),
      m_frame(new QGroupBox(QStringLiteral("Documents sauvegardés"), this)),
      m_archives(new QTreeWidget(m_frame)),
      m_delete(new QPushButton(QStringLiteral("Supprimer"), m_frame))
{
    m_archive->setObjectName(QStringLiteral("Command_archiv"));
    m_archives->setObjectName(QStringLiteral("TreeViewArchives"));
    m_delete->setObjectName(QStringLiteral("CommandSupprimer"));
    // A flat, one-column list of names: no header and no expand decoration.
    m_archives->setHeaderHidden(true);
    m_archives->setRootIsDecorated(false);
    m_archives->setColumnCount(1);
    m_archives->setUniformRowHeights(true);

    auto* frameLayout = new QVBoxLayout(m_frame);
    frameLayout->setContentsMargins(2, 2, 2, 2);
    // The stretch of 1 gives the list the frame's spare height, leaving the delete button at its
    // natural size.
    frameLayout->addWidget(m_archives, 1);
    frameLayout->addWidget(m_delete);

    auto* layout = new QVBoxLayout(this);
    // The bottom margin is 2 instead of kButtonMargin, so the frame sits closer to the pane's
    // edge.
    layout->setContentsMargins(kButtonMargin, kButtonMargin, kButtonMargin, 2);
    layout->setSpacing(kButtonMargin);
    layout->addWidget(m_archive);
    layout->addWidget(m_frame, 1);

    connect(m_archive, &QPushButton::clicked, this, &DocProp::ArchiveDoc);
    // Clicking any entry asks for that archive by its shown name.
    connect(m_archives, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { Q_EMIT ArchiveBrowse(item->text(0)); });
    connect(m_delete, &QPushButton::clicked, this, [this] {
        const QString name = selectedArchive();
        // Nothing is emitted when no archive is selected.
        if (!name.isEmpty())
            Q_EMIT DeleteArchive(name);
    });
}

void DocProp::FillArchiveList(const QString& folder)
{
    setArchiveNames(DocumentArchives::ArchiveNames(folder));
}

void DocProp::setArchiveNames(const QStringList& names)
{
    // The old items are deleted before the new names are added in a single call.
    m_archives->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(names.size());
    for (const QString& name : names)
        items.append(new QTreeWidgetItem(QStringList{name}));
    m_archives->addTopLevelItems(items);
}

QStringList DocProp::archiveNames() const
{
    QStringList names;
    for (int i = 0; i < m_archives->topLevelItemCount(); ++i)
        names << m_archives->topLevelItem(i)->text(0);
    return names;
}

QString DocProp::selectedArchive() const
{
    const QTreeWidgetItem* item = m_archives->currentItem();
    // The current item can exist without being selected, and it then counts as no choice.
    return item && item->isSelected() ? item->text(0) : QString();
}

} // namespace keo

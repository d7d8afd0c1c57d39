/*
 * Shows a ModelsView's templates as a list with a preview picture beside it. The view is either
 * borrowed or built here and owned through m_own; m_view points at whichever applies. Init lets
 * the view load, then Afficher fills the list from its descriptions and selection. A picked row
 * goes to Select, and only an accepted choice updates the picture and emits templateChosen.
 */
#include "ModelsViewCtl.h"

#include "core/base/AppSettings.h"
#include "core/base/Dialogs.h"
#include "core/base/ErrorHandler.h"
#include "core/base/ProgramFolder.h"
#include "core/notes/ModelsView.h"
#include "core/notes/TemplateChoice.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace keo {
namespace {

constexpr int kPictureWidth = 200;
constexpr int kPictureHeight = 150;

} // namespace

ModelsViewCtl::ModelsViewCtl(ErrorHandler& errors, Dialogs& dialogs, AppSettings& settings,
                             ProgramFolder& program, QWidget* parent)
    : QWidget(parent),
      m_own(std::make_unique<ModelsView>(errors, dialogs, TemplateChoice(settings, program))),
      m_view(m_own.get())
{
    build();
}

// m_own stays empty here, so the caller must keep the view alive as long as this widget.
ModelsViewCtl::ModelsViewCtl(ModelsView& view, QWidget* parent) : QWidget(parent), m_view(&view)
{
    build();
}

ModelsViewCtl::~ModelsViewCtl() = default;

void ModelsViewCtl::build()
{
    setObjectName(QStringLiteral("ModelsViewCtl"));
    auto* label = new QLabel(QStringLiteral("Modèles disponibles"), this);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("ModelesList"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("Picture1"));
    // showPicture scales into this size less 4 pixels each way, 196×146, keeping the aspect ratio.
    m_picture->setFixedSize(kPictureWidth, kPictureHeight);
    m_picture->setFrameShape(QFrame::StyledPanel);
    m_picture->setAlignment(Qt::AlignCenter);

    auto* column = new QVBoxLayout;
    column->addWidget(label);
    column->addWidget(m_list, 1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(column, 1);
    layout->addWidget(m_picture, 0, Qt::AlignTop);

    // currentRowChanged also fires on clear and setCurrentRow, which is why Afficher blocks
    // signals.
    connect(m_list, &QListWidget::currentRowChanged, this, &ModelsViewCtl::ModelesList_Click);
}

void ModelsViewCtl::Init()
{
    // The view loads first, so Afficher reads fresh descriptions.
    m_view->Init();
    Afficher();
}

void ModelsViewCtl::Afficher()
{
    // The selection shown is the one the list already made: it is not made again.
    const QSignalBlocker blocker(m_list);
    m_list->clear();
    for (const QString& description : m_view->descriptions()) {
        auto* item = new QListWidgetItem(description, m_list);
        item->setToolTip(description);
    }
    m_list->setCurrentRow(m_view->selectedIndex());
    showPicture();
}

void ModelsViewCtl::ModelesList_Click(int row)
{
    // Row -1 comes when the list has no current item; nothing is chosen then.
    if (row < 0)
        return;
    // A refused choice leaves the picture and the signal alone, though the list still highlights
    // the new row.
    if (!m_view->Select(row))
        return;
    showPicture();
    Q_EMIT templateChosen();
}

void ModelsViewCtl::showPicture()
{
    const QString& path = m_view->picturePath();
    QPixmap picture;
    // An empty path and an unreadable file both clear the picture instead of keeping the last one.
    if (!path.isEmpty() && picture.load(path)) {
        m_picture->setPixmap(picture.scaled(m_picture->size() - QSize(4, 4), Qt::KeepAspectRatio,
                                            Qt::SmoothTransformation));
    } else {
        m_picture->clear();
    }
}

} // namespace keo

/*
 * Shows the pupil's downloads as a scrolling column of rows, one for each request handed to
 * addDownload. Each DownloadRow follows its request's byte counts and state through update, which
 * rewrites the progress bar and the status line and decides which buttons are enabled. The row
 * holds the request through a QPointer, so a deleted request simply leaves the row as it last was.
 * Opening the file or its folder goes through the desktop, and Dialogs shows a message box when
 * that cannot work. Sizes are written in French units with one decimal.
 */
#include "FormDownloads.h"

#include "core/base/Dialogs.h"
#include "core/base/TextFile.h"
#include "core/help/HelpTopics.h"
#include "platform/help/WindowHelp.h"
#include "platform/shell/DesktopApplications.h"
#include "platform/web/Downloads.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineDownloadRequest>

namespace keo {
namespace {

// Picks the largest unit the size reaches, dividing by powers of 1024: 1023 gives "1023 octets",
// 1536 gives "1,5 Ko" because the French locale writes a decimal comma, and 3145728 gives "3,0
// Mo". Below 1024 the count is written whole.
QString taille(qint64 bytes)
{
    const QLocale french(QLocale::French);
    if (bytes < 1024)
        return QStringLiteral("%1 octets").arg(bytes);
    if (bytes < 1024 * 1024)
        return french.toString(double(bytes) / 1024, 'f', 1) + QStringLiteral(" Ko");
    if (bytes < 1024LL * 1024 * 1024)
        return french.toString(double(bytes) / (1024 * 1024), 'f', 1) + QStringLiteral(" Mo");
    return french.toString(double(bytes) / (1024.0 * 1024 * 1024), 'f', 1) + QStringLiteral(" Go");
}

} // namespace

// The file's path is built once, here, from the request's folder and file name. The folder button,
// the open button and the status text all use this copy.
DownloadRow::DownloadRow(Dialogs& dialogs, QWebEngineDownloadRequest* request, QWidget* parent)
    : QFrame(parent), m_dialogs(dialogs), m_request(request),
      m_chemin(QDir(request->downloadDirectory()).filePath(request->downloadFileName())),
      m_fichier(new QLabel(this)), m_etat(new QLabel(this)), m_progression(new QProgressBar(this)),
      m_dossier(new QPushButton(QStringLiteral("Ouvrir le dossier"), this)),
      m_ouvrir(new QPushButton(QStringLiteral("Ouvrir"), this)),
      m_annuler(new QPushButton(QStringLiteral("Annuler"), this))
{
    setFrameShape(QFrame::StyledPanel);
    m_fichier->setText(request->downloadFileName());
    QFont gras = m_fichier->font();
    gras.setBold(true);
    m_fichier->setFont(gras);
    m_etat->setWordWrap(true);
    m_etat->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_progression->setTextVisible(false);
    m_progression->setMaximumHeight(8);

    auto* boutons = new QHBoxLayout;
    boutons->addStretch(1);
    boutons->addWidget(m_annuler);
    boutons->addWidget(m_dossier);
    boutons->addWidget(m_ouvrir);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_fichier);
    layout->addWidget(m_progression);
    layout->addWidget(m_etat);
    layout->addLayout(boutons);

    connect(m_dossier, &QPushButton::clicked, this,
            [this] { open(QFileInfo(m_chemin).absolutePath()); });
    connect(m_ouvrir, &QPushButton::clicked, this, &DownloadRow::openFile);
    connect(m_annuler, &QPushButton::clicked, this, [this] {
        if (m_request)
            m_request->cancel();
    });
    // Every change of bytes or state redraws the whole row, and the call to update below shows the
    // state the request already has.
    connect(request, &QWebEngineDownloadRequest::receivedBytesChanged, this, &DownloadRow::update);
    connect(request, &QWebEngineDownloadRequest::totalBytesChanged, this, &DownloadRow::update);
    connect(request, &QWebEngineDownloadRequest::stateChanged, this, &DownloadRow::update);
    update();
}

QString DownloadRow::file() const
{
    return m_fichier->text();
}

QString DownloadRow::state() const
{
    return m_etat->text();
}

QString DownloadRow::Chemin() const
{
    return m_chemin;
}

void DownloadRow::update()
{
    // Once the request object is gone the QPointer is null, so the row keeps its last text and
    // buttons.
    if (!m_request)
        return;
    const qint64 recu = m_request->receivedBytes();
    const qint64 total = m_request->totalBytes();
    const QString dossier = QDir::toNativeSeparators(QFileInfo(m_chemin).absolutePath());
    // Open is disabled on each pass and enabled again only in the completed case, so a file is
    // offered only once it is whole. Cancel is offered only while the download is requested or
    // under way.
    m_ouvrir->setEnabled(false);
    const auto state = m_request->state();
    m_annuler->setEnabled(state == QWebEngineDownloadRequest::DownloadRequested ||
                          state == QWebEngineDownloadRequest::DownloadInProgress);
    switch (state) {
    case QWebEngineDownloadRequest::DownloadRequested:
    case QWebEngineDownloadRequest::DownloadInProgress:
        if (total > 0) {
            m_progression->setRange(0, 100);
            // The percentage is worked out in 64 bits before the cast: 3 MiB of 12 MiB gives
            // 3145728 * 100 / 12582912 = 25.
            m_progression->setValue(int(recu * 100 / total));
            m_etat->setText(QStringLiteral("En cours : %1 sur %2, vers le dossier %3")
                                .arg(taille(recu), taille(total), dossier));
        } else {
            // A size the server does not give: the bar only shows that it goes on.
            m_progression->setRange(0, 0);
            m_etat->setText(
                QStringLiteral("En cours : %1, vers le dossier %2").arg(taille(recu), dossier));
        }
        break;
    case QWebEngineDownloadRequest::DownloadCompleted:
        m_progression->setRange(0, 100);
        m_progression->setValue(100);
        m_etat->setText(QStringLiteral("Terminé (%1) : enregistré dans le dossier %2")
                            .arg(taille(recu), dossier));
        m_ouvrir->setEnabled(true);
        break;
    case QWebEngineDownloadRequest::DownloadCancelled:
        m_progression->setRange(0, 100);
        m_progression->setValue(0);
        // When Downloads::stoppedForReserve gives a nonzero reserve in megabytes, the cancel gets
        // the disk message with that number. Any other cancel, the pupil's included, gets the
        // plain message.
        if (const qint64 reserve = Downloads::stoppedForReserve(m_request))
            m_etat->setText(QStringLiteral("Téléchargement arrêté : il ne reste plus assez de "
                                           "place sur le disque (KEO y garde toujours %1 Mo "
                                           "libres).")
                                .arg(reserve));
        else
            m_etat->setText(QStringLiteral("Téléchargement annulé."));
        break;
    case QWebEngineDownloadRequest::DownloadInterrupted:
        m_progression->setRange(0, 100);
        m_progression->setValue(0);
        m_etat->setText(
            QStringLiteral("Le téléchargement a échoué : le fichier n'est pas complet."));
        break;
    }
}

// The desktop would do nothing, and say nothing, for a kind of file no application opens.
void DownloadRow::openFile()
{
    // A missing file falls through to open, which reports it. Only an existing file that no
    // application claims gets this explanation with its folder.
    if (QFileInfo::exists(m_chemin) && !DesktopApplications::canOpen(m_chemin)) {
        m_dialogs.okBox(QStringLiteral("Aucune application de cet ordinateur ne sait ouvrir le "
                                       "fichier « %1 ».")
                            .arg(QFileInfo(m_chemin).fileName()) +
                        kCrLf +
                        QStringLiteral("Il est enregistré dans le dossier %1.")
                            .arg(QDir::toNativeSeparators(QFileInfo(m_chemin).absolutePath())));
        return;
    }
    open(m_chemin);
}

void DownloadRow::open(const QString& path)
{
    // Used for both the file and its folder. It shows the same message whether the path is gone or
    // the desktop refuses to open it.
    if (!QFileInfo::exists(path) || !QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        m_dialogs.okBox(
            QStringLiteral("Impossible d'ouvrir « %1 ».").arg(QDir::toNativeSeparators(path)));
}

FormDownloads::FormDownloads(Dialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window), m_dialogs(dialogs), m_lignes(new QVBoxLayout)
{
    setObjectName(QStringLiteral("FormTelechargements"));
    setWindowTitle(QStringLiteral("Téléchargements"));
    WindowHelp::declare(this, helptopic::kDownloads);
    // It comes forward without taking the keyboard from the page the pupil is reading.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The rows' layout sits above a stretch inside a resizable scroll area, so rows stack from the
    // top and scroll once they pass the window's height.
    auto* contenu = new QWidget;
    auto* colonne = new QVBoxLayout(contenu);
    colonne->addLayout(m_lignes);
    colonne->addStretch(1);
    auto* defilement = new QScrollArea(this);
    defilement->setWidgetResizable(true);
    defilement->setWidget(contenu);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(defilement);
    resize(460, 300);
}

void FormDownloads::addDownload(QWebEngineDownloadRequest* request)
{
    // The row is created without a parent, and the layout reparents it into the scroll area's
    // content. The list is shown and raised at every new download.
    m_lignes->addWidget(new DownloadRow(m_dialogs, request));
    show();
    raise();
}

int FormDownloads::count() const
{
    // Only rows are added to this layout, so its item count is the number of downloads.
    return m_lignes->count();
}

DownloadRow* FormDownloads::row(int index) const
{
    // An index out of range gives no item, and so null.
    QLayoutItem* item = m_lignes->itemAt(index);
    return item ? qobject_cast<DownloadRow*>(item->widget()) : nullptr;
}

} // namespace keo

#pragma once

#include <QFrame>
#include <QPointer>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;
class QWebEngineDownloadRequest;

namespace keo {

class Dialogs;

// One file of the download list: its name, its progress, where it went, and the buttons that
// open it and its folder once it is there.
class DownloadRow : public QFrame
{
    Q_OBJECT

public:
    DownloadRow(Dialogs& dialogs, QWebEngineDownloadRequest* request, QWidget* parent = nullptr);

    QString file() const;
    QString state() const;
    // The file on the disk.
    QString Chemin() const;
    QProgressBar* Progression() const { return m_progression; }
    QPushButton* BoutonDossier() const { return m_dossier; }
    QPushButton* BoutonOuvrir() const { return m_ouvrir; }
    QPushButton* BoutonAnnuler() const { return m_annuler; }

private:
    void update();
    void open(const QString& path);
    void openFile();

    Dialogs& m_dialogs;
    QPointer<QWebEngineDownloadRequest> m_request;
    QString m_chemin;
    QLabel* m_fichier;
    QLabel* m_etat;
    QProgressBar* m_progression;
    QPushButton* m_dossier;
    QPushButton* m_ouvrir;
    QPushButton* m_annuler;
};

// The list of the files the pupil downloads, newest last, shown at each new one.
class FormDownloads : public QWidget
{
    Q_OBJECT

public:
    explicit FormDownloads(Dialogs& dialogs, QWidget* parent = nullptr);

    void addDownload(QWebEngineDownloadRequest* request);
    int count() const;
    DownloadRow* row(int index) const;

private:
    Dialogs& m_dialogs;
    QVBoxLayout* m_lignes;
};

} // namespace keo

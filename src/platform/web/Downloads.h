#pragma once

#include "core/base/DiskReserve.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QWebEngineDownloadRequest>
#include <functional>
#include <optional>

namespace keo {

// The files the pupil downloads from KEO's browser windows: into his own folder, under a safe
// name that replaces no file; those a page downloads of itself only when he says yes. Each
// file taken is announced, for the window that lists them.
class Downloads : public QObject
{
    Q_OBJECT

public:
    static Downloads& instance();

    // The pupil's download folder; without one, every download is refused.
    QString folder() const;
    void setFolder(const QString& folder);

    // Asks the pupil whether to save a file that a page downloads of itself, from `site`, under
    // `fileName`; without a question, such a file is refused.
    using Question = std::function<bool(const QString& fileName, const QString& site)>;
    void setQuestion(Question question);

    // The free space the downloads leave on the folder's disk: one that would take it stops.
    void setReserve(const DiskReserve& reserve);
    // The reserve, in MiB, a download was stopped for; 0 when it was not.
    static qint64 stoppedForReserve(const QWebEngineDownloadRequest* request);

    // Takes the file into the folder and announces it, or refuses it.
    void accept(QWebEngineDownloadRequest* request);

Q_SIGNALS:
    void started(QWebEngineDownloadRequest* request);

private:
    using QObject::QObject;

    bool wanted(QWebEngineDownloadRequest* request, const QString& name);
    QString place(QWebEngineDownloadRequest* request, const QString& name);
    void watchSpace(QWebEngineDownloadRequest* request);

    QString m_folder;
    Question m_question;
    std::optional<DiskReserve> m_reserve;
    // The files on their way, by their full path: their names are taken.
    QSet<QString> m_underWay;
};

} // namespace keo

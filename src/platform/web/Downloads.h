#pragma once

#include <QObject>
#include <QString>
#include <QWebEngineDownloadRequest>

namespace keo {

// The files the pupil downloads from KEO's browser windows: where they go, and the
// announcement of each one, for the window that lists them.
class Downloads : public QObject
{
    Q_OBJECT

public:
    static Downloads& instance();

    // The desktop's download folder unless set otherwise.
    QString folder() const;
    void setFolder(const QString& folder);

    // Takes the file into the folder and announces it.
    void accept(QWebEngineDownloadRequest* request);

Q_SIGNALS:
    void started(QWebEngineDownloadRequest* request);

private:
    using QObject::QObject;

    QString m_folder;
};

} // namespace keo

#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QTcpSocket;

namespace keo::test {

// Downloads that never end: each connection handed here receives data for as long as it is
// open, as fast as the other end takes it.
class EndlessDownloads : public QObject
{
public:
    explicit EndlessDownloads(QObject* parent = nullptr);

    void feed(QTcpSocket* socket);
    int open() const;
    void endAll();

private:
    void send();

    QList<QPointer<QTcpSocket>> m_sockets;
    QTimer m_timer;
};

} // namespace keo::test

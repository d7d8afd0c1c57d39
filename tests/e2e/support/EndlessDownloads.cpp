/*
 * Streams filler data without end to every socket handed to it. A one-millisecond timer tops up
 * each connected socket's write buffer, and the timer stops once no socket is left. feed adds a
 * socket and starts the timer, send drops closed or destroyed sockets before writing, and endAll
 * aborts all of them.
 */
#include "EndlessDownloads.h"

#include <QTcpSocket>

namespace keo::test {

namespace {

constexpr qint64 kChunk = 256 * 1024;
// Enough waiting in the socket to keep the other end busy, not so much that it piles up.
constexpr qint64 kQueued = 4 * kChunk;

} // namespace

EndlessDownloads::EndlessDownloads(QObject* parent) : QObject(parent)
{
    m_timer.setInterval(1);
    connect(&m_timer, &QTimer::timeout, this, &EndlessDownloads::send);
}

void EndlessDownloads::feed(QTcpSocket* socket)
{
    m_sockets.append(socket);
    m_timer.start();
}

int EndlessDownloads::open() const
{
    int count = 0;
    for (const QPointer<QTcpSocket>& socket : m_sockets)
        if (socket && socket->state() == QAbstractSocket::ConnectedState)
            ++count;
    return count;
}

void EndlessDownloads::endAll()
{
    for (const QPointer<QTcpSocket>& socket : m_sockets)
        if (socket)
            socket->abort();
    m_sockets.clear();
    m_timer.stop();
}

void EndlessDownloads::send()
{
    static const QByteArray chunk(kChunk, '\x5a');
    // QPointer turns null when its socket is deleted, so dead entries are removed before any
    // socket is dereferenced.
    m_sockets.removeIf([](const QPointer<QTcpSocket>& socket) {
        return !socket || socket->state() != QAbstractSocket::ConnectedState;
    });
    for (const QPointer<QTcpSocket>& socket : m_sockets)
        while (socket->bytesToWrite() < kQueued)
            socket->write(chunk);
    if (m_sockets.isEmpty())
        m_timer.stop();
}

} // namespace keo::test

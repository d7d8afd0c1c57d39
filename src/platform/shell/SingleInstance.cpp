/*
 * Keeps one running instance per user. A lock file in the runtime folder decides who runs, and the
 * winner listens on a per-user local socket. A losing start writes one line to that socket, which
 * makes the winner emit secondStartRefused, and then gives up.
 */
#include "SingleInstance.h"

#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <unistd.h>

namespace keo {
namespace {

QString runtimeFolder()
{
    // Without a session runtime folder (a root shell, a test), a private one in the temporary
    // folder serves, without the warning Qt would print.
    QString folder = qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")
                         ? QString()
                         : QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath() + QStringLiteral("/keo-runtime-") + QString::number(::getuid());
    QDir().mkpath(folder);
    return folder;
}

} // namespace

SingleInstance::SingleInstance(const QString& key, QObject* parent)
    : QObject(parent), m_socketName(key + u'-' + QString::number(::getuid())),
      m_lock(runtimeFolder() + u'/' + key + QStringLiteral(".lock"))
{
    m_lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
    m_lock.unlock();
}

bool SingleInstance::acquire()
{
    if (!m_lock.tryLock(0)) {
        QLocalSocket socket;
        // Best effort: if the running instance does not answer within 500 ms, this start still
        // returns false without telling it.
        socket.connectToServer(m_socketName);
        if (socket.waitForConnected(500)) {
            socket.write("deuxieme-demarrage\n");
            socket.waitForBytesWritten(500);
        }
        return false;
    }
    // A socket left by an instance that died would make listen fail. The lock is held now, so any
    // such server is no longer in use.
    QLocalServer::removeServer(m_socketName);
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* peer = m_server->nextPendingConnection()) {
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            // Any connection counts as one refused start; what the peer writes is never read.
            Q_EMIT secondStartRefused();
        }
    });
    m_server->listen(m_socketName);
    return true;
}

} // namespace keo

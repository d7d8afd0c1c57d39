#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

namespace keo {

// One running KEO per user session: a lock in the user's runtime folder, and a local socket
// through which a second start reaches the running one.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    // `key` names the lock and the socket; tests give their own.
    explicit SingleInstance(const QString& key = QStringLiteral("keo"), QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this process is now the running instance. When another one runs, it is told
    // that a second start happened and this returns false.
    bool acquire();

Q_SIGNALS:
    // A second start was refused: the running instance may bring its window forward.
    void secondStartRefused();

private:
    QString m_socketName;
    QLockFile m_lock;
    std::unique_ptr<QLocalServer> m_server;
};

} // namespace keo

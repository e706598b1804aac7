/*
 * Keeps one instance per user. tryPrimary() first tries to connect to the per-user name. If that
 * works, it sends "activate" and reports false. If not, it listens under the name and turns each
 * incoming "activate" into activationRequested().
 */
#include "shell/SingleInstance.h"

#include <QLocalServer>
#include <QLocalSocket>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace tamarack::shell {

QString SingleInstance::defaultName()
{
#ifdef _WIN32
    return QStringLiteral("TamarackMutex-") + qEnvironmentVariable("USERNAME");
#else
    return QStringLiteral("TamarackMutex-%1").arg(getuid());
#endif
}

SingleInstance::SingleInstance(const QString &name, QObject *parent)
    : QObject(parent)
    , m_name(name)
{
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::tryPrimary()
{
    {
        // An answer within 500 ms means another instance owns the name.
        QLocalSocket probe;
        probe.connectToServer(m_name);
        if (probe.waitForConnected(500)) {
            probe.write("activate\n");
            probe.waitForBytesWritten(500);
            probe.disconnectFromServer();
            return false;
        }
    }
    m_server = new QLocalServer(this);
    // Only the same user may connect to the listening name.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_name)) {
        // A name left behind by a crashed instance: nobody answered, so take it over.
        QLocalServer::removeServer(m_name);
        m_server->listen(m_name);
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        // Accepts every pending connection, not just one.
        while (QLocalSocket *s = m_server->nextPendingConnection()) {
            connect(s, &QLocalSocket::readyRead, this, [this, s] {
                // Only the first chunk of data is checked, and the socket is then freed.
                if (s->readAll().startsWith("activate"))
                    emit activationRequested();
                s->deleteLater();
            });
        }
    });
    return true;
}

} // namespace tamarack::shell

// SingleInstance.cpp: the D-Bus name and the local-socket fallback.
#include "platform/SingleInstance.h"

#include "base/Log.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

// The object another copy calls; it only forwards to the signal.
class SingleInstance::Adaptor : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "app.zinnet.Zinnet")

public:
    explicit Adaptor(SingleInstance *owner)
        : QObject(owner)
        , m_owner(owner)
    {
    }

public Q_SLOTS:
    Q_SCRIPTABLE void ShowSettings() { Q_EMIT m_owner->showSettingsRequested(); }

private:
    SingleInstance *m_owner;
};

namespace {

QString runtimeFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder;
}

QString socketPath()
{
    return runtimeFolder() + QStringLiteral("/app.zinnet.Zinnet.socket");
}

QString lockPath()
{
    return runtimeFolder() + QStringLiteral("/app.zinnet.Zinnet.lock");
}

} // namespace

SingleInstance::SingleInstance(QObject *parent)
    : QObject(parent)
{
}

SingleInstance::~SingleInstance()
{
    release();
}

SingleInstance::Role SingleInstance::claim()
{
    if (QDBusConnection::sessionBus().isConnected()) {
        if (claimBus())
            return Role::Primary;
        if (callRunningCopyOnBus())
            return Role::HandedOff;
        // The owner may have ended between the two calls: then the name is free and this copy runs.
        if (claimBus())
            return Role::Primary;
        // A copy that holds the name but does not answer (stopped, hung, busy starting) still runs: a second one
        // would double every click and icon.
        qCWarning(lcApp) << "Another copy holds the session name but does not answer; not starting a second one";
        return Role::HandedOff;
    }
    qCWarning(lcApp) << "No D-Bus session bus; using a local socket to find another copy";
    // The lock decides which copy runs: the kernel lets one process hold it and frees it when that process
    // ends, however it ends. The socket only carries the request to show the settings.
    if (claimLock()) {
        claimSocket();
        return Role::Primary;
    }
    if (!callRunningCopyOnSocket())
        qCWarning(lcApp) << "Another copy holds the lock but does not answer; not starting a second one";
    return Role::HandedOff;
}

bool SingleInstance::claimLock()
{
    const QByteArray path = QFile::encodeName(lockPath());
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        // Without a lock there is no telling; running beats refusing to run.
        qCCritical(lcApp).noquote() << QStringLiteral("Could not open %1: %2")
                                           .arg(QString::fromLocal8Bit(path), QString::fromLocal8Bit(strerror(errno)));
        return true;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_lockFd = fd;
    return true;
}

bool SingleInstance::claimBus()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    auto *adaptor = new Adaptor(this);
    if (!bus.registerObject(QString::fromLatin1(kObjectPath), adaptor, QDBusConnection::ExportScriptableSlots)) {
        qCCritical(lcApp).noquote() << "Could not register the D-Bus object:" << bus.lastError().message();
        return false;
    }
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply
        = bus.interface()->registerService(QString::fromLatin1(kServiceName),
            QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) {
        m_ownsBusName = true;
        return true;
    }
    bus.unregisterObject(QString::fromLatin1(kObjectPath));
    delete adaptor;
    return false;
}

bool SingleInstance::callRunningCopyOnBus()
{
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kServiceName),
        QString::fromLatin1(kObjectPath), QString::fromLatin1(kServiceName), QStringLiteral("ShowSettings"));
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 5000);
    return reply.type() == QDBusMessage::ReplyMessage;
}

bool SingleInstance::callRunningCopyOnSocket()
{
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(1000))
        return false;
    socket.write("showSettings\n");
    socket.flush();
    socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
    return true;
}

bool SingleInstance::claimSocket()
{
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(socketPath()); // a stale socket of a copy that crashed
    if (!m_server->listen(socketPath())) {
        qCCritical(lcApp).noquote() << "Could not listen on" << socketPath() << ":" << m_server->errorString();
        m_server.reset();
        return false;
    }
    connect(m_server.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *client = m_server->nextPendingConnection()) {
            connect(client, &QLocalSocket::readyRead, this, [this, client] {
                if (client->readAll().startsWith("showSettings"))
                    Q_EMIT showSettingsRequested();
            });
            connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        }
    });
    return true;
}

void SingleInstance::release()
{
    if (m_ownsBusName) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.interface()->unregisterService(QString::fromLatin1(kServiceName));
        bus.unregisterObject(QString::fromLatin1(kObjectPath));
        m_ownsBusName = false;
    }
    if (m_server) {
        m_server->close();
        m_server.reset();
    }
    if (m_lockFd >= 0) {
        ::close(m_lockFd); // frees the lock
        m_lockFd = -1;
    }
}

#include "SingleInstance.moc"

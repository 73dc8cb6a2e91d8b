// PowerSaverWatcher.cpp: the daemon's ActiveProfile property, asked without blocking and then followed.
#include "platform/PowerSaverWatcher.h"

#include "base/Log.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

namespace {

const QString kInterface = QStringLiteral("net.hadess.PowerProfiles");
const QString kProperty = QStringLiteral("ActiveProfile");

} // namespace

PowerSaverWatcher::PowerSaverWatcher(const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
    , m_owner(new QDBusServiceWatcher(QString::fromLatin1(kService), bus,
          QDBusServiceWatcher::WatchForRegistration | QDBusServiceWatcher::WatchForUnregistration, this))
{
    // Without a bus nothing is watched, and the profile stays empty, which counts as not saving.
    if (!m_bus.isConnected())
        return;
    // When the daemon appears, or comes back, no change signal tells its profile, so it is read
    // afresh.
    connect(m_owner, &QDBusServiceWatcher::serviceRegistered, this, [this] { ask(); });
    // The daemon went away: no profile, so no saving.
    connect(m_owner, &QDBusServiceWatcher::serviceUnregistered, this, [this] { setProfile(QString()); });
    // PropertiesChanged is sent for every interface on this path, so onPropertiesChanged keeps
    // only the daemon's.
    m_bus.connect(QString::fromLatin1(kService), QString::fromLatin1(kPath),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"), this,
        SLOT(onPropertiesChanged(QString, QVariantMap, QStringList)));
    // If the daemon is not running, the reply is an error and the profile stays empty.
    ask();
}

void PowerSaverWatcher::ask()
{
    QDBusMessage get = QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get.setArguments({kInterface, kProperty});
    // Asked asynchronously so that the constructor never blocks on the bus. The lambda's context
    // object, this, disconnects it if the watcher is destroyed first.
    auto *call = new QDBusPendingCallWatcher(m_bus.asyncCall(get), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *call) {
        // deleteLater, because the watcher is still inside its own finished signal.
        call->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *call;
        if (reply.isError()) {
            // Most often no daemon is installed: that is "not saving", and worth no more than a note.
            if (reply.error().type() != QDBusError::ServiceUnknown)
                qCInfo(lcApp).noquote() << QStringLiteral("Power profile unknown: %1").arg(reply.error().message());
            setProfile(QString());
            return;
        }
        // Properties.Get returns the value wrapped in a variant, which is unwrapped here.
        setProfile(reply.value().variant().toString());
    });
}

void PowerSaverWatcher::onPropertiesChanged(
    const QString &interface, const QVariantMap &changed, const QStringList &invalidated)
{
    if (interface != kInterface)
        return;
    // A changed entry carries the new value. An invalidated one only says the value changed, so it
    // is read again.
    if (const auto it = changed.constFind(kProperty); it != changed.cend())
        setProfile(it->toString());
    else if (invalidated.contains(kProperty))
        ask();
}

void PowerSaverWatcher::setProfile(const QString &profile)
{
    // An equal profile, for example a second unregistration, emits nothing.
    if (profile == m_profile)
        return;
    const bool wasSaving = isSaving();
    m_profile = profile;
    Q_EMIT profileChanged(m_profile);
    // savingChanged fires only when crossing the power-saver line: going from balanced to
    // performance emits profileChanged alone.
    if (isSaving() != wasSaving) {
        qCInfo(lcApp).noquote() << (isSaving() ? QStringLiteral("Power saver on") : QStringLiteral("Power saver off"));
        Q_EMIT savingChanged(isSaving());
    }
}

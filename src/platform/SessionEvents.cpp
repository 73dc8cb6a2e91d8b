// SessionEvents.cpp: logind's PrepareForSleep signal and the session's Active and LockedHint properties, and Qt's
// screen signals (each one reported; a screen that appears often brings several).
#include "platform/SessionEvents.h"

#include "base/Log.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QScreen>

#include <unistd.h>

namespace {

const QString kService = QStringLiteral("org.freedesktop.login1");
const QString kManagerPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString kSession = QStringLiteral("org.freedesktop.login1.Session");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

} // namespace

// Screens are watched before the bus check, so displaysChanged works even without a system bus.
SessionEvents::SessionEvents(const QDBusConnection &bus, QObject *parent) : QObject(parent), m_bus(bus)
{
    watchScreens();
    if (!m_bus.isConnected()) {
        qCInfo(lcTap, "No system bus: sleep and session changes go unnoticed");
        return;
    }
    // These are bus signals, so string SLOT connections are used; the bool is logind's flag for
    // starting (true) or finishing (false).
    m_bus.connect(kService, kManagerPath, kManager, QStringLiteral("PrepareForSleep"), this,
                  SLOT(onPrepareForSleep(bool)));
    m_bus.connect(kService, kManagerPath, kManager, QStringLiteral("PrepareForShutdown"), this,
                  SLOT(onPrepareForShutdown(bool)));
    findSession();
}

// PrepareForSleep arrives as a pair: true before the sleep and false after resuming, mapped to
// goingToSleep and wokeFromSleep.
void SessionEvents::onPrepareForSleep(bool starting)
{
    if (starting)
        Q_EMIT goingToSleep();
    else
        Q_EMIT wokeFromSleep();
}

void SessionEvents::onPrepareForShutdown(bool starting)
{
    // Only the start is reported; a false argument emits nothing.
    if (starting)
        Q_EMIT shuttingDown();
}

void SessionEvents::findSession()
{
    // The session is looked up by XDG_SESSION_ID when set, otherwise by this process's pid. Both
    // calls return the session's object path.
    const QByteArray id = qgetenv("XDG_SESSION_ID");
    QDBusMessage call = id.isEmpty()
        ? QDBusMessage::createMethodCall(kService, kManagerPath, kManager, QStringLiteral("GetSessionByPID"))
        : QDBusMessage::createMethodCall(kService, kManagerPath, kManager, QStringLiteral("GetSession"));
    if (id.isEmpty())
        call << quint32(::getpid());
    else
        call << QString::fromLocal8Bit(id);
    // The call is asynchronous so construction never waits on logind. The watcher is parented to
    // this object and deleted from its own finished handler.
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *w;
        // On failure m_sessionPath stays empty, no property signal is connected, and sessionFound
        // never fires.
        if (reply.isError()) {
            qCInfo(lcTap, "No login session found (%s): session changes go unnoticed",
                   qUtf8Printable(reply.error().message()));
            return;
        }
        watchSession(reply.value().path());
    });
}

void SessionEvents::watchSession(const QString &path)
{
    m_sessionPath = path;
    m_bus.connect(kService, path, kProperties, QStringLiteral("PropertiesChanged"), this,
                  SLOT(onSessionPropertiesChanged(QString, QVariantMap, QStringList)));
    // Emitted after the PropertiesChanged connection exists, so a listener reacting to it misses
    // no later change.
    Q_EMIT sessionFound();
}

void SessionEvents::onSessionPropertiesChanged(const QString &interface, const QVariantMap &changed,
                                               const QStringList &invalidated)
{
    // PropertiesChanged is delivered for every interface on the session object; only the Session
    // interface is acted on.
    if (interface != kSession)
        return;
    if (const auto it = changed.constFind(QStringLiteral("LockedHint")); it != changed.constEnd())
        Q_EMIT sessionLockedChanged(it->toBool());
    // Active may come with its value or only be named as invalidated. In the second case its value
    // is fetched separately, and sessionBecameActive follows only a true value.
    if (const auto it = changed.constFind(QStringLiteral("Active")); it != changed.constEnd()) {
        Q_EMIT sessionActiveChanged(it->toBool());
        if (it->toBool())
            Q_EMIT sessionBecameActive();
    } else if (invalidated.contains(QStringLiteral("Active"))) {
        askWhetherActive();
    }
}

void SessionEvents::askWhetherActive()
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, m_sessionPath, kProperties, QStringLiteral("Get"));
    call << kSession << QStringLiteral("Active");
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *w;
        // A failed Get is dropped, so listeners keep the last value they saw.
        if (reply.isError())
            return;
        const bool active = reply.value().variant().toBool();
        Q_EMIT sessionActiveChanged(active);
        if (active)
            Q_EMIT sessionBecameActive();
    });
}

void SessionEvents::watchScreens()
{
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    // Without a QGuiApplication there are no screens, and no screen signals are connected.
    if (!app)
        return;
    const auto watch = [this](QScreen *screen) {
        connect(screen, &QScreen::geometryChanged, this, &SessionEvents::displaysChanged);
    };
    for (QScreen *screen : QGuiApplication::screens())
        watch(screen);
    // A new screen is watched first, so its later geometry changes count too, and is then reported
    // at once. A removed screen is only reported.
    connect(app, &QGuiApplication::screenAdded, this, [this, watch](QScreen *screen) {
        watch(screen);
        Q_EMIT displaysChanged();
    });
    connect(app, &QGuiApplication::screenRemoved, this, &SessionEvents::displaysChanged);
}

// SessionEvents.h: the moments after which the desktop's input may need listening to afresh: waking
// from sleep and the login session becoming active again (from logind on the system bus), and changes
// of the screens (from Qt); and the moments before sleep and power-off, when unsaved data is saved.
// Without logind, only the screen changes are reported. Main thread only.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantMap>

class SessionEvents : public QObject
{
    Q_OBJECT

public:
    // Watches logind on `bus` (the system bus in the program; a test's own bus in tests). The session is
    // the environment's XDG_SESSION_ID, else the one logind finds for this process.
    explicit SessionEvents(const QDBusConnection &bus = QDBusConnection::systemBus(), QObject *parent = nullptr);

    // The session's object path once logind named it; empty before or without logind.
    QString sessionPath() const { return m_sessionPath; }

Q_SIGNALS:
    void wokeFromSleep();
    // The machine is about to sleep or to power off (logind's PrepareForSleep(true), PrepareForShutdown(true)).
    void goingToSleep();
    void shuttingDown();
    void sessionBecameActive();
    // logind's Active (the session is the one on screen, not switched away from) and LockedHint (the screen
    // locker runs) as they change.
    void sessionActiveChanged(bool active);
    void sessionLockedChanged(bool locked);
    void displaysChanged();
    // The session's path became known (tests wait for it).
    void sessionFound();

private:
    // Slots for QDBusConnection::connect, which only takes a slot's signature.
    Q_SLOT void onPrepareForSleep(bool starting);
    Q_SLOT void onPrepareForShutdown(bool starting);
    Q_SLOT void onSessionPropertiesChanged(const QString &interface, const QVariantMap &changed,
                                           const QStringList &invalidated);

    void findSession();
    void watchSession(const QString &path);
    void askWhetherActive();
    void watchScreens();

    QDBusConnection m_bus;
    QString m_sessionPath;
};

// PowerSaverWatcher.h: whether the machine is saving power: power-profiles-daemon's active profile is
// "power-saver". Read when the daemon appears and followed through its property changes, all on the main
// thread through Qt's D-Bus; without the daemon (or a system bus) the machine counts as not saving. Main
// thread only.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class QDBusServiceWatcher;

class PowerSaverWatcher : public QObject
{
    Q_OBJECT

public:
    // Watches the daemon on `bus` (the system bus in the program; a test's own bus in tests).
    explicit PowerSaverWatcher(const QDBusConnection &bus = QDBusConnection::systemBus(), QObject *parent = nullptr);

    static constexpr const char *kService = "net.hadess.PowerProfiles";
    static constexpr const char *kPath = "/net/hadess/PowerProfiles";

    bool isSaving() const { return m_profile == QLatin1String("power-saver"); }
    // The daemon's active profile ("power-saver", "balanced", "performance"); empty without the daemon.
    QString profile() const { return m_profile; }

Q_SIGNALS:
    void savingChanged(bool saving);
    // The profile was read or changed (tests wait for it).
    void profileChanged(const QString &profile);

private:
    // A slot for QDBusConnection::connect, which only takes a slot's signature.
    Q_SLOT void onPropertiesChanged(const QString &interface, const QVariantMap &changed,
                                    const QStringList &invalidated);

    void ask();
    void setProfile(const QString &profile);

    QDBusConnection m_bus;
    QDBusServiceWatcher *m_owner;
    QString m_profile;
};

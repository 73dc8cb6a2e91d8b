// Power saving as power-profiles-daemon reports it, played by a stand-in daemon on the test desktop's private
// session bus: the profile read when the daemon appears, followed through its changes (not another
// interface's), asked again when invalidated, and forgotten when the daemon goes; without a bus the machine
// counts as not saving.
#include "platform/PowerSaverWatcher.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Exports ActiveProfile read-only; assigning profile emits nothing, so the watcher only sees a new
// value when it asks again.
class FakeDaemon : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "net.hadess.PowerProfiles")
    Q_PROPERTY(QString ActiveProfile READ activeProfile)

public:
    QString activeProfile() const { return profile; }
    QString profile = QStringLiteral("power-saver");
};

class PowerSaverWatcherTest : public ::testing::Test
{
protected:
    // Drops the name and closes the named connection so the next test starts without a daemon;
    // connectToBus with the same name would otherwise return the old connection.
    void TearDown() override
    {
        daemon.unregisterService(QString::fromLatin1(PowerSaverWatcher::kService));
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-power-profiles"));
    }

    // The object is registered before the name, so a watcher that reads as soon as the name
    // appears finds the property already exported.
    void appear()
    {
        ASSERT_TRUE(daemon.isConnected());
        daemon.registerObject(QString::fromLatin1(PowerSaverWatcher::kPath), &fake,
            QDBusConnection::ExportAllProperties);
        ASSERT_TRUE(daemon.registerService(QString::fromLatin1(PowerSaverWatcher::kService)));
    }
    // Emits the standard PropertiesChanged signal from the daemon's path with the interface, the
    // changed values and the invalidated names.
    void propertiesChanged(const QString &interface, const QVariantMap &changed, const QStringList &invalidated = {})
    {
        QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(PowerSaverWatcher::kPath),
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"));
        signal.setArguments({interface, changed, invalidated});
        daemon.send(signal);
    }

    // A separate named connection gives the fake its own bus name, apart from the session
    // connection the watcher uses.
    QDBusConnection daemon
        = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-power-profiles"));
    FakeDaemon fake;
};

bool waitForProfile(const PowerSaverWatcher &watcher, const QString &profile)
{
    return QTest::qWaitFor([&] { return watcher.profile() == profile; }, 5000);
}

} // namespace

TEST_F(PowerSaverWatcherTest, FollowsTheDaemonsProfileWhileItRuns)
{
    PowerSaverWatcher watcher(QDBusConnection::sessionBus());
    QSignalSpy saving(&watcher, &PowerSaverWatcher::savingChanged);
    QSignalSpy profiles(&watcher, &PowerSaverWatcher::profileChanged);
    EXPECT_FALSE(watcher.isSaving()) << "no daemon yet";

    appear();
    ASSERT_TRUE(waitForProfile(watcher, QStringLiteral("power-saver"))) << "read when the daemon appears";
    EXPECT_TRUE(watcher.isSaving());

    const QString iface = QStringLiteral("net.hadess.PowerProfiles");
    const QString key = QStringLiteral("ActiveProfile");
    // The other interface's change is sent first; signals arrive in order, so once "performance"
    // is seen the ignored one has already been handled.
    propertiesChanged(QStringLiteral("org.example.Other"), {{key, QStringLiteral("balanced")}});
    propertiesChanged(iface, {{key, QStringLiteral("performance")}});
    ASSERT_TRUE(waitForProfile(watcher, QStringLiteral("performance")));
    EXPECT_FALSE(watcher.isSaving());
    // Two changes are expected: "power-saver" on appearing and then "performance"; accepting
    // "balanced" would make three.
    EXPECT_EQ(profiles.size(), 2) << "another interface's change is not the profile";

    fake.profile = QStringLiteral("power-saver");
    // Invalidating ActiveProfile without a value makes the watcher fetch it again, picking up the
    // assignment just made.
    propertiesChanged(iface, {}, {key});
    ASSERT_TRUE(waitForProfile(watcher, QStringLiteral("power-saver"))) << "asked again when invalidated";

    daemon.unregisterService(QString::fromLatin1(PowerSaverWatcher::kService));
    ASSERT_TRUE(waitForProfile(watcher, QString())) << "the daemon went";
    EXPECT_FALSE(watcher.isSaving());
    // Saving goes on at appearance, off at "performance", on after the re-read, and off when the
    // name goes away.
    ASSERT_EQ(saving.size(), 4);
    EXPECT_EQ(saving[0][0].toBool(), true);
    EXPECT_EQ(saving[1][0].toBool(), false);
    EXPECT_EQ(saving[2][0].toBool(), true);
    EXPECT_EQ(saving[3][0].toBool(), false);
}

TEST_F(PowerSaverWatcherTest, ReadsAProfileSetBeforeItStarts)
{
    fake.profile = QStringLiteral("balanced");
    appear();
    // The daemon is already on the bus when the watcher is built, so the profile must be read
    // without any appearance notice.
    PowerSaverWatcher watcher(QDBusConnection::sessionBus());
    ASSERT_TRUE(waitForProfile(watcher, QStringLiteral("balanced")));
    EXPECT_FALSE(watcher.isSaving());
}

TEST(PowerSaverWatcherWithoutBus, IsNotSaving)
{
    // A connection looked up by a name that was never connected is not connected, so the watcher
    // reports an empty profile and no saving.
    PowerSaverWatcher watcher(QDBusConnection(QStringLiteral("zinnet-test-no-bus")));
    EXPECT_FALSE(watcher.isSaving());
    EXPECT_TRUE(watcher.profile().isEmpty());
}

#include "PowerSaverWatcherTest.moc"

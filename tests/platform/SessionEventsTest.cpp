// Sleep and session notices from logind, played by a stand-in logind on the test desktop's private
// session bus: waking (not going to sleep), the session becoming active (not inactive, not another
// interface), and an invalidated Active property asked again. Screen changes cannot be made on Xvfb
// without RandR tools; the tap's answer to them is tested in EventTapTest.
#include "platform/SessionEvents.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString kSessionPath = QStringLiteral("/org/freedesktop/login1/session/test");

class FakeManager : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")

public Q_SLOTS:
    QDBusObjectPath GetSessionByPID(uint) { return QDBusObjectPath(kSessionPath); }
    QDBusObjectPath GetSession(const QString &) { return QDBusObjectPath(kSessionPath); }
};

class FakeSession : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Session")
    Q_PROPERTY(bool Active READ active)

public:
    bool active() const
    {
        ++asked;
        return isActive;
    }
    bool isActive = true;
    mutable int asked = 0;
};

class SessionEventsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(logind.isConnected());
        ASSERT_TRUE(logind.registerService(QStringLiteral("org.freedesktop.login1")));
        logind.registerObject(QStringLiteral("/org/freedesktop/login1"), &manager, QDBusConnection::ExportAllSlots);
        logind.registerObject(kSessionPath, &session, QDBusConnection::ExportAllProperties);
    }
    void TearDown() override
    {
        logind.unregisterService(QStringLiteral("org.freedesktop.login1"));
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-logind"));
    }

    void send(const QString &path, const QString &interface, const QString &name, const QVariantList &arguments)
    {
        QDBusMessage signal = QDBusMessage::createSignal(path, interface, name);
        signal.setArguments(arguments);
        logind.send(signal);
    }
    void propertiesChanged(const QString &interface, const QVariantMap &changed, const QStringList &invalidated = {})
    {
        send(kSessionPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"),
             {interface, changed, invalidated});
    }

    QDBusConnection logind = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-logind"));
    FakeManager manager;
    FakeSession session;
};

} // namespace

TEST_F(SessionEventsTest, ReportsWakingAndTheSessionBecomingActive)
{
    SessionEvents events(QDBusConnection::sessionBus());
    QSignalSpy found(&events, &SessionEvents::sessionFound);
    ASSERT_TRUE(found.wait(5000));
    EXPECT_EQ(events.sessionPath(), kSessionPath);

    QSignalSpy woke(&events, &SessionEvents::wokeFromSleep);
    QSignalSpy active(&events, &SessionEvents::sessionBecameActive);
    const QString manager = QStringLiteral("org.freedesktop.login1.Manager");
    const QString sessionInterface = QStringLiteral("org.freedesktop.login1.Session");

    send(QStringLiteral("/org/freedesktop/login1"), manager, QStringLiteral("PrepareForSleep"), {true});
    propertiesChanged(sessionInterface, {{QStringLiteral("Active"), false}});
    propertiesChanged(QStringLiteral("org.example.Other"), {{QStringLiteral("Active"), true}});
    send(QStringLiteral("/org/freedesktop/login1"), manager, QStringLiteral("PrepareForSleep"), {false});
    ASSERT_TRUE(woke.wait(5000));
    EXPECT_EQ(woke.size(), 1);
    EXPECT_EQ(active.size(), 0) << "going to sleep, an inactive session and other interfaces say nothing";

    propertiesChanged(sessionInterface, {{QStringLiteral("Active"), true}});
    ASSERT_TRUE(active.wait(5000));

    propertiesChanged(sessionInterface, {}, {QStringLiteral("Active")}); // asks, and logind says active
    ASSERT_TRUE(active.wait(5000));
    session.isActive = false;
    const int asked = session.asked;
    propertiesChanged(sessionInterface, {}, {QStringLiteral("Active")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.asked > asked; }, 5000));
    // The answer and this signal leave the stand-in in this order, so once the signal is here so is the answer.
    send(QStringLiteral("/org/freedesktop/login1"), manager, QStringLiteral("PrepareForSleep"), {false});
    ASSERT_TRUE(woke.wait(5000));
    EXPECT_EQ(active.size(), 2);
}

TEST(SessionEventsWithoutLogind, StaysQuiet)
{
    SessionEvents events(QDBusConnection(QStringLiteral("zinnet-test-no-bus")));
    EXPECT_TRUE(events.sessionPath().isEmpty());
}

#include "SessionEventsTest.moc"

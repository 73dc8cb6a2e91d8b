// The desktop's appearance and Reduce Motion: the portal's answers and change signals (from a stand-in portal
// on the test desktop's private session bus), the palette fallback when the portal is absent or has no
// preference, and the overrides. Cannot cover a real desktop portal, which the test desktop does not run.
#include "platform/Appearance.h"
#include "support/ScopedEnv.h"

#include <QApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QPalette>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

// The name, object path and interface that the client side reaches the portal by. FakePortal
// registers under these same values.
constexpr auto kService = "org.freedesktop.portal.Desktop";
constexpr auto kPath = "/org/freedesktop/portal/desktop";
constexpr auto kInterface = "org.freedesktop.portal.Settings";

// A portal's Settings interface answering from a table, on its own bus connection.
class FakePortal : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    // Uses a second connection named "fake-portal", so the portal is a separate bus peer from the
    // application. Registration happens here, so the portal must exist before Appearance is
    // constructed.
    explicit FakePortal(std::map<std::pair<QString, QString>, QVariant> values)
        : m_values(std::move(values))
        , m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-portal")))
    {
        m_bus.registerObject(QString::fromLatin1(kPath), this, QDBusConnection::ExportAllSlots);
        m_bus.registerService(QString::fromLatin1(kService));
    }
    // Unregisters in the reverse order of registration, then drops the named connection. A later
    // FakePortal then opens a fresh connection under the same name.
    ~FakePortal() override
    {
        m_bus.unregisterService(QString::fromLatin1(kService));
        m_bus.unregisterObject(QString::fromLatin1(kPath));
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-portal"));
    }

    // Changes a value and announces it as the portal does.
    void change(const QString &group, const QString &key, const QVariant &value)
    {
        // Stores the value first, so a Read that follows the signal returns the new value. The
        // value travels as a D-Bus variant.
        m_values[{group, key}] = value;
        QDBusMessage signal = QDBusMessage::createSignal(
            QString::fromLatin1(kPath), QString::fromLatin1(kInterface), QStringLiteral("SettingChanged"));
        signal << group << key << QVariant::fromValue(QDBusVariant(value));
        m_bus.send(signal);
    }

public Q_SLOTS:
    // Unknown keys get a NotFound error reply, and the empty return value that follows is not
    // sent. Known keys are returned doubly wrapped.
    QDBusVariant Read(const QString &group, const QString &key)
    {
        const auto found = m_values.find({group, key});
        if (found == m_values.end()) {
            sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"), QStringLiteral("no such key"));
            return {};
        }
        // Version 1 portals wrap the value in a second variant.
        return QDBusVariant(QVariant::fromValue(QDBusVariant(found->second)));
    }

private:
    // Keyed by the (group, key) pair.
    std::map<std::pair<QString, QString>, QVariant> m_values;
    QDBusConnection m_bus;
};

// The appearance group carries color-scheme and reduced-motion. The GNOME interface group carries
// enable-animations.
const QString kAppearanceGroup = QStringLiteral("org.freedesktop.appearance");
const QString kGnomeGroup = QStringLiteral("org.gnome.desktop.interface");

// Changes only the Window role of the application palette. That colour is what the fallback judges
// light or dark by.
void setWindowColor(const QColor &color)
{
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Window, color);
    QApplication::setPalette(palette);
}

// Resets to a light grey before and after each test, so a dark palette set by one test cannot leak
// into the next.
class AppearanceTest : public ::testing::Test
{
protected:
    void SetUp() override { setWindowColor(QColor(240, 240, 240)); }
    void TearDown() override { setWindowColor(QColor(240, 240, 240)); }
};

} // namespace

TEST_F(AppearanceTest, PortalValuesMapToSchemes)
{
    EXPECT_EQ(Appearance::schemeFromPortal(0), ColorScheme::Unknown);
    EXPECT_EQ(Appearance::schemeFromPortal(1), ColorScheme::Dark);
    EXPECT_EQ(Appearance::schemeFromPortal(2), ColorScheme::Light);
    EXPECT_EQ(Appearance::schemeFromPortal(7), ColorScheme::Unknown); // values added later count as no preference
    // A near-black window colour reads as Dark and a near-white one as Light.
    EXPECT_EQ(Appearance::schemeFromWindowColor(QColor(30, 30, 32)), ColorScheme::Dark);
    EXPECT_EQ(Appearance::schemeFromWindowColor(QColor(246, 245, 243)), ColorScheme::Light);
}

TEST_F(AppearanceTest, TrayPanelsOfGnomeShellAreDark)
{
    // For every input scheme, only "GNOME" and "ubuntu:GNOME" force Dark. Flashback, Classic,
    // other desktops and an empty name keep the scheme unchanged.
    for (const auto scheme : {ColorScheme::Light, ColorScheme::Dark, ColorScheme::Unknown}) {
        EXPECT_EQ(Appearance::panelSchemeFor(scheme, "GNOME"), ColorScheme::Dark);
        EXPECT_EQ(Appearance::panelSchemeFor(scheme, "ubuntu:GNOME"), ColorScheme::Dark);
        EXPECT_EQ(Appearance::panelSchemeFor(scheme, "KDE"), scheme);
        EXPECT_EQ(Appearance::panelSchemeFor(scheme, "XFCE"), scheme);
        EXPECT_EQ(Appearance::panelSchemeFor(scheme, "GNOME-Flashback:GNOME"), scheme);
        EXPECT_EQ(Appearance::panelSchemeFor(scheme, "GNOME-Classic:GNOME"), scheme);
        EXPECT_EQ(Appearance::panelSchemeFor(scheme, ""), scheme);
    }
}

TEST_F(AppearanceTest, WithoutPortalFollowsThePalette)
{
    // No portal is registered here, so the light grey set by the fixture gives Light.
    Appearance appearance;
    EXPECT_EQ(appearance.colorScheme(), ColorScheme::Light);
    EXPECT_FALSE(appearance.reduceMotion());

    QSignalSpy changed(&appearance, &Appearance::colorSchemeChanged);
    // A palette change alone must emit colorSchemeChanged once, carrying the new scheme.
    setWindowColor(QColor(35, 35, 38));
    EXPECT_EQ(appearance.colorScheme(), ColorScheme::Dark);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].value<ColorScheme>(), ColorScheme::Dark);
}

TEST_F(AppearanceTest, ReadsAndFollowsThePortal)
{
    // A color-scheme of 1 (dark) plus animations disabled, which must read as reduce motion.
    FakePortal portal({{{kAppearanceGroup, QStringLiteral("color-scheme")}, QVariant::fromValue(uint(1))},
        {{kGnomeGroup, QStringLiteral("enable-animations")}, QVariant(false)}});
    Appearance appearance;
    QSignalSpy schemeChanged(&appearance, &Appearance::colorSchemeChanged);
    QSignalSpy motionChanged(&appearance, &Appearance::reduceMotionChanged);
    // The replies arrive through the event loop.
    ASSERT_TRUE(schemeChanged.wait(5000));
    // Both replies may already have arrived during the first wait. Waiting again only when the
    // motion signal is still missing avoids waiting for a signal that has already come.
    if (motionChanged.isEmpty()) {
        ASSERT_TRUE(motionChanged.wait(5000));
    }
    EXPECT_EQ(appearance.colorScheme(), ColorScheme::Dark);
    EXPECT_TRUE(appearance.reduceMotion());

    portal.change(kAppearanceGroup, QStringLiteral("color-scheme"), QVariant::fromValue(uint(2)));
    ASSERT_TRUE(schemeChanged.wait(5000));
    EXPECT_EQ(appearance.colorScheme(), ColorScheme::Light);

    // No preference hands the question back to the palette.
    setWindowColor(QColor(30, 30, 30));
    // The dark palette has no effect while the portal states an explicit Light.
    EXPECT_EQ(appearance.colorScheme(), ColorScheme::Light);
    // No preference (0) falls back to the palette, which is now dark.
    portal.change(kAppearanceGroup, QStringLiteral("color-scheme"), QVariant::fromValue(uint(0)));
    ASSERT_TRUE(schemeChanged.wait(5000));
    EXPECT_EQ(appearance.colorScheme(), ColorScheme::Dark);

    portal.change(kGnomeGroup, QStringLiteral("enable-animations"), QVariant(true));
    ASSERT_TRUE(motionChanged.wait(5000));
    EXPECT_FALSE(appearance.reduceMotion());
    // The reduced-motion key turns reduce motion back on even though animations are enabled, so
    // either key can set it.
    portal.change(kAppearanceGroup, QStringLiteral("reduced-motion"), QVariant::fromValue(uint(1)));
    ASSERT_TRUE(motionChanged.wait(5000));
    EXPECT_TRUE(appearance.reduceMotion());
}

TEST_F(AppearanceTest, OverridesWinUntilLifted)
{
    // Held by pointer so the instance can be built inside the scope where the environment
    // variables are set.
    std::unique_ptr<Appearance> appearance;
    {
        // Read once, when the instance is made.
        const ScopedEnv scheme("ZINNET_COLOR_SCHEME", "dark");
        const ScopedEnv motion("ZINNET_REDUCE_MOTION", "1");
        appearance = std::make_unique<Appearance>();
    }
    EXPECT_EQ(appearance->colorScheme(), ColorScheme::Dark);
    EXPECT_TRUE(appearance->reduceMotion());

    // A light palette does not move a scheme that is overridden.
    setWindowColor(QColor(250, 250, 250));
    EXPECT_EQ(appearance->colorScheme(), ColorScheme::Dark);

    QSignalSpy schemeChanged(appearance.get(), &Appearance::colorSchemeChanged);
    // Lifting both overrides hands the scheme back to the near-white palette (Light). Only the
    // scheme change emits, once.
    appearance->overrideColorScheme(std::nullopt);
    appearance->overrideReduceMotion(std::nullopt);
    EXPECT_EQ(appearance->colorScheme(), ColorScheme::Light);
    EXPECT_FALSE(appearance->reduceMotion());
    EXPECT_EQ(schemeChanged.size(), 1);

    // Unknown given as an override is reported as it is, instead of falling back to the palette's
    // Light.
    appearance->overrideColorScheme(ColorScheme::Unknown);
    EXPECT_EQ(appearance->colorScheme(), ColorScheme::Unknown);
}

#include "AppearanceTest.moc"

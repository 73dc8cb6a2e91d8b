// The road of a click, from outside: the real program under the test desktop, real XTEST clicks from
// xdotool, and the sound it makes recorded from the null sink's monitor. Presses and releases sound,
// the switch and the release setting are honoured, a custom sound that went missing falls back, and a
// quiet-app rule silences only its own window.
#include "support/DesktopTools.h"
#include "support/SoundCapture.h"
#include "support/ZinnetProcess.h"
#include "support/BuildTree.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QThread>

#include <gtest/gtest.h>

namespace {

constexpr float kThreshold = 0.01f;

void xdotool(const QStringList &args)
{
    QProcess::execute(QStringLiteral("xdotool"), args);
}

// The window a property of a window names, as xprop prints it ("window id # 0x..."); 0 when it names none.
quint64 namedWindow(const QStringList &xpropArguments)
{
    const QString said = DesktopTools::run(QStringLiteral("xprop"), QStringList {QStringLiteral("-notype")} + xpropArguments);
    const qsizetype hash = said.indexOf(QLatin1Char('#'));
    return hash < 0 ? 0 : said.mid(hash + 1).trimmed().toULongLong(nullptr, 0);
}

// Whether a window manager runs: the check window named on the root window exists and names itself. One that
// has quit (a test may start and stop its own) leaves its root properties behind.
bool windowManagerRuns()
{
    const quint64 check = namedWindow({QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
    return check
        && namedWindow({QStringLiteral("-id"), QString::number(check), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
        == check;
}

class ClickRoad : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(capture.error().isEmpty()) << capture.error().toStdString(); }

    void startZinnet()
    {
        ASSERT_TRUE(zinnet.start());
        ASSERT_TRUE(zinnet.waitForLog(QStringLiteral("Listening for mouse clicks")));
        ASSERT_TRUE(zinnet.waitForLog(QStringLiteral("Zinnet started")));
    }

    // Presses or releases the left button at (x, y) once the sink is quiet; returns where the recording
    // stood just before.
    std::size_t button(const QString &action, int x, int y)
    {
        // Let what played before reach the recording and end: on a loaded machine the monitor's data
        // can arrive long after the sound played, and a late tail would count as this action's sound.
        capture.waitForQuiet(SoundCapture::kSampleRate / 10, kThreshold, 5.0);
        const std::size_t from = capture.frames();
        xdotool({QStringLiteral("mousemove"), QString::number(x), QString::number(y)});
        xdotool({action, QStringLiteral("1")});
        return from;
    }

    // Whether a sound reached the monitor after `from`.
    bool soundedSince(std::size_t from)
    {
        // A sound comes within milliseconds; a loaded machine may take longer, so waiting is generous,
        // while silence is judged after 0.6 s.
        return capture.waitForSound(from, kThreshold, m_expectSound ? 3.0 : 0.6).has_value();
    }

    // Presses or releases the left button at (x, y) and says whether a sound reached the monitor.
    bool buttonSounds(const QString &action, int x, int y) { return soundedSince(button(action, x, y)); }

    bool clickSounds(int x, int y)
    {
        const bool pressed = buttonSounds(QStringLiteral("mousedown"), x, y);
        QThread::msleep(250); // the press sound ends
        buttonSounds(QStringLiteral("mouseup"), x, y);
        return pressed;
    }

    // Whether the next check expects a sound: only the wait for it differs.
    void expectSound(bool expect) { m_expectSound = expect; }

    SoundCapture capture {QStringLiteral("zinnet_null.monitor")};
    ZinnetProcess zinnet;
    bool m_expectSound = true;
};

} // namespace

TEST_F(ClickRoad, PressAndReleaseBothSoundAndTheRippleShows)
{
    // The button stays down longer than the hold delay, and the hold sound would pass for the release's.
    zinnet.writeSettings({{QStringLiteral("momentHold"), false}});
    startZinnet();
    EXPECT_FALSE(DesktopTools::windowsNamed(QStringLiteral("Zinnet ripples")).isEmpty()) << "an overlay per screen";

    // The ripple is looked for from the press on, and the sound judged afterwards from the recording:
    // the ring fades within half a second and the press dot stays only until the safety end 1.6 s after
    // the press, while on a loaded machine the sound can take longer than that to reach the monitor.
    const std::size_t from = button(QStringLiteral("mousedown"), 400, 300);
    QElapsedTimer sincePress;
    sincePress.start();
    // The ring or the held dot in the left colour (#2F6BFF) over the grey desktop: the dot at its
    // opacity reads about (108, 130, 185), the grey (128, 128, 128).
    QImage around;
    int bluish = 0;
    while (bluish <= 20 && sincePress.elapsed() < 1500) {
        QThread::msleep(50);
        around = DesktopTools::grabScreen(QRect(340, 240, 120, 120));
        ASSERT_FALSE(around.isNull());
        bluish = 0;
        for (int y = 0; y < around.height(); ++y)
            for (int x = 0; x < around.width(); ++x) {
                const QColor c = around.pixelColor(x, y);
                bluish += (c.blue() > 150 && c.blue() > c.red() + 50 && c.blue() > c.green() + 40) ? 1 : 0;
            }
    }
    EXPECT_GT(bluish, 20) << "the ripple in the left colour at the press";
    around.save(qEnvironmentVariable("ZINNET_TEST_ARTIFACTS", QStringLiteral("/tmp"))
        + QStringLiteral("/click-road-ripple.png"));
    EXPECT_TRUE(soundedSince(from)) << "press";
    EXPECT_TRUE(buttonSounds(QStringLiteral("mouseup"), 400, 300)) << "release";
    EXPECT_EQ(zinnet.stop(), 0);
}

TEST_F(ClickRoad, ReleaseSoundsOffLeavesOnlyThePress)
{
    // Without the hold sound: on a loaded machine the button stays down past the hold delay, and that
    // sound is no release sound.
    zinnet.writeSettings({{QStringLiteral("releaseSounds"), false}, {QStringLiteral("momentHold"), false}});
    startZinnet();
    EXPECT_TRUE(buttonSounds(QStringLiteral("mousedown"), 400, 300));
    QThread::msleep(250);
    expectSound(false);
    EXPECT_FALSE(buttonSounds(QStringLiteral("mouseup"), 400, 300));
    EXPECT_EQ(zinnet.stop(), 0);
}

TEST_F(ClickRoad, MasterSwitchOffIsSilentAndWithoutOverlay)
{
    zinnet.writeSettings({{QStringLiteral("enabled"), false}});
    startZinnet();
    expectSound(false);
    EXPECT_FALSE(clickSounds(400, 300));
    EXPECT_TRUE(DesktopTools::windowsNamed(QStringLiteral("Zinnet ripples")).isEmpty());
    EXPECT_EQ(zinnet.stop(), 0);
}

TEST_F(ClickRoad, MissingCustomSoundFallsBackToCrisp)
{
    zinnet.writeSettings({{QStringLiteral("profile"), QStringLiteral("custom")},
        {QStringLiteral("rightProfile"), QStringLiteral("custom")}});
    startZinnet();
    EXPECT_EQ(zinnet.stop(), 0);
    QSettings file(zinnet.settingsFile(), QSettings::IniFormat);
    EXPECT_EQ(file.value(QStringLiteral("profile")).toString(), QStringLiteral("crisp"));
    EXPECT_EQ(file.value(QStringLiteral("rightProfile")).toString(), QString()) << "the right button follows the left";
}

TEST_F(ClickRoad, QuietAppSilencesOnlyItsWindow)
{
    const auto showWindow = [](QProcess &window, const QStringList &arguments) {
        window.start(BuildTree::path(ZINNET_TEST_WINDOW), arguments);
        return window.waitForReadyRead(5000) ? window.readLine().trimmed().toULongLong() : 0;
    };
    QProcess quiet;
    ASSERT_NE(showWindow(quiet,
                  {QStringLiteral("--class"), QStringLiteral("quietapp"), QStringLiteral("QuietApp"),
                      QStringLiteral("--geometry"), QStringLiteral("100"), QStringLiteral("100"), QStringLiteral("300"),
                      QStringLiteral("200")}),
        0u)
        << "the quiet window maps";
    QProcess other;
    const quint64 loud = showWindow(other,
        {QStringLiteral("--geometry"), QStringLiteral("1200"), QStringLiteral("100"), QStringLiteral("300"),
            QStringLiteral("200")});
    ASSERT_NE(loud, 0u) << "another application's window maps";
    zinnet.writeSettings({{QStringLiteral("quietApps"),
        QStringLiteral(R"([{"bundleID":"QuietApp","name":"Quiet App","mute":"sounds"}])")}});
    startZinnet();
    expectSound(false);
    EXPECT_FALSE(clickSounds(250, 200)) << "inside the quiet window";
    // Under a window manager that click brought the quiet application to the front, where it silences every
    // click: another one comes to the front, as when the user turns to it.
    if (windowManagerRuns()) {
        DesktopTools::run(QStringLiteral("xdotool"),
            {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(loud)});
        ASSERT_EQ(namedWindow({QStringLiteral("-root"), QStringLiteral("_NET_ACTIVE_WINDOW")}), loud)
            << "the other application is in front";
    }
    expectSound(true);
    EXPECT_TRUE(clickSounds(900, 700)) << "outside it";
    EXPECT_EQ(zinnet.stop(), 0);
    for (QProcess *window : {&quiet, &other}) {
        window->kill();
        window->waitForFinished();
    }
}

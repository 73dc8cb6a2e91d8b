// The on-screen indicators of the real program, from outside under the test desktop: the hot key typed with
// xdotool flips the switch in the settings file and shows the 190 × 48 capsule at the bottom centre, which
// lets clicks through and is gone about 1.35 s after the last press, also with Caps Lock on; a changed
// choice leaves the old combination alone; a combination another X client holds is reported once; and a
// click rhythm steps the sound or switches the program on, confirmed by the capsule beside the pointer for
// about 1.45 s and by a tick at the sound server. The program cannot change its hot key while it runs
// until the settings window offers the picker, so the change of choice is checked across a restart here;
// the release of the old grab at once is checked in GlobalHotKeyTest.
#include "app/GestureHUD.h"
#include "app/ToggleHUD.h"
#include "platform/KeyGrabber.h"
#include "platform/Screens.h"
#include "settings-ui/Theme.h"
#include "support/DesktopTools.h"
#include "support/SoundCapture.h"
#include "support/ZinnetProcess.h"

#include <QElapsedTimer>
#include <QImage>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

const QString kToggleTitle = QStringLiteral("Zinnet on/off indicator");
const QString kGestureTitle = QStringLiteral("Zinnet shortcut indicator");
// The middle button twice, loosely timed, as the settings store writes it.
const QString kMiddleTwice = QStringLiteral(R"({"kind":"sequence","buttons":[2,2],"gaps":[0.2],"loose":true})");

void xdotool(const QStringList &args)
{
    DesktopTools::run(QStringLiteral("xdotool"), args);
}

void typeKeys(const QString &keys)
{
    xdotool({QStringLiteral("key"), keys});
}

// Two middle clicks 0.15 s apart at (x, y).
void clickMiddleTwice(int x, int y)
{
    xdotool({QStringLiteral("mousemove"), QString::number(x), QString::number(y)});
    xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("--delay"),
        QStringLiteral("150"), QStringLiteral("2")});
}

bool waitFor(const std::function<bool()> &condition, int timeoutMs = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QThread::msleep(20);
    }
    return true;
}

// The window under the pointer, as the X server finds it for a click.
quint64 windowUnderPointer()
{
    const QString shell
        = DesktopTools::run(QStringLiteral("xdotool"), {QStringLiteral("getmouse"), QStringLiteral("--shell")});
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("WINDOW=(\\d+)")).match(shell);
    return match.hasMatch() ? match.captured(1).toULongLong() : 0;
}

// Light and accent-blue pixels of a capsule on the screen now; its picture is saved for people to look at.
// Counted only when the picture was taken within `inTimeMs` of `seen` (a loaded machine may take longer than the
// capsule stays), else none.
struct CapsulePixels
{
    int light = 0;
    int accent = 0;
};
std::optional<CapsulePixels> capsulePicture(
    const QRect &frame, const QString &name, const QElapsedTimer &clock, qint64 seen, qint64 inTimeMs = 800)
{
    const bool inTime = clock.elapsed() - seen < inTimeMs;
    const QImage screen = DesktopTools::grabScreen();
    EXPECT_FALSE(screen.isNull());
    screen.copy(frame.adjusted(-20, -20, 20, 20))
        .save(qEnvironmentVariable("ZINNET_TEST_ARTIFACTS", QStringLiteral("/tmp")) + QLatin1Char('/') + name);
    if (!inTime || screen.isNull())
        return std::nullopt;
    CapsulePixels pixels;
    for (int y = frame.top(); y <= frame.bottom(); ++y)
        for (int x = frame.left(); x <= frame.right(); ++x) {
            const QColor c = screen.pixelColor(x, y);
            pixels.accent += (c.blue() > 180 && c.blue() > c.red() + 100) ? 1 : 0;
            pixels.light += (c.red() > 190 && c.green() > 190 && c.blue() > 190) ? 1 : 0;
        }
    return pixels;
}

class HudProgram : public ::testing::Test
{
protected:
    void startZinnet(const QVariantMap &settings)
    {
        zinnet.writeSettings(settings);
        ASSERT_TRUE(zinnet.start());
        ASSERT_TRUE(zinnet.waitForLog(QStringLiteral("Listening for mouse clicks")));
        ASSERT_TRUE(zinnet.waitForLog(QStringLiteral("Zinnet started")));
    }

    bool enabled() const
    {
        return zinnet.storedSetting(QStringLiteral("enabled")).toString() != QStringLiteral("false");
    }

    // Types the combination and waits for the switch to flip and the capsule to show; the capsule's window.
    quint64 toggleWith(const QString &keys, bool expectEnabled)
    {
        typeKeys(keys);
        EXPECT_TRUE(waitFor([&] { return enabled() == expectEnabled; })) << keys.toStdString();
        const QList<quint64> windows = DesktopTools::waitForWindows(kToggleTitle, 1);
        EXPECT_EQ(windows.size(), 1) << "one capsule";
        return windows.value(0);
    }

    // Waits for the capsule titled `title` to go, and checks that it went `shownMs` (what it is designed to stay
    // and fade) after `clock` started at the latest press, within a generous bound for a loaded machine.
    static void expectGoneAfter(const QElapsedTimer &clock, const QString &title, qint64 shownMs)
    {
        EXPECT_TRUE(DesktopTools::waitForWindows(title, 0, 8000).isEmpty()) << title.toStdString() << " goes away";
        const qint64 gone = clock.elapsed();
        EXPECT_GE(gone, shownMs - 50) << title.toStdString();
        EXPECT_LE(gone, shownMs + 3500) << title.toStdString();
    }

    ZinnetProcess zinnet;
};

} // namespace

TEST_F(HudProgram, HotKeyFlipsTheSwitchAndShowsTheCapsuleForOneAndAQuarterSeconds)
{
    startZinnet({{QStringLiteral("toggleShortcut"), QStringLiteral("controlOptionCommandC")}});
    xdotool({QStringLiteral("mousemove"), QStringLiteral("400"), QStringLiteral("300")});
    QElapsedTimer clock;
    clock.start();
    const quint64 capsule = toggleWith(QStringLiteral("ctrl+alt+super+c"), false);
    ASSERT_NE(capsule, 0u);
    const qint64 seen = clock.elapsed();
    const QPointF origin = *ToggleHUD::origin(QPointF(400, 300), Screens::areas());
    const QRect frame(origin.toPoint(), QSize(190, 48));
    EXPECT_EQ(DesktopTools::geometry(capsule), frame);

    // Clicks go through it: the X server finds the window below it under the pointer.
    xdotool({QStringLiteral("mousemove"), QString::number(frame.center().x()), QString::number(frame.center().y())});
    EXPECT_NE(windowUnderPointer(), capsule);

    if (const auto pixels = capsulePicture(frame, QStringLiteral("toggle-indicator-off.png"), clock, seen)) {
        EXPECT_EQ(pixels->accent, 0) << "the slashed speaker is grey";
        EXPECT_GT(pixels->light, 10) << "\"Zinnet Off\"";
    }

    expectGoneAfter(clock, kToggleTitle, 1350); // shown 1.1 s, then a 0.25 s fade
    EXPECT_EQ(zinnet.stop(), 0);
}

TEST_F(HudProgram, CapsLockDoesNotStopTheHotKeyAndQuickTogglesKeepOneCapsule)
{
    startZinnet({{QStringLiteral("toggleShortcut"), QStringLiteral("controlOptionCommandC")}});
    typeKeys(QStringLiteral("Caps_Lock"));
    toggleWith(QStringLiteral("ctrl+alt+super+c"), false);
    QThread::msleep(400); // the second toggle comes while the capsule of the first is up
    QElapsedTimer clock;
    clock.start();
    toggleWith(QStringLiteral("ctrl+alt+super+c"), true);
    typeKeys(QStringLiteral("Caps_Lock"));
    expectGoneAfter(clock, kToggleTitle, 1350); // counted from the last toggle
    EXPECT_EQ(zinnet.stop(), 0);
}

TEST_F(HudProgram, AnotherChoiceLeavesTheOldCombinationAlone)
{
    startZinnet({{QStringLiteral("toggleShortcut"), QStringLiteral("controlOptionCommandC")}});
    toggleWith(QStringLiteral("ctrl+alt+super+c"), false);
    EXPECT_EQ(zinnet.stop(), 0);

    zinnet.writeSettings({{QStringLiteral("toggleShortcut"), QStringLiteral("controlOptionCommandK")}});
    ASSERT_TRUE(zinnet.start());
    ASSERT_TRUE(zinnet.waitForLog(QStringLiteral("Zinnet started")));
    typeKeys(QStringLiteral("ctrl+alt+super+c"));
    // Nothing may happen; a second is far more than a toggle takes.
    EXPECT_FALSE(waitFor([&] { return enabled(); }, 1000)) << "the old combination does nothing";
    EXPECT_TRUE(DesktopTools::windowsNamed(kToggleTitle).isEmpty());
    toggleWith(QStringLiteral("ctrl+alt+super+k"), true);
    EXPECT_EQ(zinnet.stop(), 0);
}

TEST_F(HudProgram, TakenCombinationIsReportedOnceAndARhythmConfirmsWithATick)
{
    KeyGrabber other; // a second X client that holds the combination first
    ASSERT_EQ(other.grab('C', KeyGrabber::Alt | KeyGrabber::Shift | KeyGrabber::Super), KeyGrabber::Result::Grabbed);
    SoundCapture capture(QStringLiteral("zinnet_null.monitor"));
    ASSERT_TRUE(capture.error().isEmpty()) << capture.error().toStdString();

    startZinnet(
        {{QStringLiteral("toggleShortcut"), QStringLiteral("optionShiftCommandC")}, {QStringLiteral("enabled"), false},
            {QStringLiteral("releaseSounds"), false}, {QStringLiteral("clickShortcuts.enabled"), true},
            {QStringLiteral("clickShortcuts.bindings"), QStringLiteral("{\"toggleZinnet\":%1}").arg(kMiddleTwice)}});
    const QString taken = QStringLiteral("Shortcut Alt+Shift+Super+C is taken by another app");
    EXPECT_EQ(zinnet.countLog(taken), 1);

    // The rhythm switches the program on (its presses make no sound while it is off, its releases none
    // with release sounds off): the capsule beside the pointer, and the tick is the only sound.
    capture.waitForFrames(capture.frames() + 4800, 3);
    const std::size_t from = capture.frames();
    clickMiddleTwice(600, 400);
    ASSERT_TRUE(zinnet.waitForLog(QStringLiteral("Click shortcut: toggleZinnet")));
    EXPECT_TRUE(waitFor([&] { return enabled(); }));
    const QList<quint64> windows = DesktopTools::waitForWindows(kGestureTitle, 1);
    ASSERT_EQ(windows.size(), 1);
    const HudPanel::Look look = GestureHUD::look(GestureHUD::confirmation(ClickShortcutAction::ToggleZinnet, {}));
    const QSizeF size = HudPanel::fittingSize(look);
    EXPECT_EQ(DesktopTools::geometry(windows[0]),
        QRect(GestureHUD::origin(QPointF(600, 400), size, Screens::areas()).toPoint(), size.toSize()))
        << "\"Zinnet On\" below and right of the pointer";
    EXPECT_TRUE(capture.waitForSound(from, 0.005f, 3.0).has_value()) << "the tick";

    // The settings were applied again when the switch flipped: the taken combination is not reported again.
    EXPECT_EQ(zinnet.countLog(taken), 1);
    typeKeys(QStringLiteral("alt+shift+super+c"));
    EXPECT_FALSE(waitFor([&] { return !enabled(); }, 1000)) << "the combination reaches the other client only";
    EXPECT_EQ(zinnet.stop(), 0);
}

TEST_F(HudProgram, NextSoundRhythmStepsTheSoundAndNamesItBesideThePointer)
{
    startZinnet({{QStringLiteral("profile"), QStringLiteral("crisp")}, {QStringLiteral("clickShortcuts.enabled"), true},
        {QStringLiteral("clickShortcuts.bindings"), QStringLiteral("{\"nextSound\":%1}").arg(kMiddleTwice)}});
    QElapsedTimer clock;
    clock.start();
    clickMiddleTwice(600, 400);
    ASSERT_TRUE(zinnet.waitForLog(QStringLiteral("Click shortcut: nextSound")));
    EXPECT_TRUE(
        waitFor([&] { return zinnet.storedSetting(QStringLiteral("profile")).toString() == QStringLiteral("blitz"); }));
    const QList<quint64> windows = DesktopTools::waitForWindows(kGestureTitle, 1);
    ASSERT_EQ(windows.size(), 1);
    const qint64 seen = clock.elapsed();

    // Its width is that of the capsule naming the new sound.
    const GestureHUD::Message blitz {
        QStringLiteral("speaker.wave.2.fill"), QStringLiteral("Blitz"), Theme::accent().resolve(ColorScheme::Dark)};
    const QSizeF size = HudPanel::fittingSize(GestureHUD::look(blitz));
    const QRect frame(GestureHUD::origin(QPointF(600, 400), size, Screens::areas()).toPoint(), size.toSize());
    EXPECT_EQ(DesktopTools::geometry(windows[0]), frame);

    if (const auto pixels = capsulePicture(frame, QStringLiteral("gesture-indicator.png"), clock, seen)) {
        EXPECT_GT(pixels->accent, 10) << "the speaker in the accent colour";
        EXPECT_GT(pixels->light, 10) << "the sound's name";
    }

    expectGoneAfter(clock, kGestureTitle, 1450); // shown 1.2 s, then a 0.25 s fade
    EXPECT_EQ(zinnet.stop(), 0);
}

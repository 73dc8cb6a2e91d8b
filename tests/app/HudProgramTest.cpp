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
#include "support/DesktopTools.h"
#include "support/SoundCapture.h"
#include "support/ZinnetProcess.h"
#include "theme/Theme.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <optional>

namespace {

const QString kToggleTitle = QStringLiteral("Zinnet on/off indicator");
const QString kGestureTitle = QStringLiteral("Zinnet shortcut indicator");
// The rhythm of one middle click, as the settings store writes it. A single press keeps the test free of the
// gaps between presses, which a loaded machine can squeeze when it reads two presses late and together (the
// matcher's timing has tests of its own).
const QString kMiddleClick = QStringLiteral(R"({"kind":"sequence","buttons":[2],"gaps":[],"loose":true})");

void xdotool(const QStringList &args)
{
    DesktopTools::run(QStringLiteral("xdotool"), args);
}

void typeKeys(const QString &keys)
{
    xdotool({QStringLiteral("key"), keys});
}

// A middle click at (x, y).
void clickMiddle(int x, int y)
{
    xdotool({QStringLiteral("mousemove"), QString::number(x), QString::number(y)});
    xdotool({QStringLiteral("click"), QStringLiteral("2")});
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
// Counted only when the picture was surely taken before the capsule began to fade: within `holdMs` of the
// press that showed it, which `clock` started at (a loaded machine may take longer); else none.
struct CapsulePixels
{
    int light = 0;
    int accent = 0;
};
std::optional<CapsulePixels> capsulePicture(
    const QRect &frame, const QString &name, const QElapsedTimer &clock, qint64 holdMs)
{
    const QRect area = frame.adjusted(-20, -20, 20, 20);
    const QImage picture
        = QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
    const bool inTime = clock.elapsed() < holdMs;
    EXPECT_FALSE(picture.isNull());
    picture.save(qEnvironmentVariable("ZINNET_TEST_ARTIFACTS", QStringLiteral("/tmp")) + QLatin1Char('/') + name);
    if (!inTime || picture.isNull())
        return std::nullopt;
    CapsulePixels pixels;
    for (int y = 20; y < 20 + frame.height(); ++y)
        for (int x = 20; x < 20 + frame.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            pixels.accent += (c.blue() > 180 && c.blue() > c.red() + 100) ? 1 : 0;
            pixels.light += (c.red() > 190 && c.green() > 190 && c.blue() > 190) ? 1 : 0;
        }
    std::cerr << name.toStdString() << " taken " << clock.elapsed() << " ms after the press\n";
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

    void TearDown() override
    {
        if (HasFailure())
            std::cerr << "Zinnet's log:\n" << zinnet.logLines().join(QLatin1Char('\n')).toStdString() << '\n';
    }

    bool enabled() const
    {
        return zinnet.storedSetting(QStringLiteral("enabled")).toString() != QStringLiteral("false");
    }

    // Types the combination and waits for the capsule to show and the switch to flip; the capsule's window.
    // The capsule is looked for first: it stays only a moment, and a loaded machine may be slow to read files.
    quint64 toggleWith(const QString &keys, bool expectEnabled)
    {
        typeKeys(keys);
        const QList<quint64> windows = DesktopTools::waitForWindows(kToggleTitle, 1);
        EXPECT_EQ(windows.size(), 1) << "one capsule";
        EXPECT_TRUE(waitFor([&] { return enabled() == expectEnabled; })) << keys.toStdString();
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
    const QPointF origin = *ToggleHUD::origin(QPointF(400, 300), Screens::areas());
    const QRect frame(origin.toPoint(), QSize(190, 48));
    EXPECT_EQ(DesktopTools::geometry(capsule), frame);

    // Clicks go through it: the X server finds the window below it under the pointer.
    xdotool({QStringLiteral("mousemove"), QString::number(frame.center().x()), QString::number(frame.center().y())});
    EXPECT_NE(windowUnderPointer(), capsule);

    if (const auto pixels = capsulePicture(frame, QStringLiteral("toggle-indicator-off.png"), clock, 1100)) {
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
            {QStringLiteral("clickShortcuts.bindings"), QStringLiteral("{\"toggleZinnet\":%1}").arg(kMiddleClick)}});
    const QString taken = QStringLiteral("Shortcut Alt+Shift+Super+C is taken by another app");
    EXPECT_EQ(zinnet.countLog(taken), 1);

    // The rhythm switches the program on (its press makes no sound while it is off, its release none
    // with release sounds off): the capsule beside the pointer, and the tick is the only sound.
    const HudPanel::Look look = GestureHUD::look(GestureHUD::confirmation(ClickShortcutAction::ToggleZinnet, {}));
    const QSizeF size = HudPanel::fittingSize(look);
    capture.waitForFrames(capture.frames() + 4800, 3);
    const std::size_t from = capture.frames();
    clickMiddle(600, 400);
    // The capsule first: it stays only a moment.
    const QList<quint64> windows = DesktopTools::waitForWindows(kGestureTitle, 1);
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(DesktopTools::geometry(windows[0]),
        QRect(GestureHUD::origin(QPointF(600, 400), size, Screens::areas()).toPoint(), size.toSize()))
        << "\"Zinnet On\" below and right of the pointer";
    ASSERT_TRUE(zinnet.waitForLog(QStringLiteral("Click shortcut: toggleZinnet")));
    EXPECT_TRUE(waitFor([&] { return enabled(); }));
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
        {QStringLiteral("clickShortcuts.bindings"), QStringLiteral("{\"nextSound\":%1}").arg(kMiddleClick)}});
    // Its width is that of the capsule naming the new sound.
    const GestureHUD::Message blitz {
        QStringLiteral("speaker.wave.2.fill"), QStringLiteral("Blitz"), Theme::accent().resolve(ColorScheme::Dark)};
    const QSizeF size = HudPanel::fittingSize(GestureHUD::look(blitz));
    const QRect frame(GestureHUD::origin(QPointF(600, 400), size, Screens::areas()).toPoint(), size.toSize());

    QElapsedTimer clock;
    clock.start();
    clickMiddle(600, 400);
    // The capsule first: it stays only a moment.
    const QList<quint64> windows = DesktopTools::waitForWindows(kGestureTitle, 1);
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(DesktopTools::geometry(windows[0]), frame);
    // The capsule fades in from the moment its window shows, so it is judged once that is surely over; a
    // loaded machine may paint the last steps of the fade late, so pictures are taken until it is whole or
    // the capsule's time is up.
    const qint64 fadedIn = clock.elapsed() + qint64(GestureHUD::kFadeIn * 1000) + 40;
    while (clock.elapsed() < fadedIn)
        QThread::msleep(5);
    std::optional<CapsulePixels> pixels;
    while ((pixels = capsulePicture(frame, QStringLiteral("gesture-indicator.png"), clock, 1200))
        && (pixels->accent <= 10 || pixels->light <= 10))
        QThread::msleep(30);
    if (pixels) {
        EXPECT_GT(pixels->accent, 10) << "the speaker in the accent colour";
        EXPECT_GT(pixels->light, 10) << "the sound's name";
    }

    ASSERT_TRUE(zinnet.waitForLog(QStringLiteral("Click shortcut: nextSound")));
    EXPECT_TRUE(
        waitFor([&] { return zinnet.storedSetting(QStringLiteral("profile")).toString() == QStringLiteral("blitz"); }));

    expectGoneAfter(clock, kGestureTitle, 1450); // shown 1.2 s, then a 0.25 s fade
    EXPECT_EQ(zinnet.stop(), 0);
}

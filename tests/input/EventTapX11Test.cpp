// The event tap on the test desktop's real X server, driven with XTEST: every kind of button with its raw
// number and position, click counts, drags, wheel notches, the wake tap, and a tap whose connection
// is killed and rebuilt. Touchpad scrolling cannot be made here (XTEST has no scroll axes); its rule is
// tested in EventTapTest and ScrollAccumulatorTest.
#include "support/LogCapture.h"
#include "XTestDisplay.h"
#include "input/EventTap.h"
#include "platform/X11PointerSource.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

struct Heard {
    Input input;
    int rawButton = -1;
    int clickCount = 0;
};

class EventTapX11Test : public ::testing::Test
{
protected:
    VirtualScheduler scheduler;
    QList<QPointer<X11PointerSource>> made;
    EventTap tap {scheduler, nullptr, [this]() -> Expected<std::unique_ptr<PointerSource>> {
                      auto source = X11PointerSource::open();
                      if (!source)
                          return source.error();
                      made.append(source->get());
                      return std::unique_ptr<PointerSource>(std::move(source.value()));
                  }};
    XTestDisplay x;
    std::vector<Input> inputs;
    std::vector<std::pair<int, bool>> track; // raw number, down
    std::vector<int> clickCounts;
    std::vector<std::pair<Button, QPointF>> drags;

    // The clicks land on a window of the test's own: a window manager takes a click on the bare desktop as its
    // own (a right press opens its menu, which keeps the pointer grabbed after the test, the wheel changes
    // desktops), and the window manager leaves this one alone.
    QWidget cover {nullptr, Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint};

    void SetUp() override
    {
        ASSERT_TRUE(x.isOpen());
        cover.setGeometry(QGuiApplication::primaryScreen()->geometry());
        cover.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&cover));
        tap.onInput = [this](const Input &input) { inputs.push_back(input); };
        tap.onTrackButton = [this](int raw, bool down, QPointF) { track.emplace_back(raw, down); };
        tap.onStatsPressed = [this](Button, QPointF, int count) { clickCounts.push_back(count); };
        tap.onStatsDragged = [this](Button b, QPointF at) { drags.emplace_back(b, at); };
        const Expected<void> started = tap.start();
        ASSERT_TRUE(started) << qPrintable(started.error().message);
    }

    // Waits for the tap to hear something (the socket wakes it) or for a scheduled call to run.
    bool waitFor(const std::function<bool()> &done)
    {
        return QTest::qWaitFor(
            [&] {
                scheduler.runDue();
                return done();
            },
            5000);
    }
    bool waitForInputs(std::size_t count)
    {
        return waitFor([&] { return inputs.size() >= count; });
    }
};

} // namespace

TEST_F(EventTapX11Test, HearsEveryButtonWithItsRawNumberAndPosition)
{
    struct Case {
        int xButton;
        int raw;
        Button button;
    };
    const Case cases[] = {
        {1, 0, Button::Left}, {3, 1, Button::Right}, {2, 2, Button::Other}, {8, 3, Button::Other}, {9, 4, Button::Other},
    };
    int i = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.xButton);
        const QPointF at(200 + 100 * i, 300 + 50 * i);
        ++i;
        inputs.clear();
        track.clear();
        x.moveTo(int(at.x()), int(at.y()));
        x.press(c.xButton);
        x.release(c.xButton);
        ASSERT_TRUE(waitForInputs(2));
        EXPECT_EQ(inputs[0], Input::press(c.button, at));
        EXPECT_EQ(inputs[1], Input::release(c.button, at));
        EXPECT_EQ(track, (std::vector<std::pair<int, bool>> {{c.raw, true}, {c.raw, false}}));
    }
    EXPECT_TRUE(tap.hasDelivered());
}

TEST_F(EventTapX11Test, TellsWhichButtonsAreDown)
{
    x.press(1);
    x.press(9);
    EXPECT_EQ(tap.buttonsDown(), 1u | 1u << 4);
    x.release(1);
    x.release(9);
    EXPECT_EQ(tap.buttonsDown(), 0u);
}

TEST_F(EventTapX11Test, TwoQuickClicksCountOneAndTwo)
{
    x.moveTo(500, 500);
    x.click(1);
    x.click(1);
    ASSERT_TRUE(waitForInputs(4));
    x.moveTo(900, 500); // too far for a double click
    x.click(1);
    ASSERT_TRUE(waitForInputs(6));
    EXPECT_EQ(clickCounts, (std::vector<int> {1, 2, 1}));
}

TEST_F(EventTapX11Test, DraggingGivesDragEvents)
{
    x.moveTo(300, 300);
    x.press(1);
    ASSERT_TRUE(waitForInputs(1));
    for (int step = 1; step <= 5; ++step)
        x.moveTo(300 + 20 * step, 300 + 5 * step);
    ASSERT_TRUE(waitFor([&] { return !drags.empty() && drags.back().second == QPointF(400, 325); }));
    EXPECT_EQ(drags.back().first, Button::Left);
    x.release(1);
    ASSERT_TRUE(waitForInputs(2));
    const std::size_t dragsWhileDown = drags.size();

    // Moving with no button down is no drag.
    x.moveTo(600, 600);
    x.click(3);
    ASSERT_TRUE(waitForInputs(4));
    EXPECT_EQ(drags.size(), dragsWhileDown);
}

TEST_F(EventTapX11Test, WheelStepsAreScrollNotches)
{
    x.moveTo(640, 480);
    for (int wheel : {4, 5, 6, 7})
        x.click(wheel);
    ASSERT_TRUE(waitForInputs(4));
    for (const Input &input : inputs)
        EXPECT_EQ(input, Input::scrollNotch(QPointF(640, 480)));
    EXPECT_TRUE(track.empty()) << "wheel steps are no buttons";
    x.click(1);
    ASSERT_TRUE(waitForInputs(6));
    EXPECT_EQ(inputs.size(), 6u) << "wheel releases make nothing";
}

TEST_F(EventTapX11Test, MovingThePointerWakesAnArmedWakeTapOnce)
{
    int woke = 0;
    tap.armWake([&] { ++woke; });
    ASSERT_TRUE(tap.isWakeArmed());
    x.moveTo(100, 100);
    ASSERT_TRUE(waitFor([&] { return woke == 1; }));
    EXPECT_FALSE(tap.isWakeArmed());
    x.moveTo(150, 150);
    x.click(1); // heard only after the movement before it
    ASSERT_TRUE(waitForInputs(2));
    EXPECT_EQ(woke, 1);
}

TEST_F(EventTapX11Test, AKilledConnectionIsRebuiltAndHearsAgain)
{
    ASSERT_EQ(made.size(), 1);
    LogCapture log;
    x.killClientOf(made.first()->markerWindow());
    ASSERT_TRUE(waitFor([&] { return made.size() == 2; }));
    EXPECT_TRUE(log.lines().contains("zinnet[tap] notice: Re-creating the event tap: the tap is no longer valid"));
    EXPECT_TRUE(tap.hasTap());
    x.moveTo(700, 200);
    x.click(3);
    ASSERT_TRUE(waitForInputs(2));
    EXPECT_EQ(inputs[0], Input::press(Button::Right, QPointF(700, 200)));
}

// The program's own windows on the test desktop: every press Qt delivers to one of them is heard at once,
// the second press of a double-click too (Qt delivers that one only as a double-click event).
#include "base/Clock.h"
#include "base/Scheduler.h"
#include "input/OwnWindowClicks.h"

#include <QProcess>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

TEST(OwnWindowClicksX11, EveryPressOfADoubleClickSoundsAtOnce)
{
    const SystemClock clock;
    QtScheduler scheduler(clock);
    OwnWindowClicks clicks(scheduler, nullptr);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Zinnet own window"));
    window.setGeometry(150, 150, 240, 160);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    std::vector<Button> played;
    clicks.playPress = [&played](Button button) { played.push_back(button); };
    clicks.soundsActive = [] { return true; };
    clicks.trackedWindows = [&window] { return QList<QWidget *> {&window}; };
    clicks.start();

    const QPoint centre = window.geometry().center();
    QProcess::execute(QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QString::number(centre.x()), QString::number(centre.y()), QStringLiteral("click"),
            QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("--delay"), QStringLiteral("60"),
            QStringLiteral("1")});
    EXPECT_TRUE(QTest::qWaitFor([&played] { return played.size() >= 2; }, 3000));
    EXPECT_EQ(played, (std::vector<Button> {Button::Left, Button::Left}));
}

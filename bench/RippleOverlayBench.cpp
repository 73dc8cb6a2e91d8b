// The program's CPU use for ripples on a real X server: the overlay with its real scheduler and frame
// timer, 10 clicks a second (a press, and its release 60 ms later, at fixed pseudo-random points) for
// 10 s, measured as the process's CPU time (user and system) over that time. Then one quiet second, in
// which no frame may run. Needs a display: run it under tests/desktop/test-desktop.sh (or on any X
// display with a compositing manager). The X server's and compositor's own work is not counted.
#include "base/Clock.h"
#include "base/Scheduler.h"
#include "feedback/RippleOverlay.h"
#include "motion/Animator.h"

#include "EventLoopTime.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QScreen>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <random>

using EventLoopTime::cpuSeconds;
using EventLoopTime::runFor;

static void BM_OverlayTenClicksPerSecond(benchmark::State &state)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        state.SkipWithError("needs an X display");
        return;
    }
    SystemClock clock;
    QtScheduler scheduler(clock);
    QtFrameTimer frames(QtFrameTimer::displayRate());
    Animator animator(clock, frames);
    RippleOverlay overlay(scheduler, animator);
    overlay.setEnabled(true);
    runFor(500); // let the panels appear

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    std::mt19937 random(11);
    std::uniform_int_distribution<int> x(screen.left() + 40, screen.right() - 40);
    std::uniform_int_distribution<int> y(screen.top() + 40, screen.bottom() - 40);
    const Button buttons[] = {Button::Left, Button::Left, Button::Right, Button::Other};
    int clicks = 0;
    QTimer clicker;
    QObject::connect(&clicker, &QTimer::timeout, &clicker, [&] {
        const QPointF at(x(random), y(random));
        const Button b = buttons[clicks++ % 4];
        overlay.press(at, b);
        QTimer::singleShot(60, &clicker, [&overlay, at, b] { overlay.release(at, b); });
    });

    for (auto _ : state) {
        const long framesBefore = animator.frameCount();
        const double cpuBefore = cpuSeconds();
        QElapsedTimer wall;
        wall.start();
        clicker.start(100);
        runFor(10000);
        clicker.stop();
        runFor(700); // the last ripples end
        const double seconds = double(wall.nsecsElapsed()) * 1e-9;
        const double cpu = cpuSeconds() - cpuBefore;
        const long busyFrames = animator.frameCount() - framesBefore;
        state.SetIterationTime(seconds);

        const long quietBefore = animator.frameCount();
        runFor(1000);
        state.counters["clicks"] = clicks;
        state.counters["cpu_percent"] = 100 * cpu / seconds;
        state.counters["frames"] = double(busyFrames);
        state.counters["cpu_ms_per_frame"] = busyFrames ? 1000 * cpu / double(busyFrames) : 0;
        state.counters["quiet_frames"] = double(animator.frameCount() - quietBefore);
        state.counters["quiet_timer_running"] = animator.isRunning() ? 1 : 0;
    }
}
BENCHMARK(BM_OverlayTenClicksPerSecond)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// The recording pill's CPU use on a real X server: the pill in its panel with the real scheduler, its dot pulsing
// and its clock counting, for 10 s, measured as the process's CPU time (user and system) over that time. It runs
// beside a capture, so it should stay well under 1 % of one core. Needs a display: run it under
// tests/desktop/test-desktop.sh. The X server's and compositor's own work is not counted.
#include "base/Clock.h"
#include "base/Scheduler.h"
#include "recorder/PillModel.h"
#include "recorder/RecorderPanel.h"
#include "recorder/RecordingPillView.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include "EventLoopTime.h"

namespace {

using EventLoopTime::cpuSeconds;
using EventLoopTime::runFor;

// Counts the paints of every widget.
class PaintCounter : public QObject
{
public:
    long paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

} // namespace

static void BM_PillShownTenSeconds(benchmark::State &state)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        state.SkipWithError("needs an X display");
        return;
    }
    SystemClock clock;
    QtScheduler scheduler(clock);
    PillModel model(clock);
    auto *pill = new RecordingPillView(model, scheduler);
    PaintCounter counter;
    qApp->installEventFilter(&counter); // the pill and its parts
    RecorderPanel panel(true);
    panel.host(pill, [pill] { return pill->shapePath(); });
    panel.move(800, 900);
    panel.present(0.25, false);
    runFor(1000); // shown and faded in

    for (auto _ : state) {
        const long paintsBefore = counter.paints;
        const double cpuBefore = cpuSeconds();
        QElapsedTimer wall;
        wall.start();
        runFor(10000);
        const double seconds = double(wall.nsecsElapsed()) * 1e-9;
        const double cpu = cpuSeconds() - cpuBefore;
        state.SetIterationTime(seconds);
        state.counters["cpu_percent"] = 100 * cpu / seconds;
        state.counters["paints_per_second"] = double(counter.paints - paintsBefore) / seconds;
    }
}
BENCHMARK(BM_PillShownTenSeconds)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

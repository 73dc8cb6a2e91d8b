// PetLifeBench.cpp: what Nibbo costs while it shows. Two parts:
// - BM_PetInput, offscreen in virtual time: the pet's share of the click road, DesktopPet::input for a press
//   and its release on a live pet (far from the pet; near it, where the press also starts the eyes following).
// - BM_PetOnScreen, on a real X server with the real scheduler, frame timer and windows, for the small and the
//   large pet: the process's CPU time and the frames drawn over 60 s with nothing happening (breathing and the
//   halo), over 10 s of the pointer circling near the pet (following), and over a 3 s drag across the screen;
//   the CPU per frame; and, with Reduce Motion, the frames in 3 s once the pet stands still (none expected).
//   Run it in the test desktop:
//     tests/desktop/test-desktop.sh build/bench/pet_life_bench --benchmark_filter=OnScreen
//   ZINNET_PET_IDLE_SECONDS shortens the idle part. The X server's and compositor's own work is not counted.
#include "base/Clock.h"
#include "base/Scheduler.h"
#include "motion/Animator.h"
#include "motion/FrameTimer.h"
#include "pet/DesktopPet.h"
#include "pet/PetSettings.h"
#include "pet/PetView.h"
#include "platform/Appearance.h"
#include "platform/UserDefaults.h"

#include "EventLoopTime.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

using EventLoopTime::cpuSeconds;
using EventLoopTime::runFor;

// A pet of its own over a preferences file of its own, shown at the default corner.
struct PetRig
{
    PetRig(Scheduler &scheduler, Animator &animator, PetSettings::Size size)
        : defaults(dir.filePath(QStringLiteral("bench.conf")))
        , pet(defaults, scheduler, animator)
    {
        pet.settings().setEnabled(true);
        pet.settings().setSize(size);
        pet.random = [n = 0u]() mutable { return double((n++ * 7919u) % 1000u) / 1000.0; };
        pet.start();
    }

    QTemporaryDir dir;
    UserDefaults defaults;
    DesktopPet pet;
};

struct Span
{
    double cpu = 0;
    long frames = 0;
};

Span measure(Animator &animator, int milliseconds, const std::function<void()> &during = {})
{
    const long framesBefore = animator.frameCount();
    const double cpuBefore = cpuSeconds();
    if (during)
        during();
    else
        runFor(milliseconds);
    return {cpuSeconds() - cpuBefore, animator.frameCount() - framesBefore};
}

} // namespace

static void BM_PetInput(benchmark::State &state)
{
    VirtualScheduler scheduler;
    ManualFrameTimer timer;
    Animator animator(scheduler.clock(), timer);
    PetRig rig(scheduler, animator, PetSettings::Size::Small);
    scheduler.advance(0.1); // the settings apply and the pet comes alive
    const std::optional<QPointF> centre = rig.pet.nibboCenter();
    if (!centre || !rig.pet.isLive()) {
        state.SkipWithError("the pet did not come alive");
        return;
    }
    const bool near = state.range(0) == 1;
    const QPointF at = near ? *centre + QPointF(60, -40) : QPointF(10, 10);
    rig.pet.pointer = [at] { return at; };
    for (auto _ : state) {
        rig.pet.input(Input::press(Button::Left, at));
        rig.pet.input(Input::release(Button::Left, at));
        state.PauseTiming();
        // Half a second apart, as a user clicks: no streak builds up, the face restore runs in between.
        scheduler.advance(0.5);
        timer.step();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PetInput)->ArgName("near")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

static void BM_PetOnScreen(benchmark::State &state)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        state.SkipWithError("needs an X display");
        return;
    }
    const auto size = PetSettings::Size(state.range(0));
    const int idleSeconds = qEnvironmentVariableIsSet("ZINNET_PET_IDLE_SECONDS")
        ? std::max(1, qEnvironmentVariableIntValue("ZINNET_PET_IDLE_SECONDS"))
        : 60;
    SystemClock clock;
    QtScheduler scheduler(clock);
    QtFrameTimer frames(QtFrameTimer::displayRate());
    Animator animator(clock, frames);

    for (auto _ : state) {
        Appearance::shared().overrideReduceMotion(false);
        auto rig = std::make_unique<PetRig>(scheduler, animator, size);
        DesktopPet &pet = rig->pet;
        runFor(1000); // the windows appear and the first frames settle
        const std::optional<QPointF> centre = pet.nibboCenter();
        if (!centre) {
            state.SkipWithError("no pet window");
            return;
        }

        const Span idle = measure(animator, idleSeconds * 1000);

        // The pointer circles 80 px around the pet's centre once a second; a press nearby starts the eyes.
        QElapsedTimer since;
        since.start();
        pet.pointer = [&since, c = *centre] {
            const double a = 2 * M_PI * double(since.elapsed()) / 1000.0;
            return c + QPointF(80 * std::cos(a), 80 * std::sin(a));
        };
        pet.input(Input::press(Button::Left, *centre + QPointF(80, 0)));
        pet.input(Input::release(Button::Left, *centre + QPointF(80, 0)));
        const Span following = measure(animator, 10000);
        const bool followed = pet.isFollowing();

        // A drag from the corner to the left edge and back over 3 s, a step per 16 ms as the pointer moves.
        const QPointF origin = pet.petWindow()->pos();
        const Span drag = measure(animator, 0, [&] {
            pet.dragStarted();
            QElapsedTimer wall;
            wall.start();
            while (wall.elapsed() < 3000) {
                const double t = double(wall.elapsed()) / 3000.0;
                const double reach = origin.x() - 40;
                pet.moveTo(origin - QPointF(reach * (1 - std::abs(2 * t - 1)), 0));
                runFor(16);
            }
            pet.moveTo(origin);
            pet.dragEnded();
        });

        rig.reset();
        Appearance::shared().overrideReduceMotion(true);
        rig = std::make_unique<PetRig>(scheduler, animator, size);
        runFor(1500); // shown, risen and still
        const Span still = measure(animator, 3000);
        rig.reset();
        Appearance::shared().overrideReduceMotion(std::nullopt);

        state.SetIterationTime(idleSeconds + 13.0);
        state.counters["idle_cpu_percent"] = 100 * idle.cpu / idleSeconds;
        state.counters["idle_fps"] = double(idle.frames) / idleSeconds;
        state.counters["follow_cpu_percent"] = 100 * following.cpu / 10;
        state.counters["follow_fps"] = double(following.frames) / 10;
        state.counters["followed"] = followed ? 1 : 0;
        state.counters["drag_cpu_percent"] = 100 * drag.cpu / 3;
        state.counters["drag_fps"] = double(drag.frames) / 3;
        const long all = idle.frames + following.frames + drag.frames;
        state.counters["cpu_ms_per_frame"] = all ? 1000 * (idle.cpu + following.cpu + drag.cpu) / double(all) : 0;
        state.counters["reduce_motion_frames"] = double(still.frames);
    }
}
BENCHMARK(BM_PetOnScreen)
    ->ArgName("size")
    ->Arg(int(PetSettings::Size::Small))
    ->Arg(int(PetSettings::Size::Large))
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

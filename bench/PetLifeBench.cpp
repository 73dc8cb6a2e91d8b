// PetLifeBench.cpp: what Nibbo costs while it shows. Three parts:
// - BM_PetInput, offscreen in virtual time: the pet's share of the click road, DesktopPet::input for a press
//   and its release on a live pet (far from the pet; near it, where the press also starts the eyes following).
// - BM_PetLoops, on a real X server with the real scheduler, frame timer and windows, for the small and the
//   large pet: over 30 s with nothing happening, the process's CPU time, the frames the timer delivered, the
//   frames a second each endless loop showed (a frame counts for a loop when its layer shows a new value, in a
//   frame drawn as it came or handed to the X server to show by itself; counted from 3.5 s into the span, once
//   the frames handed over before it have shown), the updates the windows drew and handed to the X server
//   (painted or put straight in) with their pixels, the memory the X server holds for the loops' frames at the
//   end (server_kb), and the CPU of the test desktop's X server and compositing manager over the span. Once
//   for each look: standing still (Reduce Motion: no loops, only the idle blinks), awake (breathing and the
//   halo), dozing (breathing and the z glyphs) and awake while recording (breathing, the halo and the REC dot).
// - BM_EmptyTimer: the same process waking 20 times a second for nothing, the floor under the loops' figures.
// - BM_PetOnScreen, likewise: the CPU and frames over 10 s of the pointer circling near the pet (following)
//   and over a 3 s drag across the screen, the CPU per frame, and with Reduce Motion the frames in 3 s once
//   the pet stands still (none expected).
//   Run them in the test desktop, pinned to two cores:
//     taskset -c 6,7 tests/desktop/test-desktop.sh build/bench/pet_life_bench --benchmark_filter=OnScreen
//   ZINNET_PET_IDLE_SECONDS changes the 30 s of the loops. The X server's and compositor's own work is
//   counted apart (BM_PetLoops only). Under callgrind every measured span is dumped on its own (the file
//   ending in .1 holds the first),
//   so its instruction count over the frames reported gives the cost of a frame whatever the machine's load.
#include "base/Clock.h"
#include "base/Scheduler.h"
#include "motion/Animator.h"
#include "motion/FrameTimer.h"
#include "motion/OverlayWindow.h"
#include "pet/DesktopPet.h"
#include "pet/NibboRig.h"
#include "pet/PetSettings.h"
#include "pet/PetView.h"
#include "platform/Appearance.h"
#include "platform/UserDefaults.h"

#include "EventLoopTime.h"
#include "ProcessCpu.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPaintEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define ZINNET_SPAN_BEGINS() CALLGRIND_ZERO_STATS
#define ZINNET_SPAN_ENDS() CALLGRIND_DUMP_STATS_AT("measured span")
#else
#define ZINNET_SPAN_BEGINS() ((void)0)
#define ZINNET_SPAN_ENDS() ((void)0)
#endif

#include <array>
#include <cmath>
#include <memory>
#include <optional>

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
    ZINNET_SPAN_BEGINS();
    if (during)
        during();
    else
        runFor(milliseconds);
    ZINNET_SPAN_ENDS();
    return {cpuSeconds() - cpuBefore, animator.frameCount() - framesBefore};
}

// Counts the updates of a window and the pixels they covered, painted or put straight into the window: what the
// window hands to the X server.
class PaintCounter : public QObject
{
public:
    long paints = 0;
    double pixels = 0;

    void watch(OverlayWindow *window)
    {
        window->installEventFilter(this);
        window->onPutDirectly = [this](const QRegion &region) { count(region); };
    }
    void unwatch(OverlayWindow *window)
    {
        window->removeEventFilter(this);
        window->onPutDirectly = nullptr;
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            count(static_cast<QPaintEvent *>(event)->region());
        return false;
    }

private:
    void count(const QRegion &region)
    {
        ++paints;
        for (const QRect &r : region)
            pixels += double(r.width()) * double(r.height());
    }
};

// The frames on which each endless loop showed a new value: sampled after every frame the timer delivers, and at
// the moment of every frame a window handed to the X server to show by itself (less those dropped again before
// their moment by a change), then counted in the order of their moments.
class LoopFrames
{
public:
    enum Loop { Breathing, Halo, Glyphs, Dot, kLoops };

    void watch(DesktopPet &pet)
    {
        m_pet = &pet;
        for (OverlayWindow *window : std::initializer_list<OverlayWindow *> {pet.petWindow(), pet.effectsWindow()}) {
            const bool tile = window == pet.petWindow();
            // Frames are drawn a moment past their own beginning, clear of the rounding at their edge.
            window->onFrameAhead = [this, tile](double time) { add(tile, time + LayerHost::kFrameSlack, true); };
            window->onAheadDropped = [this, tile](double from) {
                std::erase_if(m_samples, [&](const Sample &s) { return s.ahead && s.tile == tile && s.time > from; });
            };
        }
    }
    void unwatch()
    {
        if (!m_pet)
            return;
        for (OverlayWindow *window :
            std::initializer_list<OverlayWindow *> {m_pet->petWindow(), m_pet->effectsWindow()}) {
            window->onFrameAhead = nullptr;
            window->onAheadDropped = nullptr;
        }
        m_pet = nullptr;
    }
    void sample()
    {
        if (!m_pet || !m_pet->petWindow() || !m_pet->effectsWindow())
            return;
        add(true, m_pet->petWindow()->host().frameTime(), false);
        add(false, m_pet->effectsWindow()->host().frameTime(), false);
    }
    // Each loop's frames a second from `from` to `until` (the clock's seconds).
    std::array<double, kLoops> rates(double from, double until) const
    {
        std::vector<Sample> samples = m_samples;
        std::stable_sort(
            samples.begin(), samples.end(), [](const Sample &a, const Sample &b) { return a.time < b.time; });
        std::array<double, kLoops> rates {};
        for (int i = 0; i < kLoops; ++i) {
            const bool tile = i == Breathing || i == Halo;
            const std::vector<double> *last = nullptr;
            long frames = 0;
            for (const Sample &s : samples) {
                if (s.tile != tile || s.time > until)
                    continue;
                const std::vector<double> &values = s.values[std::size_t(i)];
                if (last && values != *last && s.time >= from)
                    ++frames;
                last = &values;
            }
            rates[std::size_t(i)] = until > from ? double(frames) / (until - from) : 0;
        }
        return rates;
    }

private:
    struct Sample
    {
        bool tile; // of the pet window (breathing, halo), else of the effects window (z glyphs, REC dot)
        double time;
        bool ahead; // handed to the X server to show at its moment
        std::array<std::vector<double>, kLoops> values;
    };

    void add(bool tile, double time, bool ahead)
    {
        NibboRig *rig = m_pet->rig();
        if (!rig)
            return;
        Sample s {tile, time, ahead, {}};
        if (tile) {
            const LayerState halo = rig->halo().presentation(time);
            s.values[Breathing] = values(rig->breathe().presentation(time));
            s.values[Halo] = {halo.opacity, halo.transform.scaleX};
        } else {
            const LayerState z0 = rig->zs()[0].presentation(time);
            const LayerState z1 = rig->zs()[1].presentation(time);
            s.values[Glyphs] = {z0.opacity, z0.transform.scaleX, z1.opacity, z1.transform.scaleX};
            s.values[Dot] = {rig->recDot().presentation(time).opacity};
        }
        m_samples.push_back(std::move(s));
    }
    static std::vector<double> values(const LayerState &s)
    {
        const LayerTransform &t = s.transform;
        return {t.scaleX, t.scaleY, t.translateX, t.translateY};
    }

    DesktopPet *m_pet = nullptr;
    std::vector<Sample> m_samples;
};

enum class Look { Still, Awake, Dozing, Recording };

// How far ahead (seconds) a window hands over its loops' frames at most, with some room.
constexpr double kHandedAhead = 3.5;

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

static void BM_PetLoops(benchmark::State &state)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        state.SkipWithError("needs an X display");
        return;
    }
    const auto size = PetSettings::Size(state.range(0));
    const auto look = Look(state.range(1));
    const int seconds = qEnvironmentVariableIsSet("ZINNET_PET_IDLE_SECONDS")
        ? std::max(1, qEnvironmentVariableIntValue("ZINNET_PET_IDLE_SECONDS"))
        : 30;
    SystemClock clock;
    QtScheduler scheduler(clock);
    QtFrameTimer frames(QtFrameTimer::displayRate());
    Animator animator(clock, frames);
    std::unique_ptr<PetRig> rig;
    LoopFrames loops;
    const std::function<void()> deliver = frames.onFrame;
    frames.onFrame = [&] {
        deliver();
        loops.sample();
    };

    // The X server's and the compositing manager's share, in the test desktop.
    const qint64 server = ProcessCpu::ofTestDesktop("Xvfb");
    const qint64 compositor = ProcessCpu::ofTestDesktop("xcompmgr");
    for (auto _ : state) {
        Appearance::shared().overrideReduceMotion(look == Look::Still);
        rig = std::make_unique<PetRig>(scheduler, animator, size);
        DesktopPet &pet = rig->pet;
        runFor(1000); // the windows appear and the first frames settle
        if (!pet.petWindow() || !pet.effectsWindow() || !pet.rig()) {
            state.SkipWithError("no pet window");
            return;
        }
        if (look == Look::Dozing) {
            pet.rig()->setDozing(true);
            runFor(6000); // the lids close and an idle action already due has passed
        } else if (look == Look::Recording) {
            pet.setRecording(true);
            runFor(1000); // the badge has popped in
        }
        PaintCounter tilePaints, fxPaints;
        tilePaints.watch(pet.petWindow());
        fxPaints.watch(pet.effectsWindow());
        loops.watch(pet);

        const double from = clock.now();
        const double serverBefore = server ? ProcessCpu::seconds(server) : -1;
        const double compositorBefore = compositor ? ProcessCpu::seconds(compositor) : -1;
        const Span idle = measure(animator, seconds * 1000);
        const double until = clock.now();
        const double serverCpu = server ? ProcessCpu::seconds(server) - serverBefore : -1;
        const double compositorCpu = compositor ? ProcessCpu::seconds(compositor) - compositorBefore : -1;
        const double keptBytes = double(pet.petWindow()->aheadBytes() + pet.effectsWindow()->aheadBytes());
        // The loops' frames are counted once those handed over before the count began have all shown.
        const std::array<double, LoopFrames::kLoops> rates = loops.rates(std::min(from + kHandedAhead, until), until);

        loops.unwatch();
        tilePaints.unwatch(pet.petWindow());
        fxPaints.unwatch(pet.effectsWindow());
        rig.reset();
        Appearance::shared().overrideReduceMotion(std::nullopt);

        const double s = seconds;
        state.SetIterationTime(s);
        state.counters["cpu_percent"] = 100 * idle.cpu / s;
        state.counters["timer_fps"] = double(idle.frames) / s;
        state.counters["breathing_fps"] = rates[LoopFrames::Breathing];
        state.counters["halo_fps"] = rates[LoopFrames::Halo];
        state.counters["z_fps"] = rates[LoopFrames::Glyphs];
        state.counters["rec_fps"] = rates[LoopFrames::Dot];
        state.counters["tile_paints_ps"] = double(tilePaints.paints) / s;
        state.counters["tile_px_per_paint"] = tilePaints.paints ? tilePaints.pixels / double(tilePaints.paints) : 0;
        state.counters["fx_paints_ps"] = double(fxPaints.paints) / s;
        state.counters["fx_px_per_paint"] = fxPaints.paints ? fxPaints.pixels / double(fxPaints.paints) : 0;
        state.counters["cpu_us_per_frame"] = idle.frames ? 1e6 * idle.cpu / double(idle.frames) : 0;
        state.counters["server_kb"] = keptBytes / 1024;
        if (server)
            state.counters["x_cpu_percent"] = 100 * serverCpu / s;
        if (compositor)
            state.counters["comp_cpu_percent"] = 100 * compositorCpu / s;
    }
    frames.onFrame = deliver;
}
BENCHMARK(BM_PetLoops)
    ->ArgNames({"size", "look"})
    ->ArgsProduct({{int(PetSettings::Size::Small), int(PetSettings::Size::Large)},
        {int(Look::Still), int(Look::Awake), int(Look::Dozing), int(Look::Recording)}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// The floor under BM_PetLoops on this machine now: the CPU of waking for an empty timer at the loops' rate, with
// no pet at all. Waking a process costs far more on a busy (or virtual) machine than on an idle one.
static void BM_EmptyTimer(benchmark::State &state)
{
    const int seconds = qEnvironmentVariableIsSet("ZINNET_PET_IDLE_SECONDS")
        ? std::max(1, qEnvironmentVariableIntValue("ZINNET_PET_IDLE_SECONDS"))
        : 30;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(int(std::lround(1000.0 / double(state.range(0)))));
    long ticks = 0;
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    for (auto _ : state) {
        timer.start();
        runFor(1000);
        const long before = ticks;
        const double cpuBefore = cpuSeconds();
        runFor(seconds * 1000);
        const double cpu = cpuSeconds() - cpuBefore;
        timer.stop();
        state.SetIterationTime(seconds);
        state.counters["cpu_percent"] = 100 * cpu / seconds;
        state.counters["timer_fps"] = double(ticks - before) / seconds;
    }
}
BENCHMARK(BM_EmptyTimer)->ArgName("fps")->Arg(20)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

static void BM_PetOnScreen(benchmark::State &state)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        state.SkipWithError("needs an X display");
        return;
    }
    const auto size = PetSettings::Size(state.range(0));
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

        state.SetIterationTime(13.0);
        state.counters["follow_cpu_percent"] = 100 * following.cpu / 10;
        state.counters["follow_fps"] = double(following.frames) / 10;
        state.counters["followed"] = followed ? 1 : 0;
        state.counters["drag_cpu_percent"] = 100 * drag.cpu / 3;
        state.counters["drag_fps"] = double(drag.frames) / 3;
        const long all = following.frames + drag.frames;
        state.counters["cpu_ms_per_frame"] = all ? 1000 * (following.cpu + drag.cpu) / double(all) : 0;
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

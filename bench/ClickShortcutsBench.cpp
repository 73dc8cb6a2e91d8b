// How long the click-shortcut matcher takes per press: every press of the desktop goes through it inside
// the event tap's callback, before the next event is read. A burst of presses with fixed-seed buttons and
// gaps runs against all four actions armed, with rhythms that share prefixes so the matcher also waits.
#include "input/ClickShortcutStore.h"
#include "input/ClickShortcuts.h"
#include "platform/UserDefaults.h"

#include <QLoggingCategory>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>
#include <utility>
#include <vector>

namespace {

struct Burst
{
    std::vector<std::pair<int, double>> presses; // button, seconds from the burst's start
    double length = 0;
};

// Mostly right and left clicks, some middle and side buttons; gaps from bounces to pauses.
Burst makeBurst(size_t count)
{
    std::mt19937 random(20240611);
    std::discrete_distribution<int> button({40, 40, 12, 4, 4});
    std::uniform_real_distribution<double> gap(0.01, 0.7);
    Burst burst;
    double time = 0;
    for (size_t i = 0; i < count; ++i) {
        burst.presses.emplace_back(button(random), time);
        time += gap(random);
    }
    burst.length = time + 2;
    return burst;
}

} // namespace

static void BM_MatcherBurst(benchmark::State &state)
{
    QLoggingCategory::setFilterRules(QStringLiteral("shortcuts.info=false")); // every fire logs a line
    QTemporaryDir dir;
    UserDefaults defaults(dir.filePath(QStringLiteral("Zinnet.conf")));
    ClickShortcutStore store(defaults);
    store.setEnabled(true);
    store.setBindings({
        {ClickShortcutAction::ToggleRecording, ClickPattern::presets()[0]},
        {ClickShortcutAction::DiscardRecording, ClickPattern::presets()[3]},
        {ClickShortcutAction::ToggleZinnet, ClickPattern::presets()[1]},
        {ClickShortcutAction::NextSound, ClickPattern::middleSingle()},
    });
    VirtualScheduler scheduler;
    ClickShortcuts matcher(scheduler);
    long fired = 0;
    matcher.perform = [&](ClickShortcutAction) { return ++fired, true; };
    matcher.attach(&store);

    const Burst burst = makeBurst(size_t(state.range(0)));
    double start = 0;
    for (auto _ : state) {
        for (const auto &[button, at] : burst.presses) {
            matcher.pressed(button, start + at);
            matcher.released(button);
        }
        start += burst.length;
    }
    benchmark::DoNotOptimize(fired);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["fired"] = benchmark::Counter(double(fired) / double(state.iterations()));
}
BENCHMARK(BM_MatcherBurst)->Arg(64)->Arg(4096);

BENCHMARK_MAIN();

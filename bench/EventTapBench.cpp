// The path of one raw X event to the tap's input callback: reading and decoding the XInput 2 event,
// asking the server where the pointer is, the click count, and the callbacks. Real events made with
// XTEST are queued outside the timed part, then the tap handles them. Needs an X server with XInput 2.2:
//   tests/desktop/test-desktop.sh build/bench/event_tap_bench
#include "../tests/input/XTestDisplay.h"
#include "input/EventTap.h"
#include "platform/X11PointerSource.h"

#include <QGuiApplication>
#include <QPointer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

void BM_RawEventToInput(benchmark::State &state)
{
    const int pairs = int(state.range(0));
    VirtualScheduler scheduler;
    QPointer<X11PointerSource> source;
    EventTap tap(scheduler, nullptr, [&]() -> Expected<std::unique_ptr<PointerSource>> {
        auto opened = X11PointerSource::open();
        if (!opened)
            return opened.error();
        source = opened->get();
        return std::unique_ptr<PointerSource>(std::move(opened.value()));
    });
    if (!tap.start()) {
        state.SkipWithError("no X server with XInput 2.2");
        return;
    }
    long long heard = 0;
    tap.onInput = [&](const Input &input) {
        heard++;
        benchmark::DoNotOptimize(input);
    };
    XTestDisplay x;
    x.moveTo(400, 300);

    for (auto _ : state) {
        state.PauseTiming();
        const long long target = heard + 2LL * pairs;
        for (int i = 0; i < pairs; ++i)
            x.click(i % 2 ? 3 : 1);
        state.ResumeTiming();
        while (heard < target)
            source->poll();
    }
    state.SetItemsProcessed(state.iterations() * 2 * pairs);
}
BENCHMARK(BM_RawEventToInput)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "event_tap_bench needs an X server: run it through tests/desktop/test-desktop.sh\n");
        return 0;
    }
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

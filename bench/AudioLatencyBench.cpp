// AudioLatencyBench.cpp: how long a sound takes from the call that plays it to the sink. Plays presses
// through the live output and times each from the call to the first sample that a recording of the sink's
// monitor receives; prints the median, the 95th percentile and the stream's buffer. Two kinds of press:
//   burst   a square-wave burst from a bare AudioStream, the output's own latency;
//   engine  a real crisp press through the sound engine (SoundEngine::playClick): the same stream plus the
//           engine's queue, mixer and limiter look-ahead; timed to its first sample above 0.001.
// Run it inside the test desktop:
//   tests/desktop/test-desktop.sh build/bench/audio_latency_bench [presses] [burst|engine]
// The figure includes the monitor recording's own 1 ms blocks, so it errs on the long side.
#include "base/Clock.h"
#include "base/Scheduler.h"
#include "feedback/LiveSoundOutput.h"
#include "feedback/SoundEngine.h"
#include "platform/AudioStream.h"
#include "support/BurstRenderer.h"
#include "support/SoundCapture.h"

#include <QTemporaryDir>

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

double percentile(std::vector<double> sorted, double p)
{
    const double at = p * double(sorted.size() - 1);
    const auto below = std::size_t(at);
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    return sorted[below] + (sorted[above] - sorted[below]) * (at - double(below));
}

double ms(std::size_t frames)
{
    return 1000.0 * double(frames) / AudioStream::kSampleRate;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int presses = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    const bool engineMode = argc > 2 && std::strcmp(argv[2], "engine") == 0;

    // Either a bare stream with a burst renderer, or the engine with its own stream.
    BurstRenderer burst;
    std::unique_ptr<AudioStream> bare;
    const SystemClock clock;
    QtScheduler scheduler(clock);
    QTemporaryDir noRecordings;
    const AudioStream *stream = nullptr;
    std::unique_ptr<SoundEngine> engine;
    float threshold = BurstRenderer::kLevel / 2;
    std::function<void()> press;
    if (engineMode) {
        engine = std::make_unique<SoundEngine>(scheduler,
            LiveSoundOutput::engineConfig(
                noRecordings.path(), [&stream](LiveSoundOutput &o) { stream = &o.stream(); }));
        if (!stream || !stream->isRunning()) {
            std::fprintf(stderr, "Cannot start the engine's stream\n");
            return 1;
        }
        engine->setVolume(1);
        engine->setVariation(0);
        threshold = 0.001f;
        press
            = [&engine] { engine->playClick(SoundChoice::builtin(SoundProfile::ID::Crisp), SoundEngine::Phase::Down); };
    } else {
        bare = std::make_unique<AudioStream>([&burst](float *out, std::size_t frames) { burst.render(out, frames); });
        if (const Expected<void> started = bare->start(); !started) {
            std::fprintf(stderr, "Cannot start the stream: %s\n", qPrintable(started.error().message));
            return 1;
        }
        stream = bare.get();
        press = [&burst] { burst.request(); };
    }
    const AudioStream::Buffering buffer = stream->buffering().value_or(AudioStream::Buffering {});
    SoundCapture capture(stream->sinkName() + QStringLiteral(".monitor"));
    if (!capture.waitForFrames(4800, 5.0)) {
        std::fprintf(stderr, "Cannot record the sink's monitor: %s\n", qPrintable(capture.error()));
        return 1;
    }

    const unsigned underrunsBefore = stream->underruns();
    std::vector<double> latencies;
    unsigned missed = 0;
    unsigned jitter = 12345; // fixed pseudo-random pauses, so presses fall anywhere in the stream's cycle
    for (int i = 0; i < presses; ++i) {
        jitter = jitter * 1103515245u + 12345u;
        std::this_thread::sleep_for(std::chrono::microseconds(30000 + (jitter >> 8) % 10000));
        QCoreApplication::processEvents(); // the engine's timers
        const std::size_t from = capture.frames();
        const double asked = clock.now();
        press();
        const std::optional<SoundCapture::Sound> sound = capture.waitForSound(from, threshold, 1.0);
        if (!sound) {
            ++missed;
            continue;
        }
        latencies.push_back(1000.0 * (sound->arrival - asked));
        capture.waitForFrames(sound->frame + 4800, 1.0); // let the sound pass
    }
    if (latencies.empty()) {
        std::fprintf(stderr, "No press reached the monitor\n");
        return 1;
    }
    std::sort(latencies.begin(), latencies.end());
    std::printf("%s presses on sink %s, %zu timed, %u missed, %u underruns while starting, %u while timing\n",
        engineMode ? "engine" : "burst", qPrintable(stream->sinkName()), latencies.size(), missed, underrunsBefore,
        stream->underruns() - underrunsBefore);
    std::printf("buffer: target %zu frames (%.2f ms), request %zu (%.2f ms), prebuffer %zu (%.2f ms), max %zu\n",
        buffer.target, ms(buffer.target), buffer.request, ms(buffer.request), buffer.prebuffer, ms(buffer.prebuffer),
        buffer.maximum);
    std::printf("latency ms: min %.2f  median %.2f  p95 %.2f  max %.2f\n", latencies.front(),
        percentile(latencies, 0.5), percentile(latencies, 0.95), latencies.back());
    return 0;
}

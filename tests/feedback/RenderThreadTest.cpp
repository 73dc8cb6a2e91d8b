// The hand-off between the main thread and the render thread under load: the command queue, kept small,
// fills and wraps its counters without losing or reordering an item; an engine whose output renders on a
// thread of its own while the main thread plays and replaces the custom sound over and over never frees a
// buffer a voice still plays (a freed buffer would show as garbage, and under AddressSanitizer as an
// error), renders only finite samples under the limiter's ceiling, ends the drag loop even when the queue
// overflows, and frees every replaced buffer once the voices are done with it.
// Cannot test: that the render side never blocks on the main thread (nothing here can observe a missed
// deadline); the benchmark times the render path instead.
#include "feedback/PeakLimiter.h"
#include "feedback/SoundEngine.h"
#include "feedback/SpscQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// An output that renders as fast as it can on a thread of its own while it runs.
class ThreadedOutput final : public SoundOutput
{
public:
    explicit ThreadedOutput(Render render)
        : m_render(std::move(render))
    {
    }
    ~ThreadedOutput() override { pause(); }

    bool isRunning() const override { return m_thread.joinable(); }
    Expected<void> start() override
    {
        if (!m_thread.joinable()) {
            m_stop = false;
            m_thread = std::thread([this] { run(); });
        }
        return {};
    }
    void pause() override
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }

    std::atomic<std::uint64_t> blocks {0};
    std::atomic<bool> sawNotFinite {false};
    std::atomic<float> peak {0};

private:
    void run()
    {
        std::vector<float> block(2 * 256);
        std::size_t frames = 1;
        while (!m_stop.load()) {
            // Blocks of changing sizes, as a sound server asks for them.
            frames = frames * 7 % 256 + 1;
            m_render(block.data(), frames);
            float p = peak.load(std::memory_order_relaxed);
            for (std::size_t i = 0; i < 2 * frames; ++i) {
                if (!std::isfinite(block[i]))
                    sawNotFinite = true;
                p = std::max(p, std::abs(block[i]));
            }
            peak.store(p, std::memory_order_relaxed);
            blocks.fetch_add(1);
        }
    }

    Render m_render;
    std::atomic<bool> m_stop {false};
    std::thread m_thread;
};

} // namespace

TEST(SpscQueue, FillsAndWrapsWithoutLossOrReordering)
{
    // 8-bit counters wrap every 256 items; 16 places fill at once when the consumer lags.
    SpscQueue<std::uint32_t, 16, std::uint8_t> queue;
    constexpr std::uint32_t kItems = 300000;
    std::atomic<std::uint64_t> full {0};
    std::thread producer([&] {
        for (std::uint32_t i = 0; i < kItems;) {
            if (queue.push(i))
                ++i;
            else
                full.fetch_add(1, std::memory_order_relaxed);
        }
    });
    std::uint32_t expected = 0;
    std::uint64_t empty = 0;
    bool inOrder = true;
    while (expected < kItems) {
        std::uint32_t item = 0;
        if (!queue.pop(item)) {
            ++empty;
            continue;
        }
        inOrder = inOrder && item == expected;
        ++expected;
        if (expected % 4096 == 0) // the consumer lags now and then, so that the queue fills
            for (int pause = 0; pause < 100; ++pause)
                std::this_thread::yield();
    }
    producer.join();
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(expected, kItems);
    EXPECT_EQ(queue.size(), 0u);
    EXPECT_GT(full.load(), 0u) << "the queue never filled";
    EXPECT_GT(empty, 0u) << "the queue never ran dry";
    std::uint32_t item = 0;
    EXPECT_FALSE(queue.pop(item));
}

TEST(SoundEngineThreads, ReplacedCustomSoundsAreFreedOnlyWhenNoVoicePlaysThem)
{
    VirtualScheduler scheduler;
    ThreadedOutput *output = nullptr;
    SoundEngine::Config config;
    config.output = [&output](SoundOutput::Render render) {
        auto made = std::make_unique<ThreadedOutput>(std::move(render));
        output = made.get();
        return made;
    };
    SoundEngine engine(scheduler, std::move(config));
    ASSERT_TRUE(output && output->isRunning());
    engine.setVolume(1);

    std::vector<std::weak_ptr<const Synth::Samples>> replaced;
    for (int i = 0; i < 300; ++i) {
        // A different length and level each time, loud enough that eight together need the limiter.
        const std::vector<float> press(std::size_t(200 + (i * 37) % 3000), 0.5f + float(i % 5) * 0.1f);
        engine.loadCustom(press, std::nullopt, std::vector<float>(300, -0.6f));
        replaced.push_back(engine.library().builtClicks(SoundChoice::custom())->down->buffers().front());
        engine.playClick(SoundChoice::custom(), SoundEngine::Phase::Down);
        engine.playClick(SoundChoice::custom(), SoundEngine::Phase::Up);
        engine.playTick(SoundChoice::custom(), ScrollSound::match(), 1.3);
        if (i % 50 == 0)
            engine.startDrag(DragStyle::Zipper);
        engine.updateDrag(i * 10.0);
        scheduler.advance(1.0 / 120);
        // Mostly at the render side's pace, as clicks come; now and then faster than it can take them.
        if (i % 100 < 80)
            for (int spin = 0; engine.mixer().consumed() + 4 < engine.mixer().lastIssued() && spin < 1000000; ++spin)
                std::this_thread::yield();
    }
    engine.endDrag();
    scheduler.advance(1);

    // Where the main thread outran the render thread, plays found the queue full and were dropped; the drag
    // loop still ended. Let the voices finish, then stop the thread.
    const std::uint64_t last = engine.mixer().lastIssued();
    const auto voicesDone = [&] {
        if (engine.mixer().consumed() != last)
            return false;
        for (int v = 0; v <= Mixer::kLoopVoice; ++v)
            if (engine.mixer().voiceSerial(v) != 0)
                return false;
        return true;
    };
    for (int spin = 0; !voicesDone() && spin < 2000000; ++spin)
        std::this_thread::yield();
    ASSERT_TRUE(voicesDone()) << "consumed " << engine.mixer().consumed() << " of " << last << ", loop "
                              << engine.mixer().voiceSerial(Mixer::kLoopVoice) << ", dropped "
                              << engine.mixer().dropped();
    output->pause();
    EXPECT_GT(output->blocks.load(), 100u);
    EXPECT_FALSE(output->sawNotFinite.load());
    EXPECT_LE(output->peak.load(), PeakLimiter::kCeiling);
    EXPECT_GT(output->peak.load(), 0.1f);

    // The current sound stays; every earlier one is gone at the next hand-over.
    engine.loadCustom(std::vector<float>(100, 0.1f), std::nullopt, std::nullopt);
    for (std::size_t i = 0; i < replaced.size(); ++i)
        EXPECT_TRUE(replaced[i].expired()) << "buffer " << i << " is still held";
}

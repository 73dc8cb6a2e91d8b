// The mixer's stages on their own: the resampler keeps a tone's level and moves its pitch, gives the
// samples exactly at rate 1, keeps what would fold back out when reading faster and loops without a
// seam; the equal-power pan law; the peak limiter's ceiling, its 1 ms look-ahead and that it leaves
// quiet signals untouched; a full command queue drops instead of blocking; no input, however loud, keeps the
// chain from sounding afterwards.
// Not covered here: the stages' cost (bench/sound_engine_bench).
#include "feedback/Mixer.h"
#include "feedback/PeakLimiter.h"
#include "feedback/Resampler.h"
#include "feedback/ToneShelf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double kRate = 48000;

std::vector<float> sine(double frequency, double amplitude, std::size_t frames)
{
    std::vector<float> s(frames);
    for (std::size_t i = 0; i < frames; ++i)
        s[i] = float(amplitude * std::sin(2 * std::numbers::pi * frequency * double(i) / kRate));
    return s;
}

// Reads `in` at `rate` from position 0 for `frames` frames.
std::vector<float> readAt(const std::vector<float> &in, double rate, std::size_t frames, bool looped = false)
{
    const Resampler &r = Resampler::shared();
    const int band = r.band(float(rate));
    std::vector<float> out(frames);
    double position = 0;
    const auto n = std::int64_t(in.size());
    for (std::size_t i = 0; i < frames; ++i) {
        const auto whole = std::int64_t(position);
        const float fraction = float(position - double(whole));
        out[i] = looped ? r.atLooped(in.data(), n, whole, fraction, band) : r.at(in.data(), n, whole, fraction, band);
        position += rate;
        if (looped && position >= double(n))
            position -= double(n);
    }
    return out;
}

// The level of a frequency in a stretch, by correlation (a single-bin Fourier transform), as an amplitude.
double amplitudeAt(const std::vector<float> &s, double frequency, std::size_t from, std::size_t to)
{
    double re = 0;
    double im = 0;
    for (std::size_t i = from; i < to; ++i) {
        const double phase = 2 * std::numbers::pi * frequency * double(i) / kRate;
        re += s[i] * std::cos(phase);
        im += s[i] * std::sin(phase);
    }
    return 2 * std::hypot(re, im) / double(to - from);
}

double decibels(double ratio)
{
    return 20 * std::log10(ratio);
}

} // namespace

TEST(Resampler, AtRateOneGivesTheSamplesExactly)
{
    const std::vector<float> in = sine(3000, 0.7, 2000);
    const std::vector<float> out = readAt(in, 1, 2000);
    for (std::size_t i = 0; i < in.size(); ++i)
        ASSERT_EQ(out[i], in[i]) << "at " << i;
}

TEST(Resampler, MovesThePitchAndKeepsTheLevel)
{
    struct Case
    {
        double frequency;
        double rate;
    };
    const Case cases[] = {{1000, 0.25}, {1000, 0.88}, {1000, 1.12}, {1000, 1.3}, {5000, 1.456}, {12000, 1.5}, {7000, 2},
        {2000, 3}, {15000, 1.0001}, {17000, 1.1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.frequency << " Hz at rate " << c.rate);
        const std::vector<float> out = readAt(sine(c.frequency, 0.5, 96000), c.rate, 12000);
        EXPECT_NEAR(decibels(amplitudeAt(out, c.frequency * c.rate, 2000, 12000) / 0.5), 0, 0.1);
    }
}

TEST(Resampler, ReadingFasterKeepsWhatWouldFoldBackOut)
{
    struct Case
    {
        double frequency;
        double rate;
    };
    // Each tone ends up above half the output rate, where it would fold back to 18 kHz or below.
    const Case cases[] = {{21000, 1.5}, {17000, 2}, {23000, 1.375}, {10500, 3}, {20000, 3}, {12000, 4}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.frequency << " Hz at rate " << c.rate);
        const std::vector<float> out = readAt(sine(c.frequency, 0.5, 96000), c.rate, 12000);
        const double folded = kRate - std::fmod(c.frequency * c.rate, kRate);
        EXPECT_LT(decibels(amplitudeAt(out, folded, 2000, 12000) / 0.5), -60);
        double sum = 0;
        for (std::size_t i = 2000; i < 12000; ++i)
            sum += double(out[i]) * out[i];
        EXPECT_LT(decibels(std::sqrt(2 * sum / 10000) / 0.5), -60) << "nothing else either";
    }
}

TEST(Resampler, LoopsWithoutASeam)
{
    // 480 frames hold exactly ten cycles of 1 kHz: the loop is one continuous tone.
    const std::vector<float> loop = sine(1000, 0.5, 480);
    for (const double rate : {1.0, 0.85, 1.3}) {
        SCOPED_TRACE(rate);
        const std::vector<float> out = readAt(loop, rate, 4800, true);
        const std::vector<float> reference = readAt(sine(1000, 0.5, 20000), rate, 4800);
        for (std::size_t i = 32; i < out.size(); ++i)
            ASSERT_NEAR(out[i], reference[i], 2e-4) << "at " << i;
    }
}

TEST(Mixer, PansWithEqualPowerAndTheMakeUp)
{
    struct PanCase
    {
        float pan;
        float left;
        float right;
    };
    constexpr PanCase kPanCases[] = {{-1.f, 1.41421f, 0.f}, {0.f, 1.f, 1.f}, {1.f, 0.f, 1.41421f},
        {-0.5f, 1.30656f, 0.54120f}, {3.f, 0.f, 1.41421f}};
    const std::vector<float> level(1000, 0.25f);
    for (const PanCase &c : kPanCases) {
        SCOPED_TRACE(c.pan);
        Mixer mixer;
        ASSERT_NE(mixer.play(0, {level.data(), level.size(), 1, 1, c.pan}), 0u);
        std::vector<float> out(2 * 512);
        mixer.render(out.data(), 512);
        EXPECT_NEAR(out[2 * 300], 0.25f * c.left, 1e-5f);
        EXPECT_NEAR(out[2 * 300 + 1], 0.25f * c.right, 1e-5f);
    }
}

TEST(Mixer, AFullQueueDropsCommandsInsteadOfWaiting)
{
    Mixer mixer;
    const std::vector<float> level(100, 0.1f);
    std::vector<float> out(2 * 64);
    ASSERT_EQ(mixer.startLoop(level.data(), level.size()), 1u);
    mixer.render(out.data(), 64);
    ASSERT_NE(mixer.voiceSerial(Mixer::kLoopVoice), 0u);
    for (std::size_t i = 0; i < Mixer::kQueueCapacity; ++i)
        ASSERT_EQ(mixer.play(int(i % Mixer::kClickVoices), {level.data(), level.size()}), i + 2);
    EXPECT_EQ(mixer.play(0, {level.data(), level.size()}), 0u);
    EXPECT_EQ(mixer.dropped(), 1u);
    EXPECT_EQ(mixer.lastIssued(), Mixer::kQueueCapacity + 1);
    // Stopping the loop does not need a place in the queue.
    mixer.stopLoop();
    mixer.render(out.data(), 64);
    EXPECT_EQ(mixer.consumed(), Mixer::kQueueCapacity + 1);
    EXPECT_EQ(mixer.voiceSerial(Mixer::kLoopVoice), 0u);
    EXPECT_EQ(mixer.play(0, {level.data(), level.size()}), Mixer::kQueueCapacity + 2);
}

// Sounds near the largest float (a hostile file) overflow the sum of the voices; with the tone shelf in
// the chain that infinity used to become a filter state of NaN for ever and every later sound was silent.
TEST(Mixer, RecoversFromSoundsThatOverflowTheMix)
{
    const std::vector<float> huge(2000, 3.3e38f);
    const std::vector<float> ordinary = sine(1000, 0.3, 4000);
    for (const float tone : {0.0f, 4.8f, -6.0f}) {
        SCOPED_TRACE(tone);
        Mixer mixer;
        mixer.setToneGain(tone);
        std::vector<float> out(2 * 2048);
        for (int voice = 0; voice < 4; ++voice)
            mixer.play(voice, {huge.data(), huge.size()});
        mixer.render(out.data(), 2048);
        for (const float v : out)
            ASSERT_TRUE(std::isfinite(v) && std::abs(v) <= PeakLimiter::kCeiling);

        for (int block = 0; block < 6; ++block) // the limiter lets go (50 ms release)
            mixer.render(out.data(), 2048);
        mixer.play(0, {ordinary.data(), ordinary.size()});
        mixer.render(out.data(), 2048);
        float peak = 0;
        for (const float v : out)
            peak = std::max(peak, std::abs(v));
        EXPECT_GT(peak, 0.2f) << "an ordinary sound is heard again";
    }
}

TEST(ToneShelf, StartsAfreshAfterAnInfiniteInput)
{
    ToneShelf shelf;
    shelf.setGain(4.8f);
    std::vector<float> left(64, 0.0f);
    std::vector<float> right(64, 0.0f);
    left[3] = INFINITY;
    right[5] = std::nanf("");
    shelf.process(left.data(), right.data(), 64);
    std::vector<float> l = sine(1000, 0.3, 480);
    std::vector<float> r = l;
    shelf.process(l.data(), r.data(), 480);
    for (std::size_t i = 0; i < 480; ++i) {
        ASSERT_TRUE(std::isfinite(l[i]) && std::isfinite(r[i])) << "at " << i;
    }
    EXPECT_GT(amplitudeAt(l, 1000, 96, 480), 0.25);
}

TEST(PeakLimiter, LeavesQuietSoundAloneButDelayed)
{
    PeakLimiter limiter(kRate);
    EXPECT_EQ(limiter.latency(), 48u) << "1 ms";
    std::vector<float> left = sine(440, 0.85, 4800);
    std::vector<float> right = sine(660, -0.85, 4800);
    const std::vector<float> inLeft = left;
    const std::vector<float> inRight = right;
    limiter.process(left.data(), right.data(), left.size());
    for (std::size_t i = 48; i < left.size(); ++i) {
        ASSERT_EQ(left[i], inLeft[i - 48]) << "at " << i;
        ASSERT_EQ(right[i], inRight[i - 48]) << "at " << i;
    }
}

TEST(PeakLimiter, NoSampleLeavesAboveTheCeiling)
{
    struct Case
    {
        const char *name;
        std::vector<float> signal;
    };
    std::vector<float> spike(4800, 0.0f);
    spike[1000] = 10;
    std::vector<float> steps(9600, 0.0f);
    for (std::size_t i = 0; i < steps.size(); ++i)
        steps[i] = (i / 300 % 2 ? 3.0f : 0.2f) * (i % 2 ? 1.0f : -1.0f);
    const Case cases[] = {{"loud low tone", sine(100, 4, 9600)}, {"one spike", spike}, {"loud bursts", steps},
        {"high tone", sine(15000, 2, 9600)}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PeakLimiter limiter(kRate);
        std::vector<float> left = c.signal;
        std::vector<float> right(left.size(), 0.0f);
        // In blocks of several sizes, as the output asks for them.
        for (std::size_t at = 0, block = 1; at < left.size(); at += block, block = block * 3 % 1031 + 1)
            limiter.process(left.data() + at, right.data() + at, std::min(block, left.size() - at));
        float peak = 0;
        for (float s : left)
            peak = std::max(peak, std::abs(s));
        EXPECT_LE(peak, PeakLimiter::kCeiling);
        EXPECT_GT(peak, 0.95f * PeakLimiter::kCeiling);
    }
}

TEST(PeakLimiter, StartsOneMillisecondAheadAndRecovers)
{
    PeakLimiter limiter(kRate);
    std::vector<float> left(24000, 0.5f);
    left[4800] = 2;
    std::vector<float> right(left.size(), 0.0f);
    limiter.process(left.data(), right.data(), left.size());
    // The spike leaves at 4848 exactly at the ceiling; the ramp down begins 1 ms before.
    EXPECT_NEAR(left[4848], PeakLimiter::kCeiling, 1e-6);
    EXPECT_FLOAT_EQ(left[4800 - 1], 0.5f) << "untouched before the look-ahead";
    EXPECT_LT(left[4830], 0.5f) << "ramping down ahead of the peak";
    EXPECT_NEAR(left[4848 + 1], 0.5f * PeakLimiter::kCeiling / 2, 0.01) << "held through the peak's window";
    EXPECT_NEAR(left[4848 + 48 + 2400 * 7], 0.5f, 0.001) << "back after a few release times";
}

TEST(PeakLimiter, ANumberThatIsNotFiniteBecomesSilence)
{
    PeakLimiter limiter(kRate);
    std::vector<float> left(200, 0.5f);
    std::vector<float> right(200, 0.5f);
    left[10] = std::nanf("");
    right[20] = INFINITY;
    limiter.process(left.data(), right.data(), 200);
    EXPECT_EQ(left[58], 0.0f);
    EXPECT_EQ(right[68], 0.0f);
    EXPECT_FLOAT_EQ(left[100], 0.5f);
}

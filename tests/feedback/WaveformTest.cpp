// Waveform bars: the bar width from the window, bars past a short sound's end, the shared decibel scale with
// and without a given loudest level, and the empty and silent cases.
#include "feedback/Waveform.h"

#include <QString>

#include <gtest/gtest.h>

#include <cmath>

using Map = std::map<QString, std::vector<float>>;

TEST(Waveform, TwentyTwoBarsOfTheFirst1920SamplesAreEightySevenWide)
{
    std::vector<float> a(2000, 0.0f), b(2000, 0.0f);
    a[1913] = 1.0f; // the last sample of the last bar
    b[1914] = 1.0f; // just past it: not measured
    b[0] = 0.5f;
    const Map out = Waveform::peaks(Map {{u"a"_qs, a}, {u"b"_qs, b}}, 22, 1920, 60, std::nullopt);
    ASSERT_EQ(out.size(), 2u);
    const std::vector<float> &barsA = out.at(u"a"_qs), &barsB = out.at(u"b"_qs);
    ASSERT_EQ(barsA.size(), 22u);
    EXPECT_EQ(barsA[21], 1.0f);
    EXPECT_EQ(std::count(barsA.begin(), barsA.end(), 0.0f), 21);
    EXPECT_NEAR(barsB[0], 20 * std::log10(0.5) / 60 + 1, 1e-6);
    EXPECT_EQ(std::count(barsB.begin(), barsB.end(), 0.0f), 21);
}

TEST(Waveform, ShortSoundsEndEarlyOnTheSharedScale)
{
    const std::vector<float> loud(100, 1.0f), quiet(40, 0.1f), faint(100, 0.001f);
    const Map out = Waveform::peaks(Map {{u"loud"_qs, loud}, {u"quiet"_qs, quiet}, {u"faint"_qs, faint}}, 10,
                                    std::nullopt, 60, std::nullopt);
    EXPECT_EQ(out.at(u"loud"_qs), std::vector<float>(10, 1.0f));
    const std::vector<float> &q = out.at(u"quiet"_qs);
    EXPECT_NEAR(q[0], 2.0f / 3, 1e-6); // -20 dB on a 60 dB scale
    EXPECT_NEAR(q[3], 2.0f / 3, 1e-6);
    EXPECT_EQ(q[4], 0.0f); // past its 40 samples
    EXPECT_EQ(out.at(u"faint"_qs), std::vector<float>(10, 0.0f)); // 60 dB below the loudest
}

TEST(Waveform, AGivenLoudestLevelSetsTheScale)
{
    const std::vector<float> s {0.8f, 0.08f, 2.0f, 0.0f};
    const auto out = Waveform::peaks(std::map<int, std::vector<float>> {{1, s}}, 4, 1920, 60, 0.8f);
    const std::vector<float> &bars = out.at(1);
    EXPECT_EQ(bars[0], 1.0f);
    EXPECT_NEAR(bars[1], 2.0f / 3, 1e-6);
    EXPECT_EQ(bars[2], 1.0f); // louder than the reference: capped
    EXPECT_EQ(bars[3], 0.0f);
}

TEST(Waveform, EmptyAndSilentInputs)
{
    EXPECT_TRUE(Waveform::peaks(Map {{u"a"_qs, {1.0f}}}, 0, std::nullopt, 60, std::nullopt).empty());
    EXPECT_TRUE(Waveform::peaks(Map {}, 22, std::nullopt, 60, std::nullopt).empty());
    EXPECT_TRUE(Waveform::peaks(Map {{u"a"_qs, {}}}, 22, std::nullopt, 60, std::nullopt).empty());
    const Map silent = Waveform::peaks(Map {{u"a"_qs, std::vector<float>(50, 0.0f)}}, 5, 1920, 60, std::nullopt);
    EXPECT_EQ(silent.at(u"a"_qs), std::vector<float>(5, 0.0f));
    // Fewer samples than bars: one sample per bar.
    const Map tiny = Waveform::peaks(Map {{u"a"_qs, {0.5f, 0.25f}}}, 4, std::nullopt, 60, 0.0f);
    EXPECT_EQ(tiny.at(u"a"_qs), (std::vector<float> {0.5f, 0.25f, 0.0f, 0.0f})); // linear: no reference
}

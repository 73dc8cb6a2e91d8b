// The sound bank: its ten noise sources and their fixed seeds, and choosing takes: quiet renders kept in
// order, loud ones counted and used only to fill places, quietest first, scaled to 0.8; rendering stops as
// soon as the places are filled. Also that real catalogue takes come out at or under 0.8.
#include "feedback/SoundBank.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Renders a take whose peak is chosen by the source's position in `noises`, and whose length (3 + position)
// tells which source made it; a peak of 0 renders nothing.
SoundBank::Render levels(const std::vector<Synth::Noise> &noises, std::vector<float> peaks, int *calls)
{
    return [&noises, peaks, calls](const Synth::Noise &noise) {
        ++*calls;
        const std::size_t source = std::size_t(&noise - noises.data());
        const float p = peaks[source];
        if (p == 0)
            return Synth::Samples {};
        Synth::Samples s(3 + source, 0.0f);
        s[0] = p / 2;
        s[1] = -p;
        s[2] = p / 4;
        return s;
    };
}

int sourceOf(const Synth::Samples &take)
{
    return int(take.size()) - 3;
}

float peakOf(const Synth::Samples &s)
{
    float p = 0;
    for (const float x : s)
        p = std::max(p, std::abs(x));
    return p;
}

} // namespace

TEST(SoundBank, TenHalfSecondSourcesFromFixedSeeds)
{
    const auto noises = SoundBank::noises(48000);
    ASSERT_EQ(noises.size(), 10u);
    for (const auto &n : noises) {
        EXPECT_EQ(n.samples.size(), 24000u);
        EXPECT_EQ(n.window, Synth::standardWindow);
    }
    EXPECT_EQ(noises[0].samples, Synth::Noise::xorshift(Synth::kDefaultSeed, 24000));
    EXPECT_EQ(noises[1].samples, Synth::Noise::xorshift(0x310E065B, 24000)); // seeds wrap at 32 bits
    EXPECT_EQ(noises[9].samples, Synth::Noise::xorshift(0x22C9D423, 24000));
}

TEST(SoundBank, QuietRendersAreKeptAndLoudOnesFillTheRest)
{
    const auto noises = SoundBank::noises(8000);
    int calls = 0;
    SoundBank::Report report;
    // Four of ten at or under 0.8; the quietest loud one (0.9, source 0) becomes the fifth take.
    const auto takes = SoundBank::takes(
        noises, 5, report, levels(noises, {0.9f, 0.5f, 1.2f, 0.3f, 2.0f, 0.8f, 1.0f, 0.7f, 3.0f, 0.95f}, &calls));
    EXPECT_EQ(calls, 10);
    EXPECT_EQ(report.rejected, 6);
    EXPECT_EQ(report.normalised, 1);
    ASSERT_EQ(takes.size(), 5u);
    const float expected[] = {0.5f, 0.3f, 0.8f, 0.7f, 0.8f};
    const int sources[] = {1, 3, 5, 7, 0};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(peakOf(takes[i]), expected[i]) << i;
        EXPECT_EQ(sourceOf(takes[i]), sources[i]) << i;
    }
    EXPECT_EQ(takes[4][0], 0.45f * (0.8f / 0.9f)); // scaled, not replaced
}

TEST(SoundBank, StopsRenderingOnceThePlacesAreFilled)
{
    const auto noises = SoundBank::noises(8000);
    int calls = 0;
    SoundBank::Report report {2, 1}; // running totals carry on
    const auto takes = SoundBank::takes(noises, 5, report, levels(noises, std::vector<float>(10, 0.4f), &calls));
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(takes.size(), 5u);
    EXPECT_EQ(report.rejected, 2);
    EXPECT_EQ(report.normalised, 1);
}

TEST(SoundBank, EmptyRendersCountAsQuietAndTiesKeepTheirOrder)
{
    const auto noises = SoundBank::noises(8000);
    int calls = 0;
    SoundBank::Report report;
    const auto takes = SoundBank::takes(
        noises, 10, report, levels(noises, {2.0f, 0.0f, 1.5f, 1.5f, 2.0f, 0.1f, 4.0f, 1.5f, 1.0f, 3.0f}, &calls));
    ASSERT_EQ(takes.size(), 10u);
    EXPECT_TRUE(takes[0].empty());
    EXPECT_EQ(peakOf(takes[1]), 0.1f);
    // Then the loud ones, quietest first: 1.0 (source 8), 1.5 (2, 3, 7), 2.0 (0, 4), 3.0 (9), 4.0 (6).
    const int sources[] = {8, 2, 3, 7, 0, 4, 9, 6};
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(sourceOf(takes[i + 2]), sources[i]) << i;
        EXPECT_FLOAT_EQ(peakOf(takes[i + 2]), 0.8f) << i;
    }
    EXPECT_EQ(report.rejected, 8);
    EXPECT_EQ(report.normalised, 8);
}

TEST(SoundBank, CatalogueTakesStayUnderEightTenths)
{
    const auto noises = SoundBank::noises(48000);
    SoundBank::Report report;
    for (const SoundProfile::ID id : {SoundProfile::ID::Crisp, SoundProfile::ID::Cassette, SoundProfile::ID::Floppy}) {
        const SoundProfile &p = SoundProfile::profile(id);
        const auto takes = SoundBank::takes(noises, 5, report, [&](const Synth::Noise &n) {
            return Synth::click(p, false, 48000, 1, &n);
        });
        ASSERT_EQ(takes.size(), 5u);
        for (const auto &t : takes)
            EXPECT_LE(peakOf(t), 0.8f);
        EXPECT_NE(takes[0], takes[1]); // different noise, different take
    }
}

// The synthesizer: xorshift noise, the standard window, envelopes, the cookbook filters, the band-limited
// triangle, and whole renderings of clicks, ticks and drag loops at 48 and 44.1 kHz. The reference renderings
// come from an independent double-precision implementation of the same formulas (lengths, energies and
// samples), so a fault in any layer, start frame, envelope or filter shows. Also the press lengths of the
// catalogue's shortest and longest clicks, and that a release with neutral factors is its press. Not
// covered: whether the sounds are pleasant.
#include "feedback/Biquad.h"
#include "feedback/SoundBank.h"
#include "feedback/SoundRecipe.h"
#include "feedback/Synth.h"
#include "model/Moment.h"
#include "model/ScrollStyle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <numbers>

using ID = SoundProfile::ID;
using Filter = SoundProfile::Filter;

namespace {

// Tests for the synthesizer, plus small helpers for them: energy sums squared samples in double
// precision and peak takes the largest magnitude, so whole renderings can be compared against
// reference numbers. Each test calls Synth, Biquad, SoundRecipe or SoundBank directly. Exact
// EXPECT_EQ comparisons require bit-identical output, for example between batch and single-frame
// paths or between two ways of rendering the same sound. Tolerance checks are used only against
// the independent reference values.
double energy(const Synth::Samples &s)
{
    double e = 0;
    for (const float x : s)
        e += double(x) * x;
    return e;
}

float peak(const Synth::Samples &s)
{
    float p = 0;
    for (const float x : s)
        p = std::max(p, std::abs(x));
    return p;
}

// Gain of a biquad at frequency f, from its coefficients.
double gainAt(const Biquad &b, double f, double sampleRate)
{
    // The angular frequency in radians per sample. For example, 1000 Hz at 48 kHz is about 0.131.
    const double w = 2 * std::numbers::pi * f / sampleRate;
    const std::complex<double> z1 = std::polar(1.0, -w), z2 = std::polar(1.0, -2 * w);
    // Evaluates the transfer function at z = e^{jw}, with a0 taken as 1. This matches coefficients
    // that are already normalised, with a1 and a2 entering the denominator with a plus sign.
    return std::abs((b.b0 + b.b1 * z1 + b.b2 * z2) / (1.0 + b.a1 * z1 + b.a2 * z2));
}

} // namespace

TEST(Synth, XorshiftStartsWithTheKnownSamples)
{
    // The first five outputs for the default seed. The loop requires seed 0 to produce exactly
    // these as well, so a zero seed cannot stall the generator.
    const float expected[] = {-0.663107216f, 0.162927091f, -0.0388076752f, -0.0649310946f, 0.644857526f};
    for (const std::uint32_t seed : {Synth::kDefaultSeed, 0u}) {
        SCOPED_TRACE(seed);
        const Synth::Samples s = Synth::Noise::xorshift(seed, 5);
        ASSERT_EQ(s.size(), 5u);
        for (std::size_t i = 0; i < 5; ++i)
            EXPECT_EQ(s[i], expected[i]);
    }
    EXPECT_TRUE(Synth::Noise::xorshift(1, 0).empty());
    // Seeded noise is always half a second long: 24000 frames at 48 kHz and 22050 at 44.1 kHz.
    EXPECT_EQ(Synth::Noise::seeded(7, 48000).samples.size(), 24000u);
    EXPECT_EQ(Synth::Noise::seeded(7, 44100).samples.size(), 22050u);
}

TEST(Synth, StandardWindowSpacesTheLayers)
{
    // Layers 0 to 7 start 0.06 apart (7 gives 0.42). Layers 8 to 15 repeat that spacing shifted by
    // 0.03 (15 gives 0.03 + 7 * 0.06 = 0.45).
    const std::pair<int, double> cases[] = {{0, 0}, {1, 0.06}, {7, 0.42}, {8, 0.03}, {9, 0.09}, {15, 0.45}};
    for (const auto &[layer, start] : cases) {
        SCOPED_TRACE(layer);
        EXPECT_NEAR(Synth::standardWindow(layer, 0.1), start, 1e-12);
    }
}

TEST(Synth, ShortDecaysRenderLikeThreeMilliseconds)
{
    // A 1 ms decay and a 3 ms decay give the same frame count, so decays below 3 ms are rendered
    // as 3 ms long.
    EXPECT_EQ(Synth::envelopeFrames(0.001, 48000), 289);
    EXPECT_EQ(Synth::envelopeFrames(0.003, 48000), 289);
    const std::pair<double, double> cases[] = {
        {0, 0}, {0.001, 0.5}, {0.002, 1}, {0.0025, 0.01}, {0.003, 0.0001}, {0.0045, 0.00005}, {0.006, 0}, {0.1, 0}};
    for (const auto &[t, level] : cases) {
        SCOPED_TRACE(t);
        EXPECT_NEAR(Synth::envelope(t, 1, 0.001), level, 1e-12);
    }
    EXPECT_EQ(Synth::envelope(0.0025, 0, 0.01), 0); // silent layers stay silent, not NaN
}

TEST(Biquad, CookbookDesignsHaveUnitGainWhereTheyPass)
{
    const double rate = 48000;
    const Biquad lp = Biquad::design(Filter::Lowpass, 1000, 0.7, rate);
    const Biquad hp = Biquad::design(Filter::Highpass, 1000, 0.7, rate);
    const Biquad bp = Biquad::design(Filter::Bandpass, 3000, 4, rate);
    EXPECT_NEAR(gainAt(lp, 0, rate), 1, 1e-12);
    // Ten times the corner frequency, the low-pass should be down to about 0.01, which is 40 dB
    // for a two-pole slope.
    EXPECT_NEAR(gainAt(lp, 10000, rate), 0.01, 0.01);
    EXPECT_NEAR(gainAt(hp, 24000, rate), 1, 1e-12);
    // The band-pass peak is unity at its centre, to within rounding of the cookbook formulas.
    EXPECT_NEAR(gainAt(bp, 3000, rate), 1, 1e-9);
    EXPECT_LT(gainAt(bp, 1000, rate), 0.2);
    // Resonance: q 6 dB on a low-pass is a quality factor of about 2, a peak of about +6 dB at the corner.
    EXPECT_NEAR(gainAt(Biquad::forLayer(Filter::Lowpass, 1000, 6, rate), 1000, rate), std::pow(10.0, 6.0 / 20), 1e-9);
    // The same 6 dB q on a band-pass only narrows the band: its peak stays at unity.
    EXPECT_NEAR(gainAt(Biquad::forLayer(Filter::Bandpass, 1000, 6, rate), 1000, rate), 1, 1e-9);
}

TEST(Biquad, DesignsAboveTheLimitAtTheLimit)
{
    const Biquad high = Biquad::design(Filter::Bandpass, 30000, 2, 48000);
    // 23520 Hz is 0.49 of 48 kHz. A request at 30 kHz must produce exactly the coefficients of
    // that limit.
    const Biquad limit = Biquad::design(Filter::Bandpass, 23520, 2, 48000);
    EXPECT_EQ(high.b0, limit.b0);
    EXPECT_EQ(high.a1, limit.a1);
    EXPECT_EQ(high.a2, limit.a2);
}

TEST(Biquad, TransposedDirectFormTwoKeepsItsState)
{
    Biquad b {.b0 = 0.5, .b1 = 0.25, .b2 = 0.125, .a1 = -0.5, .a2 = 0.25};
    // y0 = 0.5; z1 = 0.25 + 0.25 = 0.5, z2 = 0.125 - 0.125 = 0; y1 = 0 + 0.5 = 0.5.
    EXPECT_EQ(b.process(1), 0.5);
    // The 0.5 here comes only from the state z1 carried over from the first call, since the input
    // is 0.
    EXPECT_EQ(b.process(0), 0.5);
}

TEST(Synth, TriangleIsBandLimited)
{
    // At 100 Hz many harmonics fit below 24 kHz, so the peaks and the midpoint come within 0.002
    // of the ideal triangle.
    EXPECT_NEAR(Synth::triangle(0.25, 100, 48000), 1, 0.002);
    EXPECT_NEAR(Synth::triangle(0.75, 100, 48000), -1, 0.002);
    EXPECT_NEAR(Synth::triangle(0.125, 100, 48000), 0.5, 0.002);
    EXPECT_NEAR(Synth::triangle(0, 100, 48000), 0, 1e-12);
    // At 10 kHz only the fundamental is below 24 kHz.
    const double fundamental = 8 / (std::numbers::pi * std::numbers::pi) * std::sin(2 * std::numbers::pi * 0.3);
    EXPECT_NEAR(Synth::triangle(0.3, 10000, 48000), fundamental, 1e-15);
    // A fundamental at or above half the sample rate leaves no harmonics, so the output is exactly
    // 0 rather than an aliased value.
    EXPECT_EQ(Synth::triangle(0.25, 24000, 48000), 0);
    EXPECT_EQ(Synth::triangle(0.25, 30000, 48000), 0);
    EXPECT_EQ(Synth::triangle(0.25, 0, 48000), 0); // a body that glides to nothing ends, silent
}

TEST(Synth, TrianglesOfManyFramesAreThoseOfSingleFrames)
{
    // A glide from 23 kHz down to 60 Hz passes every harmonic count, in batches of four and a remainder.
    std::vector<double> phases, frequencies;
    // 1003 frames is 250 batches of four plus a remainder of three. The exponential glide passes
    // every harmonic count on the way.
    for (int n = 0; n < 1003; ++n) {
        phases.push_back(std::fmod(n * 0.0137, 1.0));
        frequencies.push_back(23000 * std::pow(60.0 / 23000, n / 1002.0));
    }
    frequencies[5] = 24000; // silent frames among sounding ones
    frequencies[6] = 0;
    std::vector<double> out(phases.size());
    Synth::triangles(phases, frequencies, 48000, out);
    for (std::size_t n = 0; n < out.size(); ++n)
        ASSERT_EQ(out[n], Synth::triangle(phases[n], frequencies[n], 48000)) << n;
}

// One reference rendering. It holds a label, a callable that renders the sound, and the expected
// length and energy. It also holds three index-value pairs, taken at frame 10 and at about a
// quarter and a half of the length (for example 252 and 504 of 1009).
struct RenderCase {
    const char *name;
    std::function<Synth::Samples()> render;
    std::size_t length;
    double energy;
    std::pair<std::size_t, float> samples[3];
};

TEST(Synth, RendersMatchTheReference)
{
    const auto profile = [](ID id) -> const SoundProfile & { return SoundProfile::profile(id); };
    // Takes the tick recipe that the scroll style's info points to, dereferenced by value.
    const auto style = [](ScrollStyle s) { return *scrollStyleInfo(s).tick; };
    // clang-format off
    const RenderCase cases[] = {
        {"crisp press", [&] { return Synth::click(profile(ID::Crisp), false, 48000); },
         1009, 6.952088364765577, {{10, 0.00750182709f}, {252, 0.0325124264f}, {504, -0.00065789721f}}},
        {"cassette press", [&] { return Synth::click(profile(ID::Cassette), false, 48000); },
         2737, 29.76530513699026, {{10, -0.0193197429f}, {684, 0.013996819f}, {1368, 0.199309126f}}},
        {"cassette release", [&] { return Synth::click(profile(ID::Cassette), true, 48000); },
         2737, 8.504641552536247, {{10, -0.00845533609f}, {684, 0.00931914058f}, {1368, 0.0766246095f}}},
        {"ghost release", [&] { return Synth::click(profile(ID::Ghost), true, 48000); },
         6866, 3.5096396134489827, {{10, 0.00479095941f}, {1716, 0.0176714808f}, {3433, -0.00295724254f}}},
        {"floppy tick", [&] { return Synth::tick(profile(ID::Floppy).tick, 48000); },
         529, 0.21311116273363895, {{10, -0.00440817839f}, {132, -0.00244562957f}, {264, 0.0293585602f}}},
        {"ratchet tick", [&] { return Synth::tick(style(ScrollStyle::Ratchet), 48000); },
         529, 0.2671566882218527, {{10, 0.00172212115f}, {132, -0.018560756f}, {264, -0.00929671247f}}},
        {"zipper tick", [&] { return Synth::tick(style(ScrollStyle::Zipper), 48000); },
         827, 0.4523882278325295, {{10, -0.000865874637f}, {206, -0.00166844542f}, {413, 0.000706441584f}}},
        {"double-click", [] { return Synth::tick(momentTick(Moment::Double), 48000); },
         4465, 1.0236170439459984, {{10, 0.00236661686f}, {1116, -0.00338334218f}, {2232, -0.0118486583f}}},
        {"hold", [] { return Synth::tick(momentTick(Moment::Hold), 48000); },
         6385, 1.5886014111499946, {{10, 0.00625363924f}, {1596, 0.0137824053f}, {3192, -0.0021858993f}}},
        {"cassette press 44.1 kHz", [&] { return Synth::click(profile(ID::Cassette), false, 44100); },
         2515, 27.633220569359498, {{10, -0.0203743707f}, {628, 0.0123869274f}, {1257, 0.186888471f}}},
        {"pencil loop", [] { return Synth::dragLoop(DragStyle::Pencil, 48000); },
         24000, 1135.4516575098367, {{10, -0.0655193403f}, {6000, -0.103462487f}, {12000, -0.101302236f}}},
        {"zipper loop", [] { return Synth::dragLoop(DragStyle::Zipper, 48000); },
         24000, 147.5678697214006, {{10, -0.0340162814f}, {6000, -0.0025527461f}, {12000, -0.00187637168f}}},
        {"hum loop", [] { return Synth::dragLoop(DragStyle::Hum, 48000); },
         24000, 5030.720094009897, {{10, 0.194930136f}, {6000, -0.602571189f}, {12000, 0.000132950445f}}},
        {"zipper loop 44.1 kHz", [] { return Synth::dragLoop(DragStyle::Zipper, 44100); },
         22050, 160.5874215795895, {{10, -0.00314480183f}, {5512, -0.0296016559f}, {11025, 0.000859396474f}}},
    };
    // clang-format on
    for (const RenderCase &c : cases) {
        SCOPED_TRACE(c.name);
        const Synth::Samples s = c.render();
        ASSERT_EQ(s.size(), c.length);
        // Energy is checked to a relative tolerance of 1e-9. The chosen samples must match to an
        // absolute tolerance of 1e-8.
        EXPECT_NEAR(energy(s), c.energy, c.energy * 1e-9);
        for (const auto &[index, value] : c.samples)
            EXPECT_NEAR(s[index], value, 1e-8) << "at " << index;
    }
}

TEST(Synth, BlitzIsTheShortestAndGhostTheLongestPress)
{
    // Starting from SIZE_MAX and 0 makes the first profile win both comparisons. Strict
    // comparisons keep the earlier profile on a tie.
    std::size_t shortest = SIZE_MAX, longest = 0;
    ID shortestId {}, longestId {};
    for (const SoundProfile &p : SoundProfile::all()) {
        const std::size_t n = Synth::click(p, false, 48000).size();
        // Comma expressions update the length and the id together under one if.
        if (n < shortest)
            shortest = n, shortestId = p.id;
        if (n > longest)
            longest = n, longestId = p.id;
    }
    EXPECT_EQ(shortestId, ID::Blitz);
    EXPECT_EQ(shortest, 529u); // 0.011 s
    EXPECT_EQ(longestId, ID::Ghost);
    EXPECT_EQ(longest, 6866u); // 0.143 s
}

TEST(Synth, NeutralReleaseIsThePressSampleForSample)
{
    const Synth::Noise noise = Synth::Noise::seeded(12345, 48000);
    for (SoundProfile p : SoundProfile::all()) {
        SCOPED_TRACE(SoundProfile::idText(p.id).toStdString());
        // Factors of 1 must leave the release identical to the press. The shared noise rules out
        // differences that come from the noise source.
        p.release = {1, 1, 1};
        EXPECT_EQ(Synth::click(p, true, 48000, 1, &noise), Synth::click(p, false, 48000, 1, &noise));
    }
}

TEST(Synth, WithoutNoiseRendersAgainstTheFirstNoiseSource)
{
    const SoundProfile &p = SoundProfile::profile(ID::Rollerball);
    // With no noise passed, click and tick must render against the bank's first noise at this
    // rate.
    const Synth::Noise first = SoundBank::noises(48000).front();
    EXPECT_EQ(Synth::click(p, false, 48000), Synth::click(p, false, 48000, 1, &first));
    EXPECT_EQ(Synth::tick(p.tick, 48000), Synth::tick(p.tick, 48000, 1, &first));
    const Synth::Noise other = SoundBank::noises(48000)[1];
    // A second noise must change the output, so the noise pointer really is used.
    EXPECT_NE(Synth::click(p, false, 48000), Synth::click(p, false, 48000, 1, &other));
}

TEST(Synth, AbsentLayersAddNothing)
{
    SoundProfile plain = SoundProfile::profile(ID::Crisp);
    plain.body = 0;
    // The body decay is kept shorter than the snap so that removing the body cannot change the
    // rendering's length.
    plain.bodyDecay = 0.004; // shorter than the snap: the length stays the snap's

    SoundProfile emptyRattle = plain;
    // A rattle with count 0 must add nothing, whatever its other settings.
    emptyRattle.rattle = SoundProfile::Rattle {.count = 0, .gap = 0.01, .freq = 2000, .q = 2, .decay = 0.1};
    EXPECT_EQ(Synth::click(emptyRattle, false, 48000), Synth::click(plain, false, 48000));

    // A triangle body at half the sample rate falls silent instead of aliasing.
    SoundProfile nyquistBody = plain;
    nyquistBody.body = 24000;
    nyquistBody.bodyGlide = 1;
    EXPECT_EQ(Synth::click(nyquistBody, false, 48000), Synth::click(plain, false, 48000));
    nyquistBody.body = 20000;
    // At 20 kHz the fundamental is below 24 kHz and sounds, so the rendering must differ from
    // plain.
    EXPECT_NE(Synth::click(nyquistBody, false, 48000), Synth::click(plain, false, 48000));
}

TEST(Synth, NoiseLayersReadSilencePastTheEndOfTheNoise)
{
    // Hit 7 reads on layer 15, from 0.45 s: its 0.05 s reach past the half second of noise.
    SoundProfile::Tick t = SoundProfile::Tick::standard();
    t.hits.assign(8, SoundProfile::Hit {.at = 0, .filter = Filter::Bandpass, .freq = 2000, .q = 2, .decay = 0});
    t.hits[7].decay = 0.05;
    // Half a second of noise: 24000 frames at 48 kHz.
    Synth::Noise noise = Synth::Noise::seeded(99, 48000);
    const Synth::Samples short_ = Synth::tick(t, 48000, 1, &noise);
    // Padding the noise with zeros must not change the result, so reads past the end already
    // behave as zeros.
    noise.samples.resize(noise.samples.size() + 4000, 0.0f);
    EXPECT_EQ(Synth::tick(t, 48000, 1, &noise), short_);
    // Nonzero values from frame 24000 onward must change the output, which proves layer 15
    // actually reads that far.
    std::fill(noise.samples.begin() + 24000, noise.samples.end(), 0.5f);
    EXPECT_NE(Synth::tick(t, 48000, 1, &noise), short_);
}

TEST(Synth, DragLoopsPeakAtExactlyEightTenths)
{
    const Synth::Samples off = Synth::dragLoop(DragStyle::Off, 48000);
    // The Off style is a half-second loop of exact silence.
    EXPECT_EQ(off, Synth::Samples(24000, 0.0f));
    for (const DragStyle style : {DragStyle::Pencil, DragStyle::Zipper, DragStyle::Hum}) {
        SCOPED_TRACE(int(style));
        const Synth::Samples loop = Synth::dragLoop(style, 48000);
        EXPECT_EQ(loop.size(), 24000u);
        // Each sounding loop is scaled so that its largest magnitude is exactly 0.8f, with no
        // rounding tolerance.
        EXPECT_EQ(peak(loop), 0.8f);
    }
}

TEST(Synth, RecipeRendersManyNoisesLikeSingleRenderings)
{
    const SoundProfile &p = SoundProfile::profile(ID::Typebar);
    // One recipe, built once with the release flag set, is rendered against every noise in the
    // bank.
    const SoundRecipe recipe = SoundRecipe::click(p, true, 48000);
    for (const Synth::Noise &noise : SoundBank::noises(48000)) {
        const Synth::Samples s = recipe.render(noise);
        // The rendered length must equal what the recipe reports before rendering.
        EXPECT_EQ(int(s.size()), recipe.length());
        EXPECT_EQ(s, Synth::click(p, true, 48000, 1, &noise));
    }
}

TEST(Synth, BufferHoldsTheSamplesOrNothing)
{
    // An empty sample list yields a null buffer rather than an empty one.
    EXPECT_EQ(Synth::buffer({}), nullptr);
    const Synth::Buffer b = Synth::buffer({0.5f, -0.25f});
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(*b, (Synth::Samples {0.5f, -0.25f}));
}

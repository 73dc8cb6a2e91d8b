// Synth.cpp: noise, envelope, triangle, and the drag loops; clicks and ticks are summed by SoundRecipe.
#include "feedback/Synth.h"

#include "feedback/Biquad.h"
#include "feedback/SoundRecipe.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using Filter = SoundProfile::Filter;
constexpr double kTwoPi = 2 * std::numbers::pi;

// Runs a block meant to be looped through a cascade twice: the first pass only settles the filters'
// states, so the second pass's output joins its own start without a click.
std::vector<double> periodic(const std::vector<double> &block, std::vector<Biquad> cascade)
{
    std::vector<double> out(block.size());
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t n = 0; n < block.size(); ++n) {
            double x = block[n];
            for (Biquad &section : cascade)
                x = section.process(x);
            out[n] = x;
        }
    }
    return out;
}

std::vector<double> toDouble(Synth::Samples::const_iterator begin, Synth::Samples::const_iterator end)
{
    return std::vector<double>(begin, end);
}

// A wobbling scratch with a thin hiss.
std::vector<double> pencil(const std::vector<double> &a, const std::vector<double> &b, double sampleRate)
{
    const auto p = periodic(a, {Biquad::design(Filter::Bandpass, 2800, 0.9, sampleRate)});
    const auto h = periodic(b, {Biquad::design(Filter::Highpass, 6000, 1, sampleRate)});
    std::vector<double> out(a.size());
    for (std::size_t n = 0; n < out.size(); ++n) {
        const double t = n / sampleRate;
        const double wobble = 0.7 + 0.15 * std::sin(kTwoPi * 14 * t) + 0.1 * std::sin(kTwoPi * 22 * t + 1)
            + 0.05 * std::sin(kTwoPi * 34 * t + 2);
        out[n] = wobble * p[n] + 0.25 * h[n];
    }
    return out;
}

// 45 band-passed teeth per loop; the last teeth wrap around the end.
std::vector<double> zipper(const std::vector<double> &a, double sampleRate)
{
    const std::size_t frames = a.size();
    std::vector<double> z(frames, 0.0);
    const long toothFrames = std::lround(sampleRate * 0.006);
    for (int j = 0; j < 45; ++j) {
        const long start = std::lround(double(j) * double(frames) / 45);
        for (long k = 0; k < toothFrames; ++k) {
            const std::size_t i = std::size_t(start + k) % frames;
            z[i] += std::exp(-k / (sampleRate * 0.0012)) * a[i];
        }
    }
    return periodic(z, {Biquad::design(Filter::Bandpass, 3500, 2, sampleRate)});
}

// A 150 Hz hum with its octave, gently pulsing, over low noise.
std::vector<double> hum(const std::vector<double> &a, double sampleRate)
{
    const auto l = periodic(a, {Biquad::design(Filter::Lowpass, 400, 1, sampleRate)});
    std::vector<double> out(a.size());
    for (std::size_t n = 0; n < out.size(); ++n) {
        const double t = n / sampleRate;
        out[n] = (0.9 + 0.1 * std::sin(kTwoPi * 4 * t))
                * (std::sin(kTwoPi * 150 * t) + 0.35 * std::sin(kTwoPi * 300 * t))
            + 0.12 * l[n];
    }
    return out;
}

} // namespace

double Synth::standardWindow(int layer, double /*span*/)
{
    return (layer % 8) * 0.06 + (layer / 8) * 0.03;
}

Synth::Samples Synth::Noise::xorshift(std::uint32_t seed, int count)
{
    std::uint32_t state = seed != 0 ? seed : kDefaultSeed;
    Samples out(std::size_t(std::max(count, 0)));
    for (float &sample : out) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        sample = float(state * 4.656612873077393e-10 - 1);
    }
    return out;
}

Synth::Noise Synth::Noise::seeded(std::uint32_t seed, double sampleRate)
{
    return Noise {xorshift(seed, int(sampleRate * 0.5)), standardWindow};
}

int Synth::envelopeFrames(double decay, double sampleRate)
{
    return int(std::ceil(sampleRate * (std::max(decay, 0.003) + 0.003))) + 1;
}

double Synth::envelope(double t, double amplitude, double decay)
{
    const double d = std::max(decay, 0.003);
    if (t < 0.002)
        return amplitude * t / 0.002;
    if (t < d) {
        if (amplitude == 0)
            return 0; // the fall would be 0 × infinity
        return amplitude * std::pow(0.0001 / amplitude, (t - 0.002) / (d - 0.002));
    }
    if (t < d + 0.003)
        return 0.0001 * (1 - (t - d) / 0.003);
    return 0;
}

namespace {

// A triangle at or above half the sample rate is silent. So is one of no frequency, or of a frequency so low
// (under a millionth of half the sample rate) that it is no tone: its sum of harmonics would never end.
bool silent(double frequency, double nyquist)
{
    return !(frequency >= nyquist * 1e-6) || frequency >= nyquist;
}

// One frame's sum of odd harmonics, sin(k x) / k² with alternating signs, its sines from the recurrence
// sin((k + 2) x) = 2 cos(2x) sin(k x) - sin((k - 2) x). Harmonics are added one step at a time so that several
// frames can share a loop and their results stay those of a single frame. A silent frame has none: sum 0.
struct HarmonicSum {
    double twoCos2x = 0;
    double previous = 0; // sin((k - 2) x)
    double current = 0;  // sin(k x)
    double sum = 0;
    int end = 1; // the first odd harmonic at or above half the sample rate

    HarmonicSum(double phase, double frequency, double nyquist)
    {
        const double x = kTwoPi * phase;
        twoCos2x = 2 * std::cos(2 * x);
        previous = std::sin(-x);
        current = std::sin(x);
        if (silent(frequency, nyquist))
            return; // end 1: no harmonics
        // The first odd k with k × frequency at or above half the sample rate, found as the loop would.
        end = 2 * int(nyquist / frequency / 2) + 1;
        while (end > 1 && (end - 2) * frequency >= nyquist)
            end -= 2;
        while (end * frequency < nyquist)
            end += 2;
    }

    void add(int k, double sign)
    {
        sum += sign * current / (double(k) * k);
        const double next = twoCos2x * current - previous;
        previous = current;
        current = next;
    }

    void finish(int k, double sign)
    {
        for (; k < end; k += 2, sign = -sign)
            add(k, sign);
    }

    double value() const { return 8 / (std::numbers::pi * std::numbers::pi) * sum; }
};

} // namespace

double Synth::triangle(double phase, double frequency, double sampleRate)
{
    const double nyquist = sampleRate / 2;
    if (silent(frequency, nyquist))
        return 0;
    HarmonicSum h(phase, frequency, nyquist);
    h.finish(1, 1);
    return h.value();
}

void Synth::triangles(std::span<const double> phases, std::span<const double> frequencies, double sampleRate,
                      std::span<double> out)
{
    const double nyquist = sampleRate / 2;
    std::size_t n = 0;
    // Four frames at a time: their recurrences are independent, so the processor overlaps them.
    for (; n + 4 <= out.size(); n += 4) {
        HarmonicSum h[4] = {{phases[n], frequencies[n], nyquist}, {phases[n + 1], frequencies[n + 1], nyquist},
                            {phases[n + 2], frequencies[n + 2], nyquist}, {phases[n + 3], frequencies[n + 3], nyquist}};
        const int shared = std::min({h[0].end, h[1].end, h[2].end, h[3].end});
        int k = 1;
        double sign = 1;
        for (; k < shared; k += 2, sign = -sign) {
            h[0].add(k, sign);
            h[1].add(k, sign);
            h[2].add(k, sign);
            h[3].add(k, sign);
        }
        for (int j = 0; j < 4; ++j) {
            h[j].finish(k, sign);
            out[n + std::size_t(j)] = h[j].value();
        }
    }
    for (; n < out.size(); ++n)
        out[n] = triangle(phases[n], frequencies[n], sampleRate);
}

Synth::Samples Synth::click(const SoundProfile &profile, bool release, double sampleRate, double drift,
                            const Noise *noise)
{
    const SoundRecipe recipe = SoundRecipe::click(profile, release, sampleRate, drift);
    return noise ? recipe.render(*noise) : recipe.render(Noise::seeded(kDefaultSeed, sampleRate));
}

Synth::Samples Synth::tick(const SoundProfile::Tick &tick, double sampleRate, double drift, const Noise *noise)
{
    const SoundRecipe recipe = SoundRecipe::tick(tick, sampleRate, drift);
    return noise ? recipe.render(*noise) : recipe.render(Noise::seeded(kDefaultSeed, sampleRate));
}

Synth::Samples Synth::dragLoop(DragStyle style, double sampleRate)
{
    const long frames = std::lround(sampleRate * 0.5);
    if (style == DragStyle::Off || frames <= 0)
        return Samples(std::size_t(std::max(frames, 0L)), 0.0f);

    const Samples noise = Noise::xorshift(kDefaultSeed, int(2 * frames));
    const auto a = toDouble(noise.begin(), noise.begin() + frames);
    const auto b = toDouble(noise.begin() + frames, noise.end());
    std::vector<double> loop;
    switch (style) {
    case DragStyle::Pencil:
        loop = pencil(a, b, sampleRate);
        break;
    case DragStyle::Zipper:
        loop = zipper(a, sampleRate);
        break;
    case DragStyle::Hum:
        loop = hum(a, sampleRate);
        break;
    case DragStyle::Off:
        break;
    }
    double peak = 0;
    for (double v : loop)
        peak = std::max(peak, std::abs(v));
    const double scale = peak > 0 ? 0.8 / peak : 0;
    Samples out(loop.size());
    for (std::size_t n = 0; n < loop.size(); ++n)
        out[n] = float(loop[n] * scale);
    return out;
}

Synth::Buffer Synth::buffer(Samples samples)
{
    if (samples.empty())
        return nullptr;
    return std::make_shared<const Samples>(std::move(samples));
}

// Resampler.cpp: the Kaiser-windowed sinc tables and the interpolation.
#include "feedback/Resampler.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Each band serves rates up to its value.
constexpr std::array<float, 10> kBandRates {1.0f, 1.125f, 1.25f, 1.375f, 1.5f, 1.75f, 2.0f, 2.5f, 3.0f, 4.0f};
constexpr double kBeta = 8.0;
// Reading faster moves a frequency f to f × rate, and above half the output rate it folds back to
// 48 kHz - f × rate. A band's filter has stopped (80 dB down) at the frequency that would fold back to
// 18 kHz, so nothing folds into what anyone hears; folds above 18 kHz are let be, which keeps the treble of
// slightly sped-up sounds. The window's transition is about 7.5 kHz wide: the stop band begins some 3.75 kHz
// above the cutoff (half-amplitude) frequency.
constexpr double kAudibleEdge = 18000;
constexpr double kHalfTransition = 4000;

// The cutoff of a band as a share of half the sample rate.
double cutoffOf(double bandRate)
{
    if (bandRate <= 1)
        return 1;
    const double stop = (48000 - kAudibleEdge) / bandRate;
    return std::min(1.0, (stop - kHalfTransition) / 24000);
}

// The zeroth-order modified Bessel function of the first kind, by its power series.
double besselI0(double x)
{
    double sum = 1;
    double term = 1;
    for (int k = 1; k < 50; ++k) {
        term *= (x / (2 * k)) * (x / (2 * k));
        sum += term;
        if (term < sum * 1e-17)
            break;
    }
    return sum;
}

double kaiser(double x)
{
    if (std::abs(x) >= 1)
        return 0;
    return besselI0(kBeta * std::sqrt(1 - x * x)) / besselI0(kBeta);
}

double sinc(double x)
{
    if (x == 0)
        return 1;
    const double px = M_PI * x;
    return std::sin(px) / px;
}

} // namespace

const Resampler &Resampler::shared()
{
    // Never destroyed: the sound server's thread keeps rendering through it until the process is gone, and
    // a process that ends through exit() (Qt ends this way when the X server goes away) destroys statics
    // while that thread still runs.
    static const Resampler *resampler = new Resampler;
    return *resampler;
}

Resampler::Resampler()
    : m_taps(kBandRates.size() * kPhases * kTaps)
    , m_deltas(m_taps.size())
{
    constexpr double halfWidth = kTaps / 2.0;
    for (std::size_t b = 0; b < kBandRates.size(); ++b) {
        const double cutoff = cutoffOf(kBandRates[b]);
        // Rows 0...kPhases; the last one (a whole sample further) is only needed for the deltas.
        std::vector<std::array<float, kTaps>> rows(kPhases + 1);
        for (int p = 0; p <= kPhases; ++p) {
            std::array<float, kTaps> &taps = rows[std::size_t(p)];
            const double fraction = double(p) / kPhases;
            if (b == 0 && (p == 0 || p == kPhases)) {
                // At a whole position the full band passes the sample itself: exact, not merely close.
                taps.fill(0.0f);
                taps[std::size_t(p == 0 ? -kFirstTap : -kFirstTap + 1)] = 1.0f;
                continue;
            }
            double sum = 0;
            std::array<double, kTaps> values {};
            for (int k = 0; k < kTaps; ++k) {
                const double distance = double(kFirstTap + k) - fraction;
                values[std::size_t(k)] = cutoff * sinc(cutoff * distance) * kaiser(distance / halfWidth);
                sum += values[std::size_t(k)];
            }
            // Every position passes a constant unchanged, so a gliding rate cannot make a tone flutter.
            for (int k = 0; k < kTaps; ++k)
                taps[std::size_t(k)] = float(values[std::size_t(k)] / sum);
        }
        for (int p = 0; p < kPhases; ++p) {
            const std::size_t row = rowOffset(int(b), p);
            for (int k = 0; k < kTaps; ++k) {
                m_taps[row + std::size_t(k)] = rows[std::size_t(p)][std::size_t(k)];
                m_deltas[row + std::size_t(k)]
                    = rows[std::size_t(p + 1)][std::size_t(k)] - rows[std::size_t(p)][std::size_t(k)];
            }
        }
    }
}

int Resampler::band(float rate) const noexcept
{
    for (std::size_t b = 0; b < kBandRates.size(); ++b)
        if (rate <= kBandRates[b])
            return int(b);
    return int(kBandRates.size()) - 1;
}

float Resampler::readEdge(const float *data, std::int64_t frames, std::int64_t first, std::size_t row, float blend,
    bool looped) const noexcept
{
    float window[kTaps];
    if (looped) {
        std::int64_t i = first % frames;
        if (i < 0)
            i += frames;
        for (int k = 0; k < kTaps; ++k) {
            window[k] = data[i];
            if (++i == frames)
                i = 0;
        }
    } else {
        for (int k = 0; k < kTaps; ++k) {
            const std::int64_t i = first + k;
            window[k] = i >= 0 && i < frames ? data[i] : 0.0f;
        }
    }
    return dot(window, row, blend);
}

// Biquad.cpp: the cookbook designs.
#include "feedback/Biquad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

Biquad Biquad::design(SoundProfile::Filter filter, double frequency, double quality, double sampleRate)
{
    // The frequency is held below the Nyquist limit: at 48000 Hz, 30000 Hz is designed at 23520
    // Hz. w0 is that frequency in radians per sample.
    const double w0 = 2 * std::numbers::pi * std::min(frequency, 0.49 * sampleRate) / sampleRate;
    const double c = std::cos(w0);
    const double s = std::sin(w0);
    // A lower quality gives a larger alpha, and so a wider band or a softer corner.
    const double alpha = s / (2 * quality);
    double b0 = 0, b1 = 0, b2 = 0;
    switch (filter) {
    case SoundProfile::Filter::Lowpass:
        b0 = b2 = (1 - c) / 2;
        b1 = 1 - c;
        break;
    case SoundProfile::Filter::Highpass:
        b0 = b2 = (1 + c) / 2;
        b1 = -(1 + c);
        break;
    case SoundProfile::Filter::Bandpass:
        // These numerators give a peak gain of 1 (0 dB) at the centre, whatever the quality.
        b0 = alpha;
        b1 = 0;
        b2 = -alpha;
        break;
    }
    const double a0 = 1 + alpha;
    const double a1 = -2 * c;
    const double a2 = 1 - alpha;
    // Dividing everything by a0 lets process() run without a division or an a0 term.
    return {.b0 = b0 / a0, .b1 = b1 / a0, .b2 = b2 / a0, .a1 = a1 / a0, .a2 = a2 / a0};
}

Biquad Biquad::forLayer(SoundProfile::Filter filter, double frequency, double q, double sampleRate)
{
    // Decibels become a linear quality: q = 3 gives 10^0.15 ≈ 1.41, and q = 0 gives 1.
    const double quality = filter == SoundProfile::Filter::Bandpass ? q : std::pow(10.0, q / 20);
    return design(filter, frequency, quality, sampleRate);
}

// Biquad.h: one second-order filter section (transposed direct form II, all in 64-bit floating point)
// designed with the audio-EQ-cookbook formulas. The synthesizer makes a fresh one per noise layer.
#pragma once

#include "model/SoundProfile.h"

struct Biquad {
    // Coefficients already divided by a0.
    double b0 = 1;
    double b1 = 0;
    double b2 = 0;
    double a1 = 0;
    double a2 = 0;
    // State, 0 at creation.
    double z1 = 0;
    double z2 = 0;

    // A low-pass, high-pass or band-pass (0 dB at the centre) section with the quality factor given directly.
    // Frequencies above 0.49 × the sample rate are designed at 0.49 × the sample rate.
    static Biquad design(SoundProfile::Filter filter, double frequency, double quality, double sampleRate);
    // The same, with `q` as the sound records hold it: a resonance in decibels for low- and high-pass
    // (quality factor 10^(q/20)), the quality factor itself for band-pass.
    static Biquad forLayer(SoundProfile::Filter filter, double frequency, double q, double sampleRate);

    double process(double x)
    {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

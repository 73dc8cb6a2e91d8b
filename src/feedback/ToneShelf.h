// ToneShelf.h: the tone control of the sound output: one high shelf at 3 kHz that lifts or lowers the
// treble by up to 6 dB on both channels. Below 0.01 dB it stands aside (bypassed) and touches nothing.
// Belongs to the mixer and runs on the render thread only.
#pragma once

#include <cstddef>

class ToneShelf
{
public:
    static constexpr double kFrequency = 3000;
    static constexpr double kSampleRate = 48000;
    static constexpr float kBypassBelow = 0.01f; // dB

    float gain() const noexcept { return m_gain; }
    bool isBypassed() const noexcept { return m_bypassed; }

    // Sets the shelf's gain in decibels; a change redesigns the filter, and leaving the bypass starts
    // from a clean state. No allocation.
    void setGain(float decibels) noexcept;
    // Filters a block in place; nothing while bypassed.
    void process(float *left, float *right, std::size_t frames) noexcept;

private:
    struct Section
    {
        double z1 = 0;
        double z2 = 0;
    };

    float m_gain = 0;
    bool m_bypassed = true;
    // The audio-EQ-cookbook high shelf (slope 1), divided by a0.
    double m_b0 = 1;
    double m_b1 = 0;
    double m_b2 = 0;
    double m_a1 = 0;
    double m_a2 = 0;
    Section m_left;
    Section m_right;
};

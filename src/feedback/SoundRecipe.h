// SoundRecipe.h: a click or tick prepared for rendering against many noises. Everything that does not depend
// on the noise (the tones, the envelopes, the filter designs) is worked out once here, so the sound bank's
// takes of one sound cost only their noise layers. Sample for sample the same as Synth::click and
// Synth::tick, which are built on it. A value; any thread.
#pragma once

#include "feedback/Biquad.h"
#include "feedback/Synth.h"

#include <variant>
#include <vector>

class SoundRecipe
{
public:
    static SoundRecipe click(const SoundProfile &profile, bool release, double sampleRate, double drift = 1);
    static SoundRecipe tick(const SoundProfile::Tick &tick, double sampleRate, double drift = 1);

    // The number of frames every rendering has: up to the end of the layer that reaches furthest.
    int length() const { return m_length; }

    Synth::Samples render(const Synth::Noise &noise) const;

private:
    // Filtered noise under an envelope, reading the noise where the noise's window puts this layer.
    struct NoiseLayer {
        int index = 0;
        int start = 0;
        double span = 0; // how long the layer reads, for the window
        Biquad filter;
        std::vector<double> envelope;
    };
    // A tone does not depend on the noise: its contribution is rendered once.
    struct ToneLayer {
        int start = 0;
        std::vector<double> values;
    };

    explicit SoundRecipe(double sampleRate) : m_sampleRate(sampleRate) { }

    int startFrame(double at) const;
    void addNoise(int index, double at, SoundProfile::Filter filter, double frequency, double q, double decay,
                  double amplitude);
    void addTone(double at, SoundProfile::Wave wave, double f0, double f1, double decay, double amplitude);
    // The layers clicks and ticks share: ping, partials, rattle bursts and hits, in that order. Noise
    // frequencies are scaled by noiseFactor, tone frequencies by toneFactor, levels by base.
    void addExtras(const std::optional<SoundProfile::Ping> &ping, const std::vector<SoundProfile::Ping> &partials,
                   const std::optional<SoundProfile::Rattle> &rattle, const std::vector<SoundProfile::Hit> &hits,
                   double noiseFactor, double toneFactor, double base);
    void addLayer(std::variant<NoiseLayer, ToneLayer> layer, int start, int frames);

    double m_sampleRate;
    std::vector<std::variant<NoiseLayer, ToneLayer>> m_layers; // in the order they are summed
    int m_length = 0;
};

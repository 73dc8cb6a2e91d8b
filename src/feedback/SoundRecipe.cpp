// SoundRecipe.cpp: the layers of a click and a tick, and summing them against a noise.
#include "feedback/SoundRecipe.h"

#include <cmath>
#include <numbers>

namespace {

using Filter = SoundProfile::Filter;
using Wave = SoundProfile::Wave;

// The wanted frequency of a tone layer t seconds in: an exponential glide from f0 to f1 over the decay.
double glide(double f0, double f1, double t, double decay)
{
    if (t >= decay)
        return f1;
    if (f0 == f1)
        return f0; // the glide's ratio is 1
    return f0 * std::pow(f1 / f0, t / decay);
}

} // namespace

int SoundRecipe::startFrame(double at) const
{
    return int(std::round(m_sampleRate * at));
}

void SoundRecipe::addLayer(std::variant<NoiseLayer, ToneLayer> layer, int start, int frames)
{
    m_layers.push_back(std::move(layer));
    m_length = std::max(m_length, start + frames);
}

void SoundRecipe::addNoise(int index, double at, Filter filter, double frequency, double q, double decay,
                           double amplitude)
{
    NoiseLayer layer;
    layer.index = index;
    layer.start = startFrame(at);
    layer.span = decay + 0.02;
    layer.filter = Biquad::forLayer(filter, frequency, q, m_sampleRate);
    const int frames = Synth::envelopeFrames(decay, m_sampleRate);
    layer.envelope.resize(std::size_t(frames));
    for (int n = 0; n < frames; ++n)
        layer.envelope[std::size_t(n)] = Synth::envelope(n / m_sampleRate, amplitude, decay);
    const int start = layer.start;
    addLayer(std::move(layer), start, frames);
}

void SoundRecipe::addTone(double at, Wave wave, double f0, double f1, double decay, double amplitude)
{
    ToneLayer layer;
    layer.start = startFrame(at);
    const std::size_t frames = std::size_t(Synth::envelopeFrames(decay, m_sampleRate));
    // The phase and frequency of every frame first, then the waveform, so the triangle can be summed for
    // many frames at once.
    std::vector<double> phases(frames), frequencies(frames);
    double phase = 0;
    for (std::size_t n = 0; n < frames; ++n) {
        const double frequency = glide(f0, f1, double(n) / m_sampleRate, decay);
        phases[n] = phase;
        frequencies[n] = frequency;
        phase += frequency / m_sampleRate;
        phase -= std::floor(phase);
    }
    layer.values.resize(frames);
    if (wave == Wave::Sine) {
        for (std::size_t n = 0; n < frames; ++n)
            layer.values[n] = std::sin(2 * std::numbers::pi * phases[n]);
    } else {
        Synth::triangles(phases, frequencies, m_sampleRate, layer.values);
    }
    for (std::size_t n = 0; n < frames; ++n)
        layer.values[n] *= Synth::envelope(double(n) / m_sampleRate, amplitude, decay);
    const int start = layer.start;
    addLayer(std::move(layer), start, int(frames));
}

void SoundRecipe::addExtras(const std::optional<SoundProfile::Ping> &ping,
                            const std::vector<SoundProfile::Ping> &partials,
                            const std::optional<SoundProfile::Rattle> &rattle,
                            const std::vector<SoundProfile::Hit> &hits, double noiseFactor, double toneFactor,
                            double base)
{
    const auto addPing = [&](const SoundProfile::Ping &pg) {
        const double f0 = toneFactor * pg.freq;
        addTone(pg.at, Wave::Sine, f0, f0 * pg.glide, pg.decay, base * pg.level);
    };
    if (ping)
        addPing(*ping);
    for (const SoundProfile::Ping &partial : partials)
        addPing(partial);
    if (rattle) {
        for (int k = 0; k < rattle->count; ++k)
            addNoise(k + 2, rattle->gap * (k + 1), Filter::Bandpass, noiseFactor * rattle->freq, rattle->q,
                     rattle->decay, base * rattle->level * std::pow(rattle->damp, k));
    }
    for (std::size_t i = 0; i < hits.size(); ++i) {
        const SoundProfile::Hit &h = hits[i];
        addNoise(int(i) + 8, h.at, h.filter, noiseFactor * h.freq, h.q, h.decay, base * h.level);
    }
}

SoundRecipe SoundRecipe::click(const SoundProfile &p, bool release, double sampleRate, double drift)
{
    const double lv = release ? p.release.level : 1;
    const double br = release ? p.release.bright : 1;
    const double pt = release ? p.release.pitch : 1;
    const double base = lv * p.gain * 0.8;

    SoundRecipe r(sampleRate);
    r.addNoise(0, 0, p.filter, br * drift * p.freq, p.q, p.decay, base * p.snapLevel);
    if (p.air)
        r.addNoise(1, 0, Filter::Bandpass, br * drift * p.air->freq, p.air->q, p.air->decay, base * p.air->level);
    if (p.body > 0)
        r.addTone(0, p.bodyWave, pt * drift * p.body, drift * p.body * p.bodyGlide, p.bodyDecay, base * p.bodyLevel);
    r.addExtras(p.ping, p.partials, p.rattle, p.hits, br * drift, pt * drift, base);
    return r;
}

SoundRecipe SoundRecipe::tick(const SoundProfile::Tick &tk, double sampleRate, double drift)
{
    const double level = tk.level;
    SoundRecipe r(sampleRate);
    r.addNoise(0, 0, tk.filter, drift * tk.freq, tk.q, tk.decay, level);
    // A tick has no brightness or pitch factor: its frequencies are scaled by the drift alone.
    r.addExtras(tk.ping, tk.partials, tk.rattle, tk.hits, drift, drift, level);
    return r;
}

Synth::Samples SoundRecipe::render(const Synth::Noise &noise) const
{
    // Layers are summed in 64-bit before the samples are stored. The sum's buffer is kept per thread: a take
    // is rendered hundreds of times at launch, and a fresh buffer each time costs more than the sum.
    thread_local std::vector<double> sum;
    sum.assign(std::size_t(m_length), 0.0);
    for (const auto &layer : m_layers) {
        if (const auto *tone = std::get_if<ToneLayer>(&layer)) {
            double *out = sum.data() + tone->start;
            for (std::size_t n = 0; n < tone->values.size(); ++n)
                out[n] += tone->values[n];
            continue;
        }
        const NoiseLayer &nl = std::get<NoiseLayer>(layer);
        const long read = std::lround(m_sampleRate * noise.window(nl.index, nl.span));
        const long available = long(noise.samples.size());
        Biquad filter = nl.filter;
        double *out = sum.data() + nl.start;
        const std::size_t frames = nl.envelope.size();
        for (std::size_t n = 0; n < frames; ++n) {
            const long at = read + long(n);
            const double x = at >= 0 && at < available ? double(noise.samples[std::size_t(at)]) : 0.0;
            out[n] += filter.process(x) * nl.envelope[n];
        }
    }
    return Synth::Samples(sum.begin(), sum.end());
}

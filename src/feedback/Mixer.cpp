// Mixer.cpp: commands, voices and the block render.
#include "feedback/Mixer.h"

#include "feedback/Resampler.h"

#include <algorithm>
#include <cmath>

namespace {

// NaN and infinities become the fallback.
float finiteOr(float value, float fallback)
{
    return std::isfinite(value) ? value : fallback;
}

// Equal power: the channel gains of a pan lie on a quarter circle; with the make-up a centred voice
// plays at its full level on both channels.
void panGains(float pan, float gain, float &left, float &right)
{
    // Pan −1...+1 maps to an angle of 0...π/2. Centred, cos = sin ≈ 0.707, and the make-up brings
    // each channel to about the voice's gain. Hard left gives the left channel 1.414 × gain and
    // the right channel nothing.
    const double angle = (double(std::clamp(pan, -1.0f, 1.0f)) + 1) * M_PI / 4;
    left = float(double(gain) * std::cos(angle) * double(Mixer::kPanMakeUp));
    right = float(double(gain) * std::sin(angle) * double(Mixer::kPanMakeUp));
}

} // namespace

void Mixer::Ramp::glideTo(float value) noexcept
{
    // An unchanged target keeps the running glide, so retargeting every block does not restart it.
    if (value == target)
        return;
    target = value;
    // The step starts from the current value: 0 → 1 moves 1/240 per frame.
    step = (value - now) / float(kRampFrames);
    remaining = kRampFrames;
}

void Mixer::Ramp::snapTo(float value) noexcept
{
    now = target = value;
    remaining = 0;
}

float Mixer::Ramp::next() noexcept
{
    if (remaining > 0) {
        now += step;
        if (--remaining == 0)
            now = target;
    }
    return now;
}

Mixer::Mixer()
    : m_resampler(Resampler::shared())
    , m_limiter(kSampleRate)
    , m_left(kMaxFrames, 0.0f)
    , m_right(kMaxFrames, 0.0f)
{
}

Mixer::~Mixer() = default;

std::uint64_t Mixer::issue(Command command)
{
    // The serial is taken before the push, and m_issued only moves on success. A dropped command
    // therefore uses no serial, and serials stay contiguous.
    command.serial = m_issued + 1;
    if (!m_commands.push(command)) {
        ++m_dropped;
        return 0;
    }
    return ++m_issued;
}

std::uint64_t Mixer::play(int voice, const Sound &sound)
{
    // A bad voice index or an empty sound returns 0, like a dropped command, and queues nothing.
    if (voice < 0 || voice >= kClickVoices || !sound.samples || sound.frames == 0)
        return 0;
    Sound s = sound;
    // Parameters are cleaned here so the render side need not check them: NaN rate → 1, NaN gain →
    // 0, NaN pan → centre.
    s.rate = std::clamp(finiteOr(s.rate, 1), Resampler::kMinRate, Resampler::kMaxRate);
    s.gain = std::max(0.0f, finiteOr(s.gain, 0));
    s.pan = std::clamp(finiteOr(s.pan, 0), -1.0f, 1.0f);
    return issue({Kind::Play, voice, s, 0});
}

std::uint64_t Mixer::startLoop(const float *samples, std::size_t frames)
{
    if (!samples || frames == 0)
        return 0;
    // Only samples and frames matter here; the loop's gain, rate and pan come from the atomics
    // each block.
    return issue({Kind::StartLoop, kLoopVoice, Sound {samples, frames}, 0});
}

void Mixer::stopLoop()
{
    // Bypasses the queue: render ends any loop whose serial is at most the last one issued. A loop
    // started after this call has a higher serial and keeps playing.
    m_loopEnd.store(m_issued, std::memory_order_release);
}

void Mixer::setLoopGain(float gain, float rate)
{
    m_loopGainTarget.store(std::max(0.0f, finiteOr(gain, 0)), std::memory_order_relaxed);
    m_loopRateTarget.store(
        std::clamp(finiteOr(rate, 1), Resampler::kMinRate, Resampler::kMaxRate), std::memory_order_relaxed);
}

void Mixer::setLoopPan(float pan)
{
    m_loopPanTarget.store(std::clamp(finiteOr(pan, 0), -1.0f, 1.0f), std::memory_order_relaxed);
}

void Mixer::setMasterGain(float gain)
{
    m_masterTarget.store(std::max(0.0f, finiteOr(gain, 0)), std::memory_order_relaxed);
}

void Mixer::setToneGain(float decibels)
{
    m_toneTarget.store(finiteOr(decibels, 0), std::memory_order_relaxed);
}

void Mixer::setBypassed(bool bypassed)
{
    m_bypassed.store(bypassed, std::memory_order_release);
}

bool Mixer::isToneBypassed() const
{
    // A shelf gain this close to 0 dB counts as off.
    return std::abs(toneGain()) < ToneShelf::kBypassBelow;
}

std::uint64_t Mixer::voiceSerial(int voice) const
{
    // Accepts 0...8, the loop voice included.
    if (voice < 0 || voice > kLoopVoice)
        return 0;
    return m_voiceSerial[std::size_t(voice)].load(std::memory_order_acquire);
}

void Mixer::render(float *interleavedStereo, std::size_t frames) noexcept
{
    while (frames > 0) {
        // Larger requests are cut into kMaxFrames chunks, the size of the mix buffers: 10000
        // frames render as 4096, 4096 and 1808.
        const std::size_t block = std::min(frames, kMaxFrames);
        renderBlock(interleavedStereo, block);
        interleavedStereo += 2 * block;
        frames -= block;
    }
}

void Mixer::takeCommands() noexcept
{
    // Every queued command is taken before the block; a later command for the same voice replaces
    // an earlier one.
    for (Command c; m_commands.pop(c);) {
        Voice &v = m_voices[std::size_t(c.voice)];
        switch (c.kind) {
        case Kind::Play:
            // The voice starts at position 0, with the resampler band fixed from its clamped rate.
            v = Voice {c.sound.samples, std::int64_t(c.sound.frames), 0, c.sound.rate, m_resampler.band(c.sound.rate)};
            v.serial = c.serial;
            panGains(c.sound.pan, c.sound.gain, v.left, v.right);
            m_voiceSerial[std::size_t(c.voice)].store(c.serial, std::memory_order_release);
            break;
        case Kind::StartLoop: {
            v = Voice {c.sound.samples, std::int64_t(c.sound.frames)};
            v.serial = c.serial;
            const auto [left, right] = loopGains();
            // A new loop starts straight at the current loop gains instead of gliding from the
            // previous loop's level.
            m_loopLeft.snapTo(left);
            m_loopRight.snapTo(right);
            m_voiceSerial[std::size_t(kLoopVoice)].store(c.serial, std::memory_order_release);
            break;
        }
        }
        // Advanced per command, so consumed() covers every voice start up to that serial.
        m_consumed.store(c.serial, std::memory_order_release);
    }
}

std::pair<float, float> Mixer::loopGains() const noexcept
{
    float left = 0;
    float right = 0;
    panGains(
        m_loopPanTarget.load(std::memory_order_relaxed), m_loopGainTarget.load(std::memory_order_relaxed), left, right);
    return {left, right};
}

void Mixer::mixVoice(Voice &v, int index, std::size_t frames, bool bypassed) noexcept
{
    const double rate = bypassed ? 1.0 : double(v.rate);
    const int band = bypassed ? 0 : v.band;
    float *left = m_left.data();
    float *right = m_right.data();
    for (std::size_t i = 0; i < frames; ++i) {
        const auto whole = std::int64_t(v.position);
        // The voice runs Resampler::kReach frames past its last sample, so the resampler's tail is
        // still heard.
        if (whole - Resampler::kReach >= v.frames) {
            // Finished: say so only once the samples are no longer read.
            v.samples = nullptr;
            m_voiceSerial[std::size_t(index)].store(0, std::memory_order_release);
            return;
        }
        const float s = m_resampler.at(v.samples, v.frames, whole, float(v.position - double(whole)), band);
        left[i] += s * v.left;
        right[i] += s * v.right;
        // Bypassed voices advance one sample per frame and use band 0.
        v.position += rate;
    }
}

void Mixer::mixLoop(std::size_t frames, bool bypassed) noexcept
{
    Voice &v = m_voices[std::size_t(kLoopVoice)];
    const auto [targetLeft, targetRight] = loopGains();
    // Retargeted every block, so gain and pan changes glide over kRampFrames.
    m_loopLeft.glideTo(targetLeft);
    m_loopRight.glideTo(targetRight);
    // Serials start at 1 and m_loopEnd at 0, so a loop plays until a stopLoop() issued after it is
    // seen.
    if (v.samples && v.serial <= m_loopEnd.load(std::memory_order_acquire)) {
        v = Voice {};
        m_voiceSerial[std::size_t(kLoopVoice)].store(0, std::memory_order_release);
    }
    if (!v.samples)
        return;
    const float loopRate = m_loopRateTarget.load(std::memory_order_relaxed);
    const double rate = bypassed ? 1.0 : double(loopRate);
    // Rate and band are read once per block, so a rate change steps at block boundaries instead of
    // gliding.
    const int band = bypassed ? 0 : m_resampler.band(loopRate);
    const double length = double(v.frames);
    float *left = m_left.data();
    float *right = m_right.data();
    for (std::size_t i = 0; i < frames; ++i) {
        const auto whole = std::int64_t(v.position);
        const float s = m_resampler.atLooped(v.samples, v.frames, whole, float(v.position - double(whole)), band);
        left[i] += s * m_loopLeft.next();
        right[i] += s * m_loopRight.next();
        v.position += rate;
        // fmod keeps the fraction: with 1000 frames, position 1000.3 wraps to 0.3.
        if (v.position >= length)
            v.position = std::fmod(v.position, length);
    }
}

void Mixer::renderBlock(float *out, std::size_t frames) noexcept
{
    takeCommands();
    const bool bypassed = m_bypassed.load(std::memory_order_acquire);
    std::fill_n(m_left.begin(), frames, 0.0f);
    std::fill_n(m_right.begin(), frames, 0.0f);
    for (int i = 0; i < kClickVoices; ++i)
        if (m_voices[std::size_t(i)].samples)
            mixVoice(m_voices[std::size_t(i)], i, frames, bypassed);
    mixLoop(frames, bypassed);

    const float master = m_masterTarget.load(std::memory_order_relaxed);
    // The first block starts at the set master gain instead of ramping up from 0.
    if (!m_masterStarted) {
        m_master.snapTo(master);
        m_masterStarted = true;
    }
    m_master.glideTo(master);
    for (std::size_t i = 0; i < frames; ++i) {
        // Loud voices together can overflow a float; what is not a finite number goes no further, or the
        // filter would keep it in its state and every later sound would be lost with it.
        const float g = m_master.next();
        // Applied before the tone shelf, which carries state from block to block.
        m_left[i] = finiteOr(m_left[i] * g, 0);
        m_right[i] = finiteOr(m_right[i] * g, 0);
    }

    m_tone.setGain(m_toneTarget.load(std::memory_order_relaxed));
    m_tone.process(m_left.data(), m_right.data(), frames);
    // The limiter comes after the shelf, so the shelf's boost cannot push samples past the
    // ceiling.
    m_limiter.process(m_left.data(), m_right.data(), frames);

    // Written out as left, right pairs.
    for (std::size_t i = 0; i < frames; ++i) {
        out[2 * i] = m_left[i];
        out[2 * i + 1] = m_right[i];
    }
}

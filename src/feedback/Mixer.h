// Mixer.h: the sound output's own audio graph. Eight click voices and one looping drag voice each read a
// mono 48 kHz buffer at their own rate (Resampler), with their own gain, and place it in the stereo field
// with an equal-power pan and a √2 make-up; the main mix then gets the master gain, the tone shelf and the
// peak limiter, and leaves as 48 kHz interleaved stereo float. The same render() serves the live output's
// thread and offline rendering.
//
// Threads: commands and parameters come from the main thread; render() runs on the render thread (or, for
// offline rendering, on the main thread). Commands travel through a single-producer/single-consumer queue,
// parameters through atomics; the render side never allocates, locks, logs or frees. The buffers handed to
// play() and startLoop() are not owned by the mixer: the caller keeps each alive until voiceSerial() and
// consumed() show that no voice can read it any more.
#pragma once

#include "feedback/PeakLimiter.h"
#include "feedback/SpscQueue.h"
#include "feedback/ToneShelf.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class Resampler;

class Mixer
{
public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kClickVoices = 8;
    static constexpr int kLoopVoice = kClickVoices; // the index of the drag voice in voiceSerial()
    static constexpr std::size_t kMaxFrames = 4096; // the largest block rendered in one go
    static constexpr float kPanMakeUp = 1.4142135f; // each voice's output gain: a centred voice at full level
    static constexpr std::size_t kQueueCapacity = 128;
    // Gains and the master volume glide to a new value over 5 ms instead of stepping (no zipper noise).
    static constexpr int kRampFrames = 240;

    // A sound for a click voice: mono samples at kSampleRate and how to play them.
    struct Sound
    {
        const float *samples = nullptr;
        std::size_t frames = 0;
        float rate = 1; // playback-rate factor: speed and pitch together; held to 0.25...4
        float gain = 1; // linear
        float pan = 0; // -1 (left) ... +1 (right)
    };

    Mixer(); // [main]
    ~Mixer();
    Mixer(const Mixer &) = delete;
    Mixer &operator=(const Mixer &) = delete;

    // Commands, taken at the start of the next rendered block. Each returns its serial number (counting up
    // from 1), or 0 when the queue is full and the command was dropped. [main]
    // `voice` (0...7) cuts whatever it plays and starts the sound from its first sample.
    std::uint64_t play(int voice, const Sound &sound);
    // The drag voice plays `samples` over and over without a seam, from its first sample, cutting an earlier
    // loop; at the loop gain and rate set last.
    std::uint64_t startLoop(const float *samples, std::size_t frames);
    // Ends every loop started so far, at the next block. Never dropped, whatever the queue holds.
    void stopLoop();
    // The serial of the last command issued. [main]
    std::uint64_t lastIssued() const { return m_issued; }
    // Commands dropped because the render side did not take them in time. [main]
    unsigned dropped() const { return m_dropped; }

    // Parameters, taken by the next block. [main]
    void setLoopGain(float gain, float rate);
    void setLoopPan(float pan);
    void setMasterGain(float gain);
    void setToneGain(float decibels);
    // Bypassed voices play at rate 1 whatever their sound asked for.
    void setBypassed(bool bypassed);

    // What the parameters are set to. [any]
    float masterGain() const { return m_masterTarget.load(std::memory_order_relaxed); }
    float toneGain() const { return m_toneTarget.load(std::memory_order_relaxed); }
    bool isToneBypassed() const;
    float loopGain() const { return m_loopGainTarget.load(std::memory_order_relaxed); }
    float loopRate() const { return m_loopRateTarget.load(std::memory_order_relaxed); }
    bool isBypassed() const { return m_bypassed.load(std::memory_order_relaxed); }

    // What the render side has done. [any]
    // The serial of the last command it took (0 before the first).
    std::uint64_t consumed() const { return m_consumed.load(std::memory_order_acquire); }
    // The serial of the command that started what a voice (0...7, or kLoopVoice) plays; 0 while it is silent.
    std::uint64_t voiceSerial(int voice) const;
    // The delay the limiter's look-ahead adds to every sound, in frames.
    std::size_t latency() const { return m_limiter.latency(); }

    // Fills `frames` frames of interleaved stereo. [render] no allocation, lock, log or free
    void render(float *interleavedStereo, std::size_t frames) noexcept;

private:
    enum class Kind : std::uint8_t { Play, StartLoop };
    struct Command
    {
        Kind kind = Kind::Play;
        int voice = 0;
        Sound sound;
        std::uint64_t serial = 0;
    };
    struct Voice
    {
        const float *samples = nullptr; // null: silent
        std::int64_t frames = 0;
        double position = 0;
        float rate = 1;
        int band = 0;
        float left = 0; // channel gains: gain × pan law × make-up
        float right = 0;
        std::uint64_t serial = 0; // of the command that started it
    };
    // A gain that glides to its target over kRampFrames.
    struct Ramp
    {
        float now = 0;
        float target = 0;
        float step = 0;
        int remaining = 0;
        void glideTo(float value) noexcept;
        void snapTo(float value) noexcept;
        float next() noexcept;
    };

    std::uint64_t issue(Command command);
    void takeCommands() noexcept;
    void renderBlock(float *out, std::size_t frames) noexcept;
    void mixVoice(Voice &voice, int index, std::size_t frames, bool bypassed) noexcept;
    void mixLoop(std::size_t frames, bool bypassed) noexcept;
    // The drag voice's channel gains as its gain and pan are set now.
    std::pair<float, float> loopGains() const noexcept;

    const Resampler &m_resampler;
    SpscQueue<Command, kQueueCapacity> m_commands;
    std::uint64_t m_issued = 0; // [main]
    unsigned m_dropped = 0; // [main]

    std::atomic<float> m_masterTarget {1};
    std::atomic<float> m_toneTarget {0};
    std::atomic<float> m_loopGainTarget {0};
    std::atomic<float> m_loopRateTarget {1};
    std::atomic<float> m_loopPanTarget {0};
    std::atomic<bool> m_bypassed {false};
    std::atomic<std::uint64_t> m_consumed {0};
    std::atomic<std::uint64_t> m_loopEnd {0}; // loops started up to this serial end
    std::array<std::atomic<std::uint64_t>, kClickVoices + 1> m_voiceSerial {};

    // [render]
    std::array<Voice, kClickVoices + 1> m_voices;
    Ramp m_master;
    bool m_masterStarted = false;
    Ramp m_loopLeft;
    Ramp m_loopRight;
    ToneShelf m_tone;
    PeakLimiter m_limiter;
    std::vector<float> m_left; // the block being mixed, sized for kMaxFrames
    std::vector<float> m_right;
};

// SoundEngine.h: the one object that makes sound. It plays prepared takes of clicks, scroll ticks and
// moments on eight voices in turn and a drag loop on a ninth, with the play rules (variation, tone, squared
// levels, stereo placement), and it sleeps when nobody clicks: voices bypassed after 2 s, the output paused
// after 20 s, woken by the next sound, a pointer movement or a change of the output device.
// The application makes one for live output (a SoundOutput factory) and keeps it for the life of the program;
// tests make offline ones and render them by hand. Main thread only, except what Mixer says of itself.
#pragma once

#include "base/CaseNames.h"
#include "base/Expected.h"
#include "base/Scheduler.h"
#include "feedback/DragState.h"
#include "feedback/Mixer.h"
#include "feedback/ScrollFeel.h"
#include "feedback/SoundLibrary.h"
#include "feedback/SoundOutput.h"
#include "model/ScrollSound.h"

#include <QObject>
#include <QRandomGenerator>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class SoundEngine : public QObject
{
    Q_OBJECT

public:
    // A press (down) or a release (up); also the suffix of recorded press and release files.
    enum class Phase { Down, Up };
    using LoadReport = SoundLibrary::LoadReport;

    static constexpr double kBypassDelay = 2; // seconds without activity
    static constexpr double kSuspendDelay = 20;
    static constexpr double kShortestIdleCheck = 0.1;
    // The most frames one renderOffline() call may ask for.
    static constexpr std::size_t kMaxOfflineFrames = 4096;

    struct Config
    {
        // Makes the live output; none: the engine renders offline (renderOffline), never idles and is not
        // published as Runtime::engine().
        SoundOutput::Factory output;
        // The folder whose "Sounds" folder may hold recorded sounds, and how to read them.
        QString resourceDir;
        SoundFile::Decoder decoder;
        // The random draws of the play rules; none: the system's generator.
        QRandomGenerator *random = nullptr;
    };

    // Builds the voices, looks up the recorded shared tick, prepares what the live settings name and, when
    // live, starts the output and becomes Runtime::engine(). `scheduler` (the clock and every timer) must
    // outlive the engine.
    SoundEngine(Scheduler &scheduler, Config config, QObject *parent = nullptr);
    ~SoundEngine() override;

    // Settings the application applies; volume and tone take effect at once, the rest at the next play.
    double volume() const { return m_volume; }
    void setVolume(double volume); // the master gain is volume² (0...1; not a number: 0)
    double tone() const { return m_tone; }
    void setTone(double tone); // -1 dark ... +1 bright: ±6 dB at 3 kHz, and ±12 % rate
    double variation() const { return m_variation; }
    void setVariation(double variation) { m_variation = variation; }
    double pressLevel() const { return m_pressLevel; }
    void setPressLevel(double level) { m_pressLevel = level; }
    double releaseLevel() const { return m_releaseLevel; }
    void setReleaseLevel(double level) { m_releaseLevel = level; }
    double scrollLevel() const { return m_scrollLevel; }
    void setScrollLevel(double level) { m_scrollLevel = level; }

    // Presses handed to a voice so far: the event tap compares it before and after a press.
    quint64 pressSerial() const { return m_pressSerial; }
    // The sound choice whose own tick a matching scroll tick plays: that of the latest click.
    SoundChoice tickProfile() const { return m_tickProfile; }
    bool isSuspended() const { return m_isSuspended; }
    bool isRealtime() const { return m_output != nullptr; }
    const LoadReport &loadReport() const { return m_library.report(); }
    const SoundLibrary &library() const { return m_library; }
    // The drag sound's state; none while no drag sound exists.
    const std::optional<DragState> &drag() const { return m_drag; }
    // The mix as the render side sees it (voices, parameters), for checks and tests.
    const Mixer &mixer() const { return *m_mixer; }

    // Plays a press or release click of a sound choice (crisp for the custom sound while none is loaded).
    void playClick(const SoundChoice &choice, Phase phase);
    // One scroll notch: thinned out and pitched by the scroll feel, then a tick of the settings' scroll sound.
    void playTick(const std::optional<SoundChoice> &choice = std::nullopt);
    // One tick now: `style` match plays the tick of `choice` (or of tickProfile() without one).
    void playTick(const std::optional<SoundChoice> &choice, const ScrollSound &style, double pitch);
    // A double-click or hold sound.
    void playMoment(Moment moment);
    // The drag sound: starts silent, follows the pointer's speed (points per second), fades out at the end.
    void startDrag(DragStyle style);
    void updateDrag(double speed);
    void endDrag();

    // Starts the output if it is not running, logging the wake with `reason` when the engine was suspended.
    void wake(const QString &reason);

    // Builds the takes the settings name; logs "Loaded … sounds …" when it built something.
    void prepare(const Settings *settings);
    // Installs the custom sound (mono 48 kHz samples), or removes it when there is no press.
    void loadCustom(const std::optional<std::vector<float>> &press, const std::optional<std::vector<float>> &release,
        const std::optional<std::vector<float>> &tick);
    // The press waveform of every built-in profile, `bars` levels each, for the sound cards.
    std::map<SoundProfile::ID, std::vector<float>> waveforms(int bars) { return m_library.waveforms(bars); }
    // The same as work to run on another thread (see SoundLibrary::waveformWork). [main, to make it]
    std::function<std::map<SoundProfile::ID, std::vector<float>>()> waveformWork(int bars) const
    {
        return m_library.waveformWork(bars);
    }

    // Offline engines only: renders the next `frames` (at most kMaxOfflineFrames) frames of interleaved stereo
    // into `out`; the error says why not.
    Expected<void> renderOffline(float *out, std::size_t frames);

    // Called with true when the engine pauses after its idle time, with false when it wakes again.
    std::function<void(bool suspended)> onSuspendChange;
    // Providers the application installs. The pointer's horizontal position in global coordinates for the
    // stereo placement (unset: sounds play in the centre).
    std::function<double()> pointerX;
    // Whether a screen recording is being prepared, runs or is stopping; it keeps the engine awake.
    std::function<bool()> isRecording;

private:
    // The output plays (always, offline); otherwise start it. Logs a failure.
    bool ensureRunning();
    void markActivity();
    void scheduleIdleCheck(double after);
    void idleCheck();
    void setVoicesBypassed(bool bypassed);
    void configurationChanged();

    // Hands a buffer to the next click voice.
    void play(const Synth::Buffer &buffer, double rate, double gain);
    float pan() const;
    double toneRate() const;
    double variationAmount() const;
    bool fixedTakes() const { return m_variation < 0.005; }
    void startDragTimer();
    void dragTick(double dt);
    void stopDrag();
    // Frees replaced buffers once no voice can read them.
    void releaseRetired();

    Scheduler &m_scheduler;
    QRandomGenerator &m_random;
    std::unique_ptr<Mixer> m_mixer;
    SoundLibrary m_library;
    int m_nextVoice = 0;
    SoundChoice m_tickProfile = SoundChoice::builtin(SoundProfile::ID::Crisp);
    double m_volume = 0.7;
    double m_tone = 0;
    double m_variation = 0.5;
    ScrollFeel m_scrollFeel;
    quint64 m_pressSerial = 0;
    double m_pressLevel = 1.0;
    double m_releaseLevel = 1.0;
    double m_scrollLevel = 1.0;

    std::optional<DragState> m_drag;
    Scheduler::TaskId m_dragTimer = 0;

    double m_lastActivity = 0;
    Scheduler::TaskId m_idleTimer = 0;
    bool m_voicesBypassed = false;
    bool m_isSuspended = false;
    QString m_wakeReason;

    // Buffers the library let go of, each with the last command serial issued while voices could still
    // be handed it.
    struct Retired
    {
        std::uint64_t serial;
        Synth::Buffer buffer;
    };
    std::vector<Retired> m_retired;

    // Last: the output stops calling the mixer before anything it reads goes away.
    std::unique_ptr<SoundOutput> m_output;
};

inline constexpr std::array<CaseName<SoundEngine::Phase>, 2> kSoundPhaseNames {{
    {SoundEngine::Phase::Down, "down"},
    {SoundEngine::Phase::Up, "up"},
}};

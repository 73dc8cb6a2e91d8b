// SoundLibrary.h: every prepared sound the engine can play: the takes of each click, tick, scroll style and
// moment, built on first use and kept for the life of the program, a recorded file of the sound's name
// winning over synthesis; the drag loops; the user's custom sound; and the running load report. Owned by
// the sound engine; main thread only.
#pragma once

#include "feedback/SoundBank.h"
#include "feedback/SoundFile.h"
#include "feedback/Takes.h"
#include "model/DragStyle.h"
#include "model/Moment.h"
#include "model/ScrollStyle.h"
#include "model/SoundChoice.h"

#include <QHash>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QObject;
class Scheduler;
class Settings;

class SoundLibrary
{
public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kTakeCount = 5;

    // Running totals since launch.
    struct LoadReport
    {
        double seconds = 0; // spent in prepare() calls that built something
        int sounds = 0; // sound names looked up by the take builder
        int takes = 0; // takes made, or reused from the shared tick
        int recorded = 0; // recorded files used
        qint64 bytes = 0; // sample bytes held (4 per sample), drag loops included
        SoundBank::Report bank;
    };

    // The press and release takes of one sound choice.
    struct ClickTakes
    {
        std::shared_ptr<Takes> down;
        std::shared_ptr<Takes> up;
    };

    // `scheduler` drops the noise sources after the current turn of the event loop, unless `context` is
    // gone by then. Both must outlive the library.
    SoundLibrary(SoundFile files, Scheduler &scheduler, const QObject *context);

    const LoadReport &report() const { return m_report; }
    const SoundFile &files() const { return m_files; }
    bool hasCustom() const { return m_clicks.contains(SoundChoice::custom()); }
    // What is built already, building nothing; none when it is not built (yet).
    std::optional<ClickTakes> builtClicks(const SoundChoice &choice) const;
    std::shared_ptr<Takes> builtTicks(const SoundChoice &choice) const { return m_ticks.value(choice); }
    std::shared_ptr<Takes> builtStyle(ScrollStyle style) const;
    std::shared_ptr<Takes> builtMoment(Moment moment) const;

    // Lookups that build a built-in sound on first use; none for the custom sound while none is loaded and
    // for the silent scroll style.
    std::optional<ClickTakes> clickTakes(const SoundChoice &choice);
    std::shared_ptr<Takes> tickTakes(const SoundChoice &choice);
    std::shared_ptr<Takes> styleTakes(ScrollStyle style);
    std::shared_ptr<Takes> momentTakes(Moment moment);
    // The drag loop of a style, rendered once (never recorded); none for off.
    Synth::Buffer dragLoop(DragStyle style);

    // Looks up the recorded sound "tick", which then serves every built-in profile without a tick recording.
    void loadSharedTick();
    // Builds what the settings name (crisp always), and logs what the call built.
    void prepare(const Settings *settings);
    // Installs the custom sound's takes (mono 48 kHz samples), or removes them when there is no press.
    // Gives the buffers that the library no longer holds: whoever may still play them frees them later.
    std::vector<Synth::Buffer> loadCustom(const std::optional<std::vector<float>> &press,
        const std::optional<std::vector<float>> &release, const std::optional<std::vector<float>> &tick);

    // Bar levels of every built-in profile's press (the first take built, the recording, or one rendering),
    // on one decibel scale over their first 0.04 s. Builds and counts nothing.
    std::map<SoundProfile::ID, std::vector<float>> waveforms(int bars);
    // The same, as work made now (taking the presses already built) and free to run on any thread afterwards:
    // it shares nothing the library changes later.
    std::function<std::map<SoundProfile::ID, std::vector<float>>()> waveformWork(int bars) const;

private:
    const std::vector<Synth::Noise> &noises();
    void loadProfile(const SoundProfile &profile);
    std::shared_ptr<Takes> makeTakes(
        const QString &name, const std::shared_ptr<Takes> &fallback, const SoundBank::Render &render);

    SoundFile m_files;
    Scheduler &m_scheduler;
    const QObject *m_context;
    QHash<SoundChoice, ClickTakes> m_clicks;
    QHash<SoundChoice, std::shared_ptr<Takes>> m_ticks;
    std::map<ScrollStyle, std::shared_ptr<Takes>> m_styleTicks;
    std::map<Moment, std::shared_ptr<Takes>> m_moments;
    std::map<DragStyle, Synth::Buffer> m_dragLoops;
    std::shared_ptr<Takes> m_sharedTick;
    std::optional<std::vector<Synth::Noise>> m_noiseCache;
    LoadReport m_report;
};

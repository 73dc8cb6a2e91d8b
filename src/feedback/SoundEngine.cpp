// SoundEngine.cpp: start-up, the play rules, the drag sound, idling and waking.
#include "feedback/SoundEngine.h"

#include "base/Log.h"
#include "model/Runtime.h"
#include "model/Settings.h"
#include "model/StereoMode.h"

#include <algorithm>
#include <cmath>

namespace {

const QString kDefaultWakeReason = QStringLiteral("a sound");
// Idle checks land exactly on their due time in virtual time, where the subtraction of two large clock
// readings may come out a hair short.
constexpr double kTimeSlack = 1e-6;

// The gain of a level the user chose: squared, so that the slider feels even.
double levelGain(double level)
{
    // NaN is caught first because std::clamp would pass it through; a level of 0.5 gives 0.25, and
    // the result is rounded to single precision.
    if (std::isnan(level))
        return 0;
    const double l = std::clamp(level, 0.0, 1.0);
    return double(float(l * l));
}

// A uniform draw from the closed range 0...1.
double closedUniform(QRandomGenerator &random)
{
    // The top 53 bits divided by 2^53 − 1, so an all-zero draw gives 0 and an all-ones draw
    // exactly 1, unlike generateDouble, which never reaches 1.
    return double(random.generate64() >> 11) / double((std::uint64_t(1) << 53) - 1);
}

} // namespace

SoundEngine::SoundEngine(Scheduler &scheduler, Config config, QObject *parent)
    : QObject(parent)
    , m_scheduler(scheduler)
    , m_random(config.random ? *config.random : *QRandomGenerator::global())
    , m_mixer(std::make_unique<Mixer>())
    , m_library(SoundFile(config.resourceDir, std::move(config.decoder)), scheduler, this)
    , m_wakeReason(kDefaultWakeReason)
{
    // An output factory makes the engine live; without one it renders only through renderOffline,
    // and the profile for matching ticks keeps its default.
    const bool live = bool(config.output);
    if (live)
        if (const Settings *settings = Runtime::settings())
            m_tickProfile = settings->sound();
    // Pushes the stored volume and tone into the new mixer, since these setters are what set its
    // master and tone gains.
    setVolume(m_volume);
    setTone(m_tone);
    m_library.loadSharedTick();
    m_library.prepare(Runtime::settings());
    if (!live)
        return;

    Mixer *mixer = m_mixer.get();
    // The render callback holds the mixer, not the engine; m_output is reset in the destructor
    // body, before the members, the mixer among them, are destroyed.
    m_output = config.output([mixer](float *out, std::size_t frames) { mixer->render(out, frames); });
    if (!m_output)
        return;
    m_output->onConfigurationChanged = [this] { configurationChanged(); };
    ensureRunning();
    Runtime::setEngine(this);
}

SoundEngine::~SoundEngine()
{
    if (Runtime::engine() == this)
        Runtime::setEngine(nullptr);
    m_output.reset();
}

void SoundEngine::setVolume(double volume)
{
    m_volume = volume;
    // The stored volume stays raw; the mixer gets it clamped and squared, so 0.5 becomes a master
    // gain of 0.25 and NaN becomes 0.
    const double v = std::isnan(volume) ? 0.0 : std::clamp(volume, 0.0, 1.0);
    m_mixer->setMasterGain(float(v * v));
}

void SoundEngine::setTone(double tone)
{
    m_tone = tone;
    const double t = std::isnan(tone) ? 0.0 : std::clamp(tone, -1.0, 1.0);
    // Tone maps linearly onto a tone gain of −6 to 6: 0.5 gives 3, values beyond ±1 stop at the
    // ends, and NaN counts as 0.
    m_mixer->setToneGain(t <= -1 ? -6.0f : float(6 * t));
}

double SoundEngine::toneRate() const
{
    if (std::isnan(m_tone))
        return 1;
    // The raw tone is used here: −0.5 gives 0.94, 0.5 gives 1.06, and anything past −1 or 1 stops
    // at 0.88 or 1.12.
    return m_tone <= -1 ? 0.88 : 1 + 0.12 * std::min(m_tone, 1.0);
}

double SoundEngine::variationAmount() const
{
    // Variation 0.5 gives 1, anything from 1 up gives 2, and zero, negatives and NaN give 0, since
    // NaN > 0 is false.
    return m_variation > 0 ? 2 * std::min(m_variation, 1.0) : 0;
}

// Playing ---------------------------------------------------------------------------------------------------

void SoundEngine::playClick(const SoundChoice &choice, Phase phase)
{
    SoundChoice played = choice;
    std::optional<SoundLibrary::ClickTakes> clicks = m_library.clickTakes(choice);
    // A choice without click takes falls back to the built-in Crisp; the profile is recorded
    // before the quiet and missing-takes checks, so matching ticks follow it even when nothing
    // sounds.
    if (!clicks) {
        played = SoundChoice::builtin(SoundProfile::ID::Crisp);
        clicks = m_library.clickTakes(played);
    }
    m_tickProfile = played;
    if (Runtime::callQuietsSounds() || !clicks)
        return;
    const std::shared_ptr<Takes> &takes = phase == Phase::Down ? clicks->down : clicks->up;
    if (!takes)
        return;
    const Synth::Buffer buffer = takes->next(fixedTakes(), m_random);
    if (!buffer)
        return;
    const double r1 = m_random.generateDouble();
    const double r2 = m_random.generateDouble();
    const double r3 = m_random.generateDouble();
    const double r4 = m_random.generateDouble();
    const double v = variationAmount();
    // r1 + r2 − 1 lies in −1…1, peaking at 0; at the largest variation, 2, the rate moves up to
    // ±12 % and the gain up to ±2 dB.
    const double rate = takes->rate() * (1 + v * (r1 + r2 - 1) * 0.06) * toneRate();
    const double gain = takes->gain() * std::pow(10.0, v * (r3 + r4 - 1) / 20)
        * levelGain(phase == Phase::Down ? m_pressLevel : m_releaseLevel);
    play(buffer, rate, gain);
    if (phase == Phase::Down)
        ++m_pressSerial;
}

void SoundEngine::playTick(const std::optional<SoundChoice> &choice)
{
    const Settings *settings = Runtime::settings();
    // The feel settings are re-read on every notch, and the notch is counted even when it ends up
    // silent, so density and speed stay in step with the scroll.
    m_scrollFeel.every = settings ? settings->scrollEvery() : 1;
    m_scrollFeel.speedPitch = settings ? settings->scrollSpeedPitch() : false;
    const ScrollFeel::Step step = m_scrollFeel.step(m_scheduler.now());
    if (step.play)
        playTick(choice, settings ? settings->scrollSound() : ScrollSound::match(), step.pitch);
}

void SoundEngine::playTick(const std::optional<SoundChoice> &choice, const ScrollSound &style, double pitch)
{
    if (Runtime::callQuietsSounds())
        return;
    std::shared_ptr<Takes> takes;
    if (const std::optional<ScrollStyle> scrollStyle = style.scrollStyle()) {
        takes = m_library.styleTakes(*scrollStyle);
    } else {
        // Matching uses the given choice, else the profile of the last click; a scroll style gets
        // no fallback and stays silent without takes.
        takes = m_library.tickTakes(choice.value_or(m_tickProfile));
        if (!takes)
            takes = m_library.tickTakes(SoundChoice::builtin(SoundProfile::ID::Crisp));
    }
    if (!takes)
        return;
    const Synth::Buffer buffer = takes->next(fixedTakes(), m_random);
    if (!buffer)
        return;
    // j is uniform over −1…1 rather than peaked, so at variation 2 the rate spreads evenly over
    // ±14 %.
    const double j = 2 * closedUniform(m_random) - 1;
    const double r3 = m_random.generateDouble();
    const double r4 = m_random.generateDouble();
    const double v = variationAmount();
    const double rate = toneRate() * takes->rate() * pitch * (1 + v * j * 0.07);
    const double gain = takes->gain() * std::pow(10.0, v * (r3 + r4 - 1) / 20) * levelGain(m_scrollLevel);
    play(buffer, rate, gain);
}

void SoundEngine::playMoment(Moment moment)
{
    if (Runtime::callQuietsSounds())
        return;
    const std::shared_ptr<Takes> takes = m_library.momentTakes(moment);
    if (!takes || takes->buffers().empty())
        return;
    // Always the first take, without jitter and without the takes' own rate and gain.
    play(takes->buffers().front(), toneRate(), levelGain(m_pressLevel));
}

void SoundEngine::play(const Synth::Buffer &buffer, double rate, double gain)
{
    if (!ensureRunning())
        return;
    markActivity();
    // Voices are taken in turn, wrapping after Mixer::kClickVoices, so a new sound reuses the slot
    // of the sound started that many plays ago.
    const int voice = m_nextVoice;
    m_nextVoice = (m_nextVoice + 1) % Mixer::kClickVoices;
    m_mixer->play(voice, {buffer->data(), buffer->size(), float(rate), float(gain), pan()});
    releaseRetired();
}

float SoundEngine::pan() const
{
    double p = 0;
    const Settings *settings = Runtime::settings();
    if (settings && settings->stereo() != StereoMode::Off && pointerX)
        if (const auto span = Runtime::desktopSpan())
            p = stereoPan(settings->stereo(), pointerX(), span->first, span->second - span->first);
    // Values under 0.0001 in size, NaN included since its comparison fails, become 0.0001 with the
    // sign bit of f.
    float f = std::clamp(float(p), -1.0f, 1.0f);
    // A centred sound sits a hair right of the middle, never exactly on it.
    if (!(std::abs(f) >= 0.0001f))
        f = std::copysign(0.0001f, f);
    return f;
}

// The drag sound ---------------------------------------------------------------------------------------------

void SoundEngine::startDrag(DragStyle style)
{
    if (style == DragStyle::Off || Runtime::callQuietsSounds())
        return;
    const Synth::Buffer loop = m_library.dragLoop(style);
    if (!loop || !ensureRunning())
        return;
    markActivity();
    // The loop starts silent at the rest rate with its pan set; if startLoop refuses, no new drag
    // state is recorded and no timer is started.
    m_mixer->setLoopGain(0, float(DragState::kRestRate));
    m_mixer->setLoopPan(pan());
    if (!m_mixer->startLoop(loop->data(), loop->size()))
        return;
    m_drag = DragState {style};
    startDragTimer();
}

void SoundEngine::updateDrag(double speed)
{
    if (!m_drag || m_drag->fading)
        return;
    m_drag->follow(speed);
    m_mixer->setLoopPan(pan());
}

void SoundEngine::endDrag()
{
    // Only starts the fade; the drag timer keeps stepping until the state reports silence.
    if (m_drag)
        m_drag->end();
}

void SoundEngine::startDragTimer()
{
    m_scheduler.cancel(m_dragTimer);
    m_dragTimer = m_scheduler.after(DragState::kStep, this, [this] {
        // The id is cleared before the tick, so a stopDrag inside it cancels nothing stale, and
        // the timer re-arms only while a drag remains.
        m_dragTimer = 0;
        dragTick(DragState::kStep);
        if (m_drag)
            startDragTimer();
    });
}

void SoundEngine::dragTick(double dt)
{
    if (!m_drag) {
        m_scheduler.cancelAndClear(m_dragTimer);
        return;
    }
    const bool silent = m_drag->step(dt);
    // A call quieting sounds stops a drag only once it is fading; a drag still following the
    // pointer keeps playing.
    if (m_drag->fading && (silent || Runtime::callQuietsSounds())) {
        stopDrag();
        return;
    }
    m_mixer->setLoopGain(float(m_drag->level * levelGain(m_pressLevel)), float(m_drag->rate * toneRate()));
}

void SoundEngine::stopDrag()
{
    m_mixer->stopLoop();
    m_drag.reset();
    m_scheduler.cancelAndClear(m_dragTimer);
}

// Idling and waking ------------------------------------------------------------------------------------------

bool SoundEngine::ensureRunning()
{
    // Without an output there is nothing to start, so playing goes straight to the mixer; a failed
    // start is logged and the sound is dropped; the wake is logged only when idleCheck had paused
    // the output.
    if (!m_output || m_output->isRunning())
        return true;
    if (const Expected<void> started = m_output->start(); !started) {
        qCCritical(lcSound).noquote()
            << QStringLiteral("Audio engine failed to start: %1").arg(started.error().message);
        return false;
    }
    if (m_isSuspended) {
        m_isSuspended = false;
        qCInfo(lcSound).noquote() << QStringLiteral("Audio engine awake (%1)").arg(m_wakeReason);
        m_wakeReason = kDefaultWakeReason;
        if (onSuspendChange)
            onSuspendChange(false);
    }
    m_lastActivity = m_scheduler.now();
    if (!m_idleTimer)
        scheduleIdleCheck(kBypassDelay);
    return true;
}

void SoundEngine::wake(const QString &reason)
{
    m_wakeReason = reason;
    ensureRunning();
    m_wakeReason = kDefaultWakeReason;
}

void SoundEngine::markActivity()
{
    // Voices leave bypass even without an output; only the idle clock needs one.
    setVoicesBypassed(false);
    if (!m_output)
        return;
    m_lastActivity = m_scheduler.now();
    if (!m_idleTimer)
        scheduleIdleCheck(kBypassDelay);
}

void SoundEngine::scheduleIdleCheck(double after)
{
    m_scheduler.cancel(m_idleTimer);
    m_idleTimer = m_scheduler.after(std::max(after, kShortestIdleCheck), this, [this] { idleCheck(); });
}

void SoundEngine::idleCheck()
{
    m_idleTimer = 0;
    if (!m_output || !m_output->isRunning())
        return;
    const double now = m_scheduler.now();
    // A running drag or recording counts as activity, so the voices are neither bypassed nor
    // paused under it.
    if (m_drag || (isRecording && isRecording()))
        m_lastActivity = now;
    const double idle = now - m_lastActivity;
    // Two stages: past kBypassDelay of quiet the voices are bypassed and the check re-arms for
    // kSuspendDelay; past that the output pauses and no check is armed until markActivity or
    // ensureRunning arms one.
    if (idle + kTimeSlack < kBypassDelay) {
        scheduleIdleCheck(kBypassDelay - idle);
        return;
    }
    setVoicesBypassed(true);
    if (idle + kTimeSlack < kSuspendDelay) {
        scheduleIdleCheck(kSuspendDelay - idle);
        return;
    }
    m_output->pause();
    m_isSuspended = true;
    qCInfo(lcSound) << "Audio engine idle: paused";
    if (onSuspendChange)
        onSuspendChange(true);
}

void SoundEngine::setVoicesBypassed(bool bypassed)
{
    if (bypassed == m_voicesBypassed)
        return;
    m_voicesBypassed = bypassed;
    m_mixer->setBypassed(bypassed);
}

void SoundEngine::configurationChanged()
{
    qCInfo(lcSound) << "Audio configuration changed, restarting engine";
    wake(QStringLiteral("the audio configuration changed"));
}

// Material ---------------------------------------------------------------------------------------------------

void SoundEngine::prepare(const Settings *settings)
{
    m_library.prepare(settings);
}

void SoundEngine::loadCustom(const std::optional<std::vector<float>> &press,
    const std::optional<std::vector<float>> &release, const std::optional<std::vector<float>> &tick)
{
    // Buffers replaced now may still be referenced by commands up to the last issued one, so each
    // is kept with that serial.
    const std::uint64_t serial = m_mixer->lastIssued();
    for (Synth::Buffer &buffer : m_library.loadCustom(press, release, tick))
        m_retired.push_back({serial, std::move(buffer)});
    // A custom profile cannot play once the custom sounds are gone, so matching ticks fall back to
    // Crisp.
    if (!m_library.hasCustom() && m_tickProfile.isCustom())
        m_tickProfile = SoundChoice::builtin(SoundProfile::ID::Crisp);
    releaseRetired();
}

void SoundEngine::releaseRetired()
{
    if (m_retired.empty())
        return;
    // A buffer handed out up to command `serial` is free once the render side has taken that command and
    // no click voice still plays a sound started by it or an earlier one.
    const std::uint64_t consumed = m_mixer->consumed();
    std::uint64_t oldestPlaying = UINT64_MAX;
    for (int v = 0; v < Mixer::kClickVoices; ++v)
        if (const std::uint64_t s = m_mixer->voiceSerial(v))
            oldestPlaying = std::min(oldestPlaying, s);
    // A buffer retired at serial 5 is freed once consumed is at least 5 and every playing voice
    // started after 5; a voice serial of 0 counts as idle and is skipped.
    std::erase_if(m_retired, [&](const Retired &r) { return consumed >= r.serial && oldestPlaying > r.serial; });
}

Expected<void> SoundEngine::renderOffline(float *out, std::size_t frames)
{
    // Offline rendering is only for an engine without an output, at most kMaxOfflineFrames per
    // call.
    if (m_output)
        return Error {QStringLiteral("The engine plays live and cannot render offline")};
    if (frames > kMaxOfflineFrames)
        return Error {QStringLiteral("At most %1 frames can be rendered at a time").arg(kMaxOfflineFrames)};
    m_mixer->render(out, frames);
    return {};
}

// SoundLibrary.cpp: building takes, preparing the settings' sounds, the custom sound and the waveforms.
#include "feedback/SoundLibrary.h"

#include "base/Log.h"
#include "base/Scheduler.h"
#include "feedback/SoundRecipe.h"
#include "feedback/Waveform.h"
#include "model/Settings.h"

#include <QElapsedTimer>

namespace {

// Computed in 64 bits so that a sample count times 4 bytes cannot overflow an int; the result
// feeds LoadReport::bytes.
qint64 bytesOf(const Synth::Samples &samples)
{
    return qint64(samples.size()) * qint64(sizeof(float));
}

// A null takes pointer gives an empty list, so the retiring loops in loadCustom can iterate
// without checking for a missing entry first.
std::vector<Synth::Buffer> buffersOf(const std::shared_ptr<Takes> &takes)
{
    return takes ? takes->buffers() : std::vector<Synth::Buffer> {};
}

// The name a recorded file is looked up under and a take is logged as: the profile's id text
// followed by "-down", "-up" or "-tick".
QString profileName(SoundProfile::ID id, const char *suffix)
{
    return SoundProfile::idText(id) + QLatin1StringView(suffix);
}

} // namespace

SoundLibrary::SoundLibrary(SoundFile files, Scheduler &scheduler, const QObject *context)
    : m_files(std::move(files))
    , m_scheduler(scheduler)
    , m_context(context)
{
}

// Pure lookup: a choice that is not built gives none and builds nothing.
std::optional<SoundLibrary::ClickTakes> SoundLibrary::builtClicks(const SoundChoice &choice) const
{
    const auto found = m_clicks.constFind(choice);
    if (found == m_clicks.constEnd())
        return std::nullopt;
    return *found;
}

std::shared_ptr<Takes> SoundLibrary::builtStyle(ScrollStyle style) const
{
    const auto found = m_styleTicks.find(style);
    return found == m_styleTicks.end() ? nullptr : found->second;
}

std::shared_ptr<Takes> SoundLibrary::builtMoment(Moment moment) const
{
    const auto found = m_moments.find(moment);
    return found == m_moments.end() ? nullptr : found->second;
}

// A built-in choice that is not built yet makes loadProfile build its press, release and tick
// together, so the second lookup finds it. The custom choice is never built here; only loadCustom
// installs it.
std::optional<SoundLibrary::ClickTakes> SoundLibrary::clickTakes(const SoundChoice &choice)
{
    if (const auto built = builtClicks(choice))
        return built;
    if (choice.isCustom())
        return std::nullopt;
    loadProfile(SoundProfile::profile(choice.profile()));
    return builtClicks(choice);
}

// Works like clickTakes: a miss on a built-in loads the whole profile, so the profile's clicks
// appear along with its tick.
std::shared_ptr<Takes> SoundLibrary::tickTakes(const SoundChoice &choice)
{
    if (const auto found = m_ticks.constFind(choice); found != m_ticks.constEnd())
        return *found;
    if (choice.isCustom())
        return nullptr;
    loadProfile(SoundProfile::profile(choice.profile()));
    return m_ticks.value(choice);
}

std::shared_ptr<Takes> SoundLibrary::styleTakes(ScrollStyle style)
{
    if (std::shared_ptr<Takes> built = builtStyle(style))
        return built;
    // A style with no tick (the silent one) gives null and caches nothing, so each later call
    // repeats this cheap check.
    const std::optional<SoundProfile::Tick> &tick = scrollStyleInfo(style).tick;
    if (!tick)
        return nullptr;
    const SoundRecipe recipe = SoundRecipe::tick(*tick, kSampleRate);
    // Named "scroll-<style>" so that a recorded file of that name replaces the synthesis; there is
    // no fallback, so without a recording it renders its own takes.
    std::shared_ptr<Takes> takes = makeTakes(QStringLiteral("scroll-") + caseName(kScrollStyleNames, style), nullptr,
        [&recipe](const Synth::Noise &n) { return recipe.render(n); });
    m_styleTicks[style] = takes;
    return takes;
}

std::shared_ptr<Takes> SoundLibrary::momentTakes(Moment moment)
{
    if (std::shared_ptr<Takes> built = builtMoment(moment))
        return built;
    const SoundRecipe recipe = SoundRecipe::tick(momentTick(moment), kSampleRate);
    // Named "moment-<moment>"; as with the scroll styles, a recording of that name wins over
    // rendering.
    std::shared_ptr<Takes> takes = makeTakes(QStringLiteral("moment-") + caseName(kMomentNames, moment), nullptr,
        [&recipe](const Synth::Noise &n) { return recipe.render(n); });
    m_moments[moment] = takes;
    return takes;
}

Synth::Buffer SoundLibrary::dragLoop(DragStyle style)
{
    if (const auto found = m_dragLoops.find(style); found != m_dragLoops.end())
        return found->second;
    // Off returns null without caching; the check comes after the cache lookup, so an Off entry is
    // never stored.
    if (style == DragStyle::Off)
        return nullptr;
    Synth::Buffer loop = Synth::buffer(Synth::dragLoop(style, kSampleRate));
    // A failed render (null buffer) is neither cached nor counted, so the next call tries again;
    // only a stored loop adds its bytes.
    if (loop) {
        m_dragLoops[style] = loop;
        m_report.bytes += bytesOf(*loop);
    }
    return loop;
}

void SoundLibrary::loadSharedTick()
{
    // m_sharedTick is set only when the file exists and yields a buffer. Profiles loaded before
    // this call keep their own ticks, because loadProfile reads the fallback when it builds.
    if (std::optional<Synth::Samples> samples = m_files.load(QStringLiteral("tick")))
        if (Synth::Buffer buffer = Synth::buffer(std::move(*samples)))
            m_sharedTick = std::make_shared<Takes>(std::vector<Synth::Buffer> {buffer});
}

const std::vector<Synth::Noise> &SoundLibrary::noises()
{
    // The sources are made once per turn of the event loop. A task after 0 s then drops them, and
    // it is tied to m_context, so a burst of builds shares one rendering and the memory does not
    // stay held.
    if (!m_noiseCache) {
        // Every take built in this turn of the event loop shares one set of sources; then they go.
        m_noiseCache = SoundBank::noises(kSampleRate);
        m_scheduler.after(0, m_context, [this] { m_noiseCache.reset(); });
    }
    return *m_noiseCache;
}

void SoundLibrary::loadProfile(const SoundProfile &profile)
{
    ClickTakes clicks;
    // Renders with release false for the press and true for the release, filling down and then up.
    for (const bool release : {false, true}) {
        const SoundRecipe recipe = SoundRecipe::click(profile, release, kSampleRate);
        (release ? clicks.up : clicks.down) = makeTakes(profileName(profile.id, release ? "-up" : "-down"), nullptr,
            [&recipe](const Synth::Noise &n) { return recipe.render(n); });
    }
    // insert replaces any earlier entry for the same built-in choice.
    m_clicks.insert(SoundChoice::builtin(profile.id), clicks);
    const SoundRecipe tick = SoundRecipe::tick(profile.tick, kSampleRate);
    // The tick gets m_sharedTick as its fallback, so a shared recording stands in for every
    // profile tick without a recording of its own.
    m_ticks.insert(SoundChoice::builtin(profile.id),
        makeTakes(
            profileName(profile.id, "-tick"), m_sharedTick, [&tick](const Synth::Noise &n) { return tick.render(n); }));
}

std::shared_ptr<Takes> SoundLibrary::makeTakes(
    const QString &name, const std::shared_ptr<Takes> &fallback, const SoundBank::Render &render)
{
    // Counted for every name looked up, whatever the source; prepare compares this counter to tell
    // whether anything was built.
    ++m_report.sounds;
    // Order of precedence: a recording by name, then the fallback, then kTakeCount synthesized
    // takes. For example, a recording adds 1 take, 1 recorded and its bytes.
    if (std::optional<Synth::Samples> recorded = m_files.load(name)) {
        if (Synth::Buffer buffer = Synth::buffer(std::move(*recorded))) {
            ++m_report.recorded;
            ++m_report.takes;
            m_report.bytes += bytesOf(*buffer);
            return std::make_shared<Takes>(std::vector<Synth::Buffer> {buffer});
        }
    }
    // A reused fallback counts as takes but adds no bytes, since its buffers already exist.
    if (fallback) {
        m_report.takes += int(fallback->buffers().size());
        return fallback;
    }
    auto takes
        = std::make_shared<Takes>(Takes::fromSamples(SoundBank::takes(noises(), kTakeCount, m_report.bank, render)));
    m_report.takes += int(takes->buffers().size());
    for (const Synth::Buffer &b : takes->buffers())
        m_report.bytes += bytesOf(*b);
    return takes;
}

void SoundLibrary::prepare(const Settings *settings)
{
    QElapsedTimer elapsed;
    elapsed.start();
    const int soundsBefore = m_report.sounds;

    // Crisp is built whatever the settings say, so the custom choice has a click to fall back on
    // while none is loaded.
    clickTakes(SoundChoice::builtin(SoundProfile::ID::Crisp));
    if (settings) {
        clickTakes(settings->sound());
        if (const std::optional<SoundChoice> right = settings->rightSound())
            clickTakes(*right);
        if (const std::optional<ScrollStyle> style = settings->scrollSound().scrollStyle())
            styleTakes(*style);
        if (settings->doubleClickSound())
            momentTakes(Moment::Double);
        if (settings->holdSound())
            momentTakes(Moment::Hold);
        if (settings->dragStyle() != DragStyle::Off)
            dragLoop(settings->dragStyle());
    }

    // Only makeTakes raises sounds, so a call that renders just a drag loop is treated as building
    // nothing: no time is added and nothing is logged.
    if (m_report.sounds == soundsBefore)
        return;
    const qint64 ms = elapsed.elapsed();
    // Seconds come from nanoseconds, so builds shorter than 1 ms still add up; the log shows whole
    // milliseconds.
    m_report.seconds += double(elapsed.nsecsElapsed()) / 1e9;
    qCInfo(lcSound).noquote() << QStringLiteral("Loaded %1 sounds in %2 ms (so far %3 sounds, %4 takes, %5 recorded, "
                                                "%6 noisy takes skipped, %7 normalised, %8 KB)")
                                     .arg(m_report.sounds - soundsBefore)
                                     .arg(ms)
                                     .arg(m_report.sounds)
                                     .arg(m_report.takes)
                                     .arg(m_report.recorded)
                                     .arg(m_report.bank.rejected)
                                     .arg(m_report.bank.normalised)
                                     .arg(m_report.bytes / 1024);
}

std::vector<Synth::Buffer> SoundLibrary::loadCustom(const std::optional<std::vector<float>> &press,
    const std::optional<std::vector<float>> &release, const std::optional<std::vector<float>> &tick)
{
    const SoundChoice custom = SoundChoice::custom();
    std::vector<Synth::Buffer> replaced;
    // Collects the current custom press and release buffers for the caller, which frees them once
    // no voice can read them.
    const auto retireClicks = [&] {
        if (const auto old = builtClicks(custom)) {
            for (const auto &takes : {old->down, old->up})
                for (Synth::Buffer &b : buffersOf(takes))
                    replaced.push_back(std::move(b));
        }
    };

    Synth::Buffer pressBuffer = press ? Synth::buffer(*press) : nullptr;
    // A missing press, or samples that Synth::buffer turns into no buffer, remove the custom
    // clicks and tick together, handing back all their buffers.
    if (!pressBuffer) {
        retireClicks();
        for (Synth::Buffer &b : buffersOf(m_ticks.value(custom)))
            replaced.push_back(std::move(b));
        m_clicks.remove(custom);
        m_ticks.remove(custom);
        return replaced;
    }

    ClickTakes clicks;
    clicks.down = std::make_shared<Takes>(std::vector<Synth::Buffer> {pressBuffer});
    if (Synth::Buffer releaseBuffer = release ? Synth::buffer(*release) : nullptr)
        clicks.up = std::make_shared<Takes>(std::vector<Synth::Buffer> {releaseBuffer});
    else // the press, 12 % faster and at half amplitude
        clicks.up = std::make_shared<Takes>(std::vector<Synth::Buffer> {pressBuffer}, 1.12, 0.5);
    // The old clicks are retired only after the new press is known to be good, then replaced by
    // the insert.
    retireClicks();
    m_clicks.insert(custom, clicks);

    std::shared_ptr<Takes> tickTakes;
    // A supplied tick plays at gain 0.3; without one, the standard synthesized tick is used. If
    // neither gives a buffer, the old custom tick stays in place.
    if (Synth::Buffer tickBuffer = tick ? Synth::buffer(*tick) : nullptr)
        tickTakes = std::make_shared<Takes>(std::vector<Synth::Buffer> {tickBuffer}, 1.0, 0.3);
    else if (Synth::Buffer standard = Synth::buffer(Synth::tick(SoundProfile::Tick::standard(), kSampleRate)))
        tickTakes = std::make_shared<Takes>(std::vector<Synth::Buffer> {standard});
    if (tickTakes) {
        for (Synth::Buffer &b : buffersOf(m_ticks.value(custom)))
            replaced.push_back(std::move(b));
        m_ticks.insert(custom, tickTakes);
    }
    return replaced;
}

std::map<SoundProfile::ID, std::vector<float>> SoundLibrary::waveforms(int bars)
{
    // Makes the work and runs it at once on the calling thread.
    return waveformWork(bars)();
}

std::function<std::map<SoundProfile::ID, std::vector<float>>()> SoundLibrary::waveformWork(int bars) const
{
    // The presses already built are taken now; the rest are read or rendered by the work, wherever it runs.
    std::map<SoundProfile::ID, Synth::Buffer> built;
    for (const SoundProfile &profile : SoundProfile::all())
        if (const auto clicks = builtClicks(SoundChoice::builtin(profile.id));
            clicks && clicks->down && !clicks->down->buffers().empty())
            built[profile.id] = clicks->down->buffers().front();
    // Captures a copy of the files object and the built buffers, and no pointer to the library, so
    // later changes to the library do not reach the work.
    return [files = m_files, built = std::move(built), bars] {
        std::map<SoundProfile::ID, std::vector<float>> presses;
        std::optional<std::vector<Synth::Noise>> noise;
        for (const SoundProfile &profile : SoundProfile::all()) {
            // A built press is copied out of its buffer; a null entry falls through to the
            // recording or rendering.
            if (const auto it = built.find(profile.id); it != built.end() && it->second) {
                presses[profile.id] = *it->second;
            } else if (std::optional<Synth::Samples> recorded = files.load(profileName(profile.id, "-down"))) {
                presses[profile.id] = std::move(*recorded);
            } else {
                // Noise is rendered at most once per run, and only when some profile needs
                // synthesis.
                if (!noise)
                    noise = SoundBank::noises(kSampleRate);
                const SoundRecipe recipe = SoundRecipe::click(profile, false, kSampleRate);
                // A local report, so the library's totals stay untouched, as the header promises.
                SoundBank::Report ownReport;
                std::vector<Synth::Samples> one = SoundBank::takes(
                    *noise, 1, ownReport, [&recipe](const Synth::Noise &n) { return recipe.render(n); });
                // When the bank yields no take, the profile gets no entry in the map.
                if (!one.empty())
                    presses[profile.id] = std::move(one.front());
            }
        }
        // The window is kSampleRate * 0.04 = 1920 samples at 48 kHz.
        return Waveform::peaks(presses, bars, int(kSampleRate * 0.04), 60, std::nullopt);
    };
}

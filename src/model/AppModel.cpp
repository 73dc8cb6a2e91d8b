// AppModel.cpp: status, heard counts, previews and presets.
#include "model/AppModel.h"

#include "base/CaseNames.h"
#include "base/Scheduler.h"
#include "model/Settings.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <array>

namespace {

// Each tab paired with its stored name; tabName and tabFromName both search this one table.
constexpr std::array<CaseName<AppModel::Tab>, 3> kTabNames {{
    {AppModel::Tab::Basics, "basics"},
    {AppModel::Tab::Customize, "customize"},
    {AppModel::Tab::Stats, "stats"},
}};

} // namespace

QString AppModel::tabName(Tab tab)
{
    return caseName(kTabNames, tab);
}

std::optional<AppModel::Tab> AppModel::tabFromName(QStringView name)
{
    return caseFromName(kTabNames, name);
}

AppModel::AppModel(Settings &settings, LaunchAtLogin &launchAtLogin, Scheduler &scheduler, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_launchAtLogin(launchAtLogin)
    , m_scheduler(scheduler)
    , m_lastEnabled(settings.isEnabled())
{
    // The status follows the master switch, so the views must hear of its changes through the model.
    connect(&m_settings, &Settings::changed, this, [this] {
        // Settings::changed fires for any setting; comparing with the last seen switch keeps, say,
        // a volume change from emitting here.
        if (m_settings.isEnabled() != m_lastEnabled) {
            m_lastEnabled = m_settings.isEnabled();
            Q_EMIT changed();
        }
    });
}

AppModel::Status AppModel::status() const
{
    // The master switch decides first: off gives Off even with permission missing; only when it is
    // on does m_permissionMissing choose between NeedsPermission and Listening.
    if (!m_settings.isEnabled())
        return Status::Off;
    return m_permissionMissing ? Status::NeedsPermission : Status::Listening;
}

int AppModel::count(Heard kind) const
{
    // find rather than operator[] keeps this const and gives 0 for a kind never heard, adding no
    // entry.
    const auto it = m_heard.find(kind);
    return it == m_heard.end() ? 0 : it->second;
}

const AppModel::Waveforms &AppModel::waveforms()
{
    // The first call after prepareWaveforms takes the result, blocking until the pool work ends;
    // get() leaves the future invalid, so later calls read m_waveforms alone.
    if (!m_waveforms && m_pendingWaveforms.valid())
        m_waveforms = m_pendingWaveforms.get();
    static const Waveforms kNone;
    return m_waveforms ? *m_waveforms : kNone;
}

void AppModel::prepareWaveforms(std::function<Waveforms()> work)
{
    // packaged_task is move-only but QThreadPool::start needs a copyable callable, so the task is
    // shared; the lambda's copy keeps it alive until it runs.
    auto task = std::make_shared<std::packaged_task<Waveforms()>>(std::move(work));
    m_pendingWaveforms = task->get_future();
    // Cleared after the new future is taken, so waveforms() waits for this work rather than return
    // an earlier result.
    m_waveforms.reset();
    QThreadPool::globalInstance()->start([task] { (*task)(); });
}

QString AppModel::version()
{
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QStringLiteral("1.0") : version;
}

void AppModel::setPermissionMissing(bool missing)
{
    if (m_permissionMissing == missing)
        return;
    m_permissionMissing = missing;
    Q_EMIT changed();
}

void AppModel::noteHeard(Heard kind)
{
    ++m_heard[kind];
    Q_EMIT changed();
}

void AppModel::clearHeard()
{
    m_heard.clear();
    Q_EMIT changed();
}

void AppModel::setRequestedTab(std::optional<Tab> tab)
{
    m_requestedTab = tab;
    Q_EMIT changed();
}

void AppModel::call(const std::function<void()> &fn) const
{
    // Calling an empty std::function throws std::bad_function_call; the check makes closures the
    // application hasn't filled into no-ops.
    if (fn)
        fn();
}

void AppModel::previewClick(std::optional<SoundChoice> choice, bool forceRelease)
{
    // The sound is fixed now and captured, so the release matches this press even if the left
    // sound changes meanwhile; the release switch is read now too.
    const SoundChoice c = choice.value_or(m_settings.sound());
    if (playPress)
        playPress(c);
    if (m_settings.releaseSoundsEnabled() || forceRelease) {
        after(0.08, [c](AppModel &model) {
            if (model.playRelease)
                model.playRelease(c);
        });
    }
}

void AppModel::previewTicks()
{
    for (double at : {0.0, 0.07, 0.14})
        after(at, [](AppModel &model) { model.call(model.playTick); });
}

void AppModel::previewVariation()
{
    const SoundChoice c = m_settings.sound();
    for (double at : {0.0, 0.16, 0.32, 0.48}) {
        after(at, [c](AppModel &model) {
            if (model.playPress)
                model.playPress(c);
            // The release switch is read as each press fires, not when the preview starts; the
            // last press at 0.48 s has its release at 0.55 s.
            if (model.m_settings.releaseSoundsEnabled()) {
                model.after(0.07, [c](AppModel &m) {
                    if (m.playRelease)
                        m.playRelease(c);
                });
            }
        });
    }
}

void AppModel::cardPressed(const SoundChoice &choice)
{
    if (!(choice == m_settings.sound()))
        m_settings.setSound(choice);
    // While Listening, claimOwnPress is called instead of playPress; in any other status the card
    // sounds directly.
    if (status() == Status::Listening)
        call(claimOwnPress);
    else if (playPress)
        playPress(choice);
}

void AppModel::cardReleased(const SoundChoice &choice)
{
    if (status() == Status::Listening || !m_settings.releaseSoundsEnabled())
        return;
    if (playRelease)
        playRelease(choice);
}

void AppModel::hoverPreview(const SoundChoice &choice)
{
    if (!m_settings.hoverPreview() || !m_settings.isEnabled())
        return;
    previewClick(choice);
}

void AppModel::previewScroll(const ScrollSound &sound, bool hover)
{
    // Only hover samples are gated: with hover false the ticks play even with the master switch
    // off.
    if (hover && (!m_settings.hoverPreview() || !m_settings.isEnabled()))
        return;
    for (double at : {0.0, 0.075, 0.15}) {
        after(at, [sound](AppModel &model) {
            if (model.playStyledTick)
                model.playStyledTick(model.m_settings.sound(), sound, 1.0);
        });
    }
}

void AppModel::previewScrollFeel()
{
    // The gap before notch k is 0.11 - 0.009 k seconds.
    double at = 0;
    for (int k = 0; k < 10; ++k) {
        // Gaps run 0.110, 0.101 ... 0.029 s; ten of them sum to 1.1 - 0.009 × 45 = 0.695 s, and
        // the first tick waits 0.110 s.
        at += 0.11 - 0.009 * k;
        after(at, [](AppModel &model) { model.call(model.playTick); });
    }
}

void AppModel::previewMoment(Moment moment)
{
    const SoundChoice c = m_settings.sound();
    const auto press = [c](AppModel &model) {
        if (model.playPress)
            model.playPress(c);
    };
    const auto release = [c](AppModel &model) {
        if (model.playRelease)
            model.playRelease(c);
    };
    const auto momentSound = [moment](AppModel &model) {
        if (model.playMoment)
            model.playMoment(moment);
    };
    press(*this);
    // Double: release at 0.07 s, second press with the moment sound at 0.16 s, release at 0.23 s.
    // Hold: moment sound at 0.45 s, release at 0.80 s; all in the sound read now.
    if (moment == Moment::Double) {
        after(0.07, release);
        after(0.16, [press, momentSound](AppModel &model) {
            press(model);
            momentSound(model);
        });
        after(0.23, release);
    } else {
        after(0.45, momentSound);
        after(0.80, release);
    }
}

void AppModel::previewDrag(DragStyle style)
{
    if (style == DragStyle::Off)
        return;
    // startDrag runs first; the nine speeds follow every 0.07 s up to 0.56 s, peaking at 1600 at
    // 0.21 s, and endDrag comes at 0.63 s.
    if (startDrag)
        startDrag(style);
    static constexpr std::array<double, 9> kSpeeds {300, 700, 1200, 1600, 1500, 1100, 700, 400, 200};
    for (std::size_t i = 0; i < kSpeeds.size(); ++i) {
        after(0.07 * double(i), [speed = kSpeeds[i]](AppModel &model) {
            if (model.updateDrag)
                model.updateDrag(speed);
        });
    }
    after(0.63, [](AppModel &model) { model.call(model.endDrag); });
}

void AppModel::applyPreset(Preset preset)
{
    m_settings.batch([&] { presetLook(preset).apply(m_settings); });
    // rippleSample changes on each apply, even when the preset left every value as it was.
    ++m_rippleSample;
    Q_EMIT changed();
    previewClick();
}

void AppModel::resetToDefaults()
{
    m_settings.resetToDefaults();
    ++m_rippleSample;
    Q_EMIT changed();
}

void AppModel::after(double seconds, std::function<void(AppModel &)> action)
{
    // The action gets the model by reference, so it can schedule further steps, as
    // previewVariation does.
    m_scheduler.after(seconds, this, [this, action = std::move(action)] { action(*this); });
}

void AppModel::setRecorderAvailable(bool available)
{
    if (available == m_recorderAvailable)
        return;
    m_recorderAvailable = available;
    Q_EMIT recorderAvailableChanged(available);
}

// RecorderAutomation.cpp: one evaluation serves every trigger (start, the periodic look, a change of the
// setting, of the active window or of Zinnet's own recording): it works out whether someone records and
// moves between the two states, normal and switched, that the stored "recordingRestore" tells apart.
#include "recorder/RecorderAutomation.h"

#include "base/Log.h"
#include "base/Scheduler.h"
#include "model/Preset.h"
#include "model/Runtime.h"
#include "model/Settings.h"
#include "platform/RunningProcesses.h"
#include "platform/UserDefaults.h"

#include <QPointer>

#include <algorithm>

namespace {

QPointer<RecorderAutomation> s_shared;

} // namespace

RecorderAutomation::RecorderAutomation(Scheduler &scheduler, QObject *parent)
    : QObject(parent)
    , runningCommands(&RunningProcesses::commandNamesOfThisUser)
    , m_scheduler(scheduler)
{
}

RecorderAutomation::~RecorderAutomation()
{
    m_scheduler.cancel(m_lookTask);
    m_scheduler.cancel(m_settingsTask);
}

RecorderAutomation *RecorderAutomation::shared()
{
    return s_shared.data();
}

void RecorderAutomation::setShared(RecorderAutomation *automation)
{
    s_shared = automation;
}

std::optional<RecorderAutomation::Recorder> RecorderAutomation::currentRecorder(
    const QList<Recorder> &recorders, const QSet<QString> &runningCommands, const std::optional<QString> &frontAppID)
{
    for (const Recorder &recorder : recorders) {
        if (recorder.frontmostOnly) {
            if (frontAppID && *frontAppID == recorder.appID)
                return recorder;
            continue;
        }
        const bool runs = std::any_of(recorder.processNames.begin(), recorder.processNames.end(),
            [&](const QString &name) { return runningCommands.contains(KnownRecorders::commandName(name)); });
        if (runs)
            return recorder;
    }
    return std::nullopt;
}

std::optional<RecorderAutomation::Recorder> RecorderAutomation::currentRecorder() const
{
    // Each source is asked only when a row needs it: the front application costs X11 round trips.
    const bool needsFront
        = std::any_of(recorders.begin(), recorders.end(), [](const Recorder &r) { return r.frontmostOnly; });
    const bool needsProcesses
        = std::any_of(recorders.begin(), recorders.end(), [](const Recorder &r) { return !r.frontmostOnly; });
    const QSet<QString> running = needsProcesses && runningCommands ? runningCommands() : QSet<QString> {};
    const std::optional<QString> front = needsFront && frontAppID ? frontAppID() : std::nullopt;
    return currentRecorder(recorders, running, front);
}

void RecorderAutomation::start()
{
    if (m_started)
        return;
    m_started = true;
    if (Settings *settings = Runtime::settings()) {
        m_following = true;
        m_presetAuto = settings->recordingPresetAuto();
        connect(settings, &Settings::changed, this, &RecorderAutomation::settingsChanged);
    }
    updateLooking();
    evaluate();
}

void RecorderAutomation::setZinnetRecording(bool recording)
{
    if (recording == m_zinnetRecording)
        return;
    m_zinnetRecording = recording;
    evaluate();
}

void RecorderAutomation::evaluate()
{
    Settings *settings = Runtime::settings();
    if (!settings)
        return;

    std::optional<QString> name;
    if (m_zinnetRecording) {
        name = QStringLiteral("Zinnet");
    } else if (settings->recordingPresetAuto()) {
        if (const std::optional<Recorder> recorder = currentRecorder())
            name = recorder->name;
    }

    UserDefaults &defaults = settings->defaults();
    const QString restoreKey = QLatin1String(kRestoreKey);
    const std::optional<QVariantMap> stored = defaults.mapValue(restoreKey);
    const std::optional<PresetLook> waiting = stored ? PresetLook::fromPropertyList(*stored) : std::nullopt;

    if (name && !waiting) {
        // Stored before the switch, so that a crash right after it still leaves the way back.
        defaults.setValue(restoreKey, PresetLook::capture(*settings).propertyList());
        settings->batch([settings] { presetLook(Preset::Recording).apply(*settings); });
        qCInfo(lcRecording, "%s is recording: Recording preset on", qUtf8Printable(*name));
    } else if (!name && waiting) {
        // A look the user picked while recording stays theirs.
        if (settings->activePreset() == Preset::Recording)
            settings->batch([settings, &waiting] { waiting->apply(*settings); });
        defaults.remove(restoreKey);
        qCInfo(lcRecording, "No recorder any more: previous look restored");
    }
}

void RecorderAutomation::settingsChanged()
{
    Settings *settings = Runtime::settings();
    if (!settings || settings->recordingPresetAuto() == m_presetAuto)
        return;
    m_presetAuto = settings->recordingPresetAuto();
    updateLooking();
    // On the next turn, as the change may be one of several the caller is making.
    if (!m_scheduler.isPending(m_settingsTask)) {
        m_settingsTask = m_scheduler.after(0, this, [this] {
            m_settingsTask = 0;
            evaluate();
        });
    }
}

void RecorderAutomation::updateLooking()
{
    Settings *settings = Runtime::settings();
    const bool wanted = m_following && settings && settings->recordingPresetAuto();
    if (!wanted) {
        m_scheduler.cancelAndClear(m_lookTask);
        return;
    }
    if (m_lookTask)
        return;
    m_lookTask = m_scheduler.after(kLookInterval, this, [this] {
        m_lookTask = 0;
        evaluate();
        updateLooking();
    });
}

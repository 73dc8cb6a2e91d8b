// RecorderAutomation.h: switches the clicks to the recording preset's look while a recording is under way
// and puts the previous look back afterwards. A recording is under way while Zinnet's own recorder prepares
// or records, and, when "recordingPresetAuto" is on, while one of the known screen recorders runs. The look
// waiting to come back is kept in the user defaults under "recordingRestore", so it outlives a crash in the
// middle of a recording and the first evaluation that finds no recorder puts it back.
// Owned by AppDelegate and installed as shared(); main thread only.
#pragma once

#include "base/Scheduler.h"
#include "model/KnownRecorders.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class RecorderAutomation : public QObject
{
    Q_OBJECT

public:
    using Recorder = KnownRecorders::Recorder;

    // Linux tells nobody when a program starts or ends: while "recordingPresetAuto" is on, the running
    // programs are looked at this often. While it is off no timer runs.
    static constexpr double kLookInterval = 2.0;
    static constexpr const char *kRestoreKey = "recordingRestore";

    explicit RecorderAutomation(Scheduler &scheduler, QObject *parent = nullptr);
    ~RecorderAutomation() override;

    // The automation AppDelegate installed, or none.
    static RecorderAutomation *shared();
    static void setShared(RecorderAutomation *automation);

    bool isStarted() const { return m_started; }
    // Whether Zinnet's own recording is being prepared or runs.
    bool zinnetRecording() const { return m_zinnetRecording; }
    // Whether the next look at the running programs is scheduled.
    bool isLooking() const { return m_lookTask != 0; }

    // The first recorder of `recorders` that counts, given the command names of the running processes and
    // the application of the active window: a front-only one while it is in front, any other while one of
    // its processes runs.
    static std::optional<Recorder> currentRecorder(const QList<Recorder> &recorders,
        const QSet<QString> &runningCommands, const std::optional<QString> &frontAppID);
    // The same over this automation's table and sources, now.
    std::optional<Recorder> currentRecorder() const;

    // Follows the settings' "recordingPresetAuto" from now on and evaluates; later calls do nothing.
    void start();
    // Set by the recorder engine when it starts preparing and cleared when it is back to idle; every change
    // of value evaluates.
    void setZinnetRecording(bool recording);
    // Switches the recording look on or off as the recorders now ask. Also the answer to a change of the
    // active window (front-only recorders).
    void evaluate();

    // The recorders tried, in order; tests replace it.
    QList<Recorder> recorders = KnownRecorders::all();
    // The command names of this user's running processes; tests replace it.
    std::function<QSet<QString>()> runningCommands;
    // The application of the active window, as quiet rules name applications; unset: none. Asked only
    // when a front-only recorder is in the table.
    std::function<std::optional<QString>()> frontAppID;

private:
    void settingsChanged();
    // Schedules the next look while "recordingPresetAuto" is on, cancels it otherwise.
    void updateLooking();

    Scheduler &m_scheduler;
    bool m_started = false;
    bool m_zinnetRecording = false;
    bool m_following = false; // connected to the settings store
    bool m_presetAuto = false; // the last value of "recordingPresetAuto" seen
    Scheduler::TaskId m_lookTask = 0;
    Scheduler::TaskId m_settingsTask = 0;
};

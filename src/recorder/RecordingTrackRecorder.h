// RecordingTrackRecorder.h: collects the pointer track of the recording that runs: the pointer's place
// 60 times a second (kept only when it moved) and every press and release the event tap hears, then
// turns them into a RecordingTrack and writes it beside the movie. The application owns one and
// installs it as shared(); the recorder engine starts and stops it. Main thread only, except that the
// file is written on a pool thread.
#pragma once

#include "recorder/RecordingTrack.h"

#include <QDateTime>
#include <QObject>
#include <QPointF>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class Scheduler;

class RecordingTrackRecorder : public QObject
{
public:
    static constexpr double kSampleInterval = 1.0 / 60.0;
    static constexpr double kMinimumMove = 0.5; // points, on either axis
    static constexpr std::size_t kReservedSamples = 18000; // five minutes of movement

    // `pointer`: the pointer's global position now in logical pixels, top-left origin (the units the
    // event tap reports). `wallNow`: the date a finished track is stamped with. The scheduler must
    // outlive the recorder.
    RecordingTrackRecorder(Scheduler &scheduler, std::function<QPointF()> pointer, std::function<QDateTime()> wallNow);
    ~RecordingTrackRecorder() override;

    static RecordingTrackRecorder *shared();
    static void setShared(RecordingTrackRecorder *recorder);

    bool isSampling() const { return m_capture.has_value(); }

    // Begins sampling for this capture geometry. `startTime` is the movie's time 0 on the scheduler's
    // clock (the first frame's grab time), so that track time is movie time. [main]
    void start(const RecordingTrack::Capture &capture, double startTime);
    // One press or release of a raw button number at a global point (the tap's units); ignored while
    // not sampling. [main]
    void button(int rawButton, bool down, QPointF point);
    // Ends sampling and returns the track; none when not sampling. `moviePath` names the movie (none:
    // the track's video is empty); without a duration the time since the start is used. [main]
    std::optional<RecordingTrack> stop(const std::optional<QString> &moviePath, std::optional<double> duration);

    // Writes the track file beside the movie on a pool thread, atomically; a failure is logged and
    // nothing more. `done`, when given, is called on the main thread once the write has ended, while
    // `context` (may be null) still exists. [main]
    static void save(const RecordingTrack &track, const QString &moviePath, const QObject *context = nullptr,
        std::function<void()> done = {});

private:
    struct Sample
    {
        double time;
        float x;
        float y;
        RecordingTrack::Kind kind;
        std::int8_t button;
    };

    void sample();
    void scheduleTick();

    Scheduler &m_scheduler;
    std::function<QPointF()> m_pointer;
    std::function<QDateTime()> m_wallNow;
    std::vector<Sample> m_raw;
    std::optional<RecordingTrack::Capture> m_capture;
    double m_startTime = 0;
    double m_firstTick = 0;
    std::uint64_t m_ticks = 0;
    std::uint64_t m_tick = 0; // the pending sampling call
    QPointF m_lastPointer;
};

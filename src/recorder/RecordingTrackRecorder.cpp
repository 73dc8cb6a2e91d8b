// RecordingTrackRecorder.cpp: sampling on a chain of scheduler calls, compact samples widened once at
// the end, and the background write.
#include "recorder/RecordingTrackRecorder.h"

#include "base/AtomicFile.h"
#include "base/Background.h"
#include "base/Log.h"
#include "base/Scheduler.h"

#include <QPointer>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A QPointer, so shared() returns null once the installed recorder has been destroyed, with no
// need for the destructor to clear it.
QPointer<RecordingTrackRecorder> s_shared;

// NaN stands for "no sample yet": every comparison with it is false, so the first sample after
// start() is always recorded.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

RecordingTrackRecorder::RecordingTrackRecorder(
    Scheduler &scheduler, std::function<QPointF()> pointer, std::function<QDateTime()> wallNow)
    : m_scheduler(scheduler)
    , m_pointer(std::move(pointer))
    , m_wallNow(std::move(wallNow))
    , m_lastPointer(kNaN, kNaN)
{
}

RecordingTrackRecorder::~RecordingTrackRecorder()
{
    m_scheduler.cancel(m_tick);
}

RecordingTrackRecorder *RecordingTrackRecorder::shared()
{
    return s_shared.data();
}

void RecordingTrackRecorder::setShared(RecordingTrackRecorder *recorder)
{
    s_shared = recorder;
}

void RecordingTrackRecorder::start(const RecordingTrack::Capture &capture, double startTime)
{
    // Everything from a previous recording is dropped here. One sample is taken at once, and only
    // then is the tick grid's origin set, so the first tick falls one interval later.
    m_scheduler.cancelAndClear(m_tick); // the engine stops first; this only guards against a second chain
    m_raw.clear();
    m_raw.reserve(kReservedSamples);
    m_capture = capture;
    m_startTime = startTime;
    m_lastPointer = QPointF(kNaN, kNaN);
    sample();
    m_firstTick = m_scheduler.now();
    m_ticks = 0;
    scheduleTick();
}

void RecordingTrackRecorder::scheduleTick()
{
    // Ticks keep to a grid from the first one, so that late calls don't add up to a slower rate.
    ++m_ticks;
    // For example, with the first tick at 10.0 and m_ticks 3, the call is due at 10.05. If now is
    // already 10.06, the delay is clamped to 0 and the call runs at once, while the next one stays
    // due at about 10.0667.
    const double due = m_firstTick + double(m_ticks) * kSampleInterval;
    m_tick = m_scheduler.after(std::max(0.0, due - m_scheduler.now()), this, [this] {
        m_tick = 0;
        sample();
        scheduleTick();
    });
}

void RecordingTrackRecorder::sample()
{
    if (!m_capture || !m_pointer)
        return;
    const QPointF at = m_pointer();
    // With no earlier sample (not-a-number) the comparisons are false and the sample is taken.
    if (std::abs(at.x() - m_lastPointer.x()) < kMinimumMove && std::abs(at.y() - m_lastPointer.y()) < kMinimumMove)
        return;
    m_lastPointer = at;
    const QPointF origin = m_capture->rect.topLeft();
    // Samples keep the scheduler's clock and float offsets from the capture's top-left corner;
    // stop() turns them into movie time and doubles only once, at the end.
    m_raw.push_back(
        {m_scheduler.now(), float(at.x() - origin.x()), float(at.y() - origin.y()), RecordingTrack::Kind::Move, -1});
}

void RecordingTrackRecorder::button(int rawButton, bool down, QPointF point)
{
    if (!m_capture)
        return;
    const QPointF origin = m_capture->rect.topLeft();
    // The button number is clamped to the int8 range of Sample, so 300 is stored as 127 and -200
    // as -128.
    m_raw.push_back({m_scheduler.now(), float(point.x() - origin.x()), float(point.y() - origin.y()),
        down ? RecordingTrack::Kind::Down : RecordingTrack::Kind::Up, std::int8_t(std::clamp(rawButton, -128, 127))});
}

std::optional<RecordingTrack> RecordingTrackRecorder::stop(
    const std::optional<QString> &moviePath, std::optional<double> duration)
{
    m_scheduler.cancelAndClear(m_tick);
    if (!m_capture)
        return std::nullopt;
    RecordingTrack track;
    track.capture = *m_capture;
    m_capture.reset();
    // Without a duration from the caller, the time since the movie's start on the scheduler's
    // clock is used.
    track.duration = duration.value_or(m_scheduler.now() - m_startTime);
    track.events.reserve(m_raw.size());
    for (const Sample &s : m_raw)
        track.events.push_back({std::max(0.0, s.time - m_startTime), s.kind, double(s.x), double(s.y), int(s.button)});
    std::vector<Sample>().swap(m_raw); // release the storage until the next recording
    if (moviePath)
        track.video = moviePath->section(QLatin1Char('/'), -1);
    track.createdAt = m_wallNow ? m_wallNow() : QDateTime();
    track.fps = RecordingTrack::kDefaultFps;
    return track;
}

void RecordingTrackRecorder::save(
    const RecordingTrack &track, const QString &moviePath, const QObject *context, std::function<void()> done)
{
    // The track and path are captured by value, so the pool thread touches none of the recorder's
    // state.
    const auto write = [track, moviePath] {
        const Expected<QByteArray> bytes = track.encoded();
        const Expected<void> written
            = bytes ? AtomicFile::write(RecordingTrack::trackPath(moviePath), *bytes) : Expected<void>(bytes.error());
        if (!written)
            qCCritical(lcScreenRecording).noquote()
                << QStringLiteral("Could not write the pointer track: %1").arg(written.error().message);
        return written.hasValue();
    };
    // `done` ignores whether the write worked; a failure has already been logged inside the write.
    Background::run(context, write, [done](bool) {
        if (done)
            done();
    });
}

// RecordingExportJob.h: one save of a recording in another form (a MOV copy, an MP4, a GIF, the vertical
// clip, the zoomed copy). The work runs on one pool thread and writes a hidden temporary file beside the
// destination, which replaces the destination only once it is complete: a failure or a cancel leaves the
// old destination as it was and no temporary file behind; the source is never changed. Made, started and
// cancelled on the main thread, where its callbacks run; exactly one onFinish while the job exists.
#pragma once

#include "base/Expected.h"
#include "base/Scheduler.h"
#include "recordings/CameraPath.h"
#include "recordings/RecordingFormat.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class RecordingExportJob final : public QObject
{
    Q_OBJECT
public:
    // Success with the destination, or the failure; no outcome at all: the job was cancelled.
    using Outcome = std::optional<Expected<QString>>;

    static constexpr double kProgressInterval = 0.1; // seconds, for mp4, clip and zoom
    static constexpr int kQuality = 18; // libx264's constant rate factor for clip and zoom
    // libx264's preset for clip and zoom: the slowest that still encodes faster than real time on a
    // two-core machine (see bench/ExportBench.cpp).
    static constexpr const char *kPreset = "veryfast";

    RecordingExportJob(RecordingFormat format, const QString &source, const QString &destination,
        Scheduler &scheduler, QObject *parent = nullptr);
    // Cancels: the work ends by itself and deletes its temporary file; no callback is made any more.
    ~RecordingExportJob() override;

    RecordingFormat format() const { return m_format; }
    QString source() const { return m_source; }
    QString destination() const { return m_destination; }
    bool isCancelled() const;
    bool isRunning() const { return m_running; }

    // "This recording can't be saved in that format."
    static Error unsupportedError();
    // "The export failed."
    static Error failedError();

    // The zoomed copy's style; none: clicks at the default level. Read by start().
    std::optional<CameraPath::Style> zoomStyle;
    // libx264's preset for clip and zoom; the export benchmark compares others. Read by start().
    QByteArray encoderPreset = kPreset;
    // Progress from 0 to 1, and then the outcome; on the main thread, no-ops while unset.
    std::function<void(double)> onProgress;
    std::function<void(const Outcome &)> onFinish;

    // Starts the work; once. [main]
    void start();
    // Stops the work at its next packet or frame (a MOV copy at its end); safe at any moment. [main]
    void cancel();

private:
    struct Work;
    enum class Ending { Success, Failure, Cancelled };

    // [pool thread] The whole work, from the temporary file to the outcome handed to the main thread.
    static void run(const std::shared_ptr<Work> &work);
    void reportProgress();
    void finish(Ending ending, const Error &error);

    const RecordingFormat m_format;
    const QString m_source;
    const QString m_destination;
    Scheduler &m_scheduler;
    std::shared_ptr<Work> m_work;
    Scheduler::TaskId m_progressTimer = 0;
    bool m_started = false;
    bool m_running = false;
};

// What saving a recording costs in each form, as seconds of work per second of movie, on a generated
// 1920 × 1080 movie at 60 frames a second with sound and a pointer track full of clicks; the clip and the
// zoomed copy for several libx264 presets, to choose the one that stays faster than real time.
// ZINNET_EXPORT_BENCH_SECONDS sets the movie's length (60 by default). Needs ffmpeg on the path.
#include "recordings/RecordingExportJob.h"

#include "base/Clock.h"
#include "base/Scheduler.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Set in main to a temporary directory that lives on main's stack; it holds the generated movie,
// its pointer track and every export, so the benchmarks may run only while main is still in scope.
QTemporaryDir *s_dir = nullptr;
// Length of the generated movie in seconds: 60 unless ZINNET_EXPORT_BENCH_SECONDS sets it, never
// below 1. Each export's wall time is divided by it.
double s_seconds = 60;

QString moviePath()
{
    return s_dir->filePath(QStringLiteral("recording.mov"));
}

// Runs ffmpeg to the end to write a test-pattern video with a 440 Hz tone, then writes the pointer
// track where RecordingTrack::trackPath expects it beside the movie. Returns false if ffmpeg does
// not finish or exits non-zero, or if the track file cannot be opened or nothing is written.
bool makeMovie()
{
    const QString length = QString::number(s_seconds);
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
            QStringLiteral("lavfi"), QStringLiteral("-i"),
            QStringLiteral("testsrc2=size=1920x1080:rate=60:duration=%1").arg(length), QStringLiteral("-f"),
            QStringLiteral("lavfi"), QStringLiteral("-i"),
            QStringLiteral("sine=frequency=440:sample_rate=48000:duration=%1").arg(length), QStringLiteral("-c:v"),
            QStringLiteral("libx264"), QStringLiteral("-preset"), QStringLiteral("veryfast"),
            QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), QStringLiteral("-c:a"), QStringLiteral("aac"),
            QStringLiteral("-ac"), QStringLiteral("2"), moviePath()});
    // A timeout of -1 waits with no time limit, since generating a long movie can take minutes.
    if (!ffmpeg.waitForFinished(-1) || ffmpeg.exitCode() != 0)
        return false;
    // A click every 1.5 s somewhere on the screen, the pointer moving 60 times a second.
    RecordingTrack track;
    track.duration = s_seconds;
    track.capture.rect = QRectF(0, 0, 1920, 1080);
    track.capture.videoWidth = 1920;
    track.capture.videoHeight = 1080;
    // The bound is inclusive, so 60 s gives 3601 moves, and every 90th frame (0, 90, …, 3600) adds
    // a press and a release 0.08 s later: 41 clicks.
    for (int i = 0; i <= int(s_seconds * 60); ++i) {
        const double t = i / 60.0;
        // The sines keep the pointer between 160 and 1760 across and 90 and 990 down, inside the
        // 1920 × 1080 capture.
        const double x = 960 + 800 * std::sin(t * 0.7);
        const double y = 540 + 450 * std::sin(t * 1.1);
        track.events.push_back({t, RecordingTrack::Kind::Move, x, y, -1});
        if (i % 90 == 0) {
            track.events.push_back({t, RecordingTrack::Kind::Down, x, y, 0});
            track.events.push_back({t + 0.08, RecordingTrack::Kind::Up, x, y, 0});
        }
    }
    QFile file(RecordingTrack::trackPath(moviePath()));
    return file.open(QIODevice::WriteOnly) && file.write(*track.encoded()) > 0;
}

void BM_Export(benchmark::State &state, RecordingFormat format, const char *preset)
{
    SystemClock clock;
    QtScheduler scheduler(clock);
    for (auto _ : state) {
        // Every export of a format writes the same file name, so each benchmark overwrites the
        // last one's output.
        RecordingExportJob job(format, moviePath(), s_dir->filePath(QStringLiteral("out.") + recordingFormatText(format)),
            scheduler);
        job.encoderPreset = preset;
        bool done = false;
        bool ok = false;
        job.onFinish = [&](const RecordingExportJob::Outcome &outcome) {
            done = true;
            // Counts as success only when the outcome holds a value and that value is true.
            ok = outcome && *outcome;
        };
        QElapsedTimer elapsed;
        elapsed.start();
        job.start();
        // Blocks for up to 50 ms at a time waiting for events, so the job's scheduler callbacks
        // and ffmpeg's process signals are delivered until onFinish sets done.
        while (!done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        // Manual time is the export's wall time; a 60 s movie exported in 30 s gives
        // work_per_movie_second 0.5, and any value below 1 is faster than real time.
        state.SetIterationTime(elapsed.elapsed() / 1000.0);
        if (!ok)
            state.SkipWithError("the export failed");
        state.counters["work_per_movie_second"] = elapsed.elapsed() / 1000.0 / s_seconds;
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (const char *seconds = std::getenv("ZINNET_EXPORT_BENCH_SECONDS"))
        s_seconds = std::max(1.0, std::atof(seconds));
    QTemporaryDir dir;
    s_dir = &dir;
    if (!makeMovie()) {
        std::fprintf(stderr, "ffmpeg could not make the test movie\n");
        return 1;
    }
    benchmark::RegisterBenchmark("mov", BM_Export, RecordingFormat::Mov, "")->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
    benchmark::RegisterBenchmark("mp4", BM_Export, RecordingFormat::Mp4, "")->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
    benchmark::RegisterBenchmark("gif", BM_Export, RecordingFormat::Gif, "")->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
    // Four presets for each of the two re-encoded formats: eight benchmarks named after the
    // format's text, a slash and the preset.
    for (const char *preset : {"ultrafast", "superfast", "veryfast", "faster"}) {
        for (RecordingFormat format : {RecordingFormat::Clip, RecordingFormat::Zoom})
            benchmark::RegisterBenchmark(qPrintable(recordingFormatText(format) + QLatin1Char('/') + QLatin1String(preset)),
                BM_Export, format, preset)
                ->UseManualTime()
                ->Iterations(1)
                ->Unit(benchmark::kSecond);
    }
    // Initialize runs after the registrations so that command-line filters also apply to the
    // benchmarks registered at run time.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

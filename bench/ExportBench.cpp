// What saving a recording costs in each form, as seconds of work per second of movie, on a generated
// 1920 × 1080 movie at 60 frames a second with sound and a pointer track full of clicks; the clip and the
// zoomed copy for several libx264 presets, to choose the one that stays faster than real time.
// The "vs-ffmpeg" runs make the clip and the zoomed copy of the same movie with a pointer that clicks at the
// centre, so that the camera settles on a fixed centre crop, then FFmpeg's command line makes them from it
// with that crop, scaled bilinearly to the same size at the same rate, with the same encoder settings and
// the sound copied; they print `ratio: zinnet/ffmpeg <form> = X` for the wall time, and the same for CPU.
// ZINNET_EXPORT_BENCH_SECONDS sets the movie's length (60 by default). Needs ffmpeg on the path; pin it to
// two cores (taskset -c 6,7) to see what two cores reach.
#include "recordings/RecordingExportJob.h"
#include "recordings/RenderPlan.h"

#include "ChildCpu.h"
#include "EventLoopTime.h"

#include "base/Clock.h"
#include "base/Scheduler.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

QTemporaryDir *s_dir = nullptr;
double s_seconds = 60;

QString moviePath()
{
    return s_dir->filePath(QStringLiteral("recording.mov"));
}

// The same movie with a pointer that stays at the centre and clicks there: the camera settles on a fixed
// centre crop, which FFmpeg's crop filter can do too.
QString centredPath()
{
    return s_dir->filePath(QStringLiteral("centred.mov"));
}

bool writeTrack(const RecordingTrack &track, const QString &movie)
{
    QFile file(RecordingTrack::trackPath(movie));
    return file.open(QIODevice::WriteOnly) && file.write(*track.encoded()) > 0;
}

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
    if (!ffmpeg.waitForFinished(-1) || ffmpeg.exitCode() != 0)
        return false;
    // A click every 1.5 s somewhere on the screen, the pointer moving 60 times a second.
    RecordingTrack track;
    track.duration = s_seconds;
    track.capture.rect = QRectF(0, 0, 1920, 1080);
    track.capture.videoWidth = 1920;
    track.capture.videoHeight = 1080;
    for (int i = 0; i <= int(s_seconds * 60); ++i) {
        const double t = i / 60.0;
        const double x = 960 + 800 * std::sin(t * 0.7);
        const double y = 540 + 450 * std::sin(t * 1.1);
        track.events.push_back({t, RecordingTrack::Kind::Move, x, y, -1});
        if (i % 90 == 0) {
            track.events.push_back({t, RecordingTrack::Kind::Down, x, y, 0});
            track.events.push_back({t + 0.08, RecordingTrack::Kind::Up, x, y, 0});
        }
    }
    RecordingTrack centred = track;
    centred.events.clear();
    for (int i = 0; i <= int(s_seconds / 1.5); ++i) {
        centred.events.push_back({i * 1.5, RecordingTrack::Kind::Down, 960, 540, 0});
        centred.events.push_back({i * 1.5 + 0.08, RecordingTrack::Kind::Up, 960, 540, 0});
    }
    return writeTrack(track, moviePath()) && QFile::copy(moviePath(), centredPath()) && writeTrack(centred, centredPath());
}

// Wall and CPU seconds of one piece of work; negative when it failed.
struct Cost
{
    double wall = -1;
    double cpu = -1;
};

// Our export of `format` from `movie`.
Cost exportCost(RecordingFormat format, const char *preset, const QString &movie)
{
    SystemClock clock;
    QtScheduler scheduler(clock);
    RecordingExportJob job(format, movie, s_dir->filePath(QStringLiteral("out.") + recordingFormatText(format)),
        scheduler);
    job.encoderPreset = preset;
    // Waited for in an event loop: turning it by hand would keep a core busy and add to the CPU measured.
    QEventLoop loop;
    bool ok = false;
    job.onFinish = [&](const RecordingExportJob::Outcome &outcome) {
        ok = outcome && *outcome;
        loop.quit();
    };
    const double cpu = EventLoopTime::cpuSeconds();
    QElapsedTimer elapsed;
    elapsed.start();
    job.start();
    loop.exec();
    if (!ok)
        return {};
    return {elapsed.nsecsElapsed() * 1e-9, EventLoopTime::cpuSeconds() - cpu};
}

// FFmpeg's command line making what the export of `format` makes from the centred movie: the crop the
// camera settles on there, scaled bilinearly to the same size at the same rate.
Cost ffmpegCost(RecordingFormat format, const char *preset)
{
    const RenderPlan::Source source {{1920, 1080}, 60, s_seconds};
    const std::optional<RecordingTrack> track = RecordingTrack::readBeside(centredPath());
    const RenderPlan plan
        = format == RecordingFormat::Clip ? RenderPlan::clip(source, track) : RenderPlan::zoom(source, track);
    const QRectF settled = plan.crop(s_seconds / 2);
    const QString filter = QStringLiteral("fps=%1,crop=%2:%3,scale=%4:%5:flags=bilinear")
                               .arg(plan.frameRate())
                               .arg(qRound(settled.width() / 2) * 2)
                               .arg(qRound(settled.height() / 2) * 2)
                               .arg(plan.outputSize().width())
                               .arg(plan.outputSize().height());
    const int rate = plan.frameRate();
    const QStringList command {QStringLiteral("ffmpeg"), QStringLiteral("-v"), QStringLiteral("error"),
        QStringLiteral("-y"), QStringLiteral("-i"), centredPath(), QStringLiteral("-vf"), filter,
        QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"), QString::fromLatin1(preset),
        QStringLiteral("-crf"), QString::number(RecordingExportJob::kQuality), QStringLiteral("-g"),
        QString::number(rate * 2), QStringLiteral("-bf"), QStringLiteral("0"), QStringLiteral("-forced-idr"),
        QStringLiteral("1"), QStringLiteral("-threads"), QStringLiteral("4"), QStringLiteral("-pix_fmt"),
        QStringLiteral("yuv420p"), QStringLiteral("-c:a"), QStringLiteral("copy"), QStringLiteral("-movflags"),
        QStringLiteral("+faststart"), QStringLiteral("-f"), QStringLiteral("mov"),
        s_dir->filePath(QStringLiteral("ffmpeg.mov"))};
    QElapsedTimer elapsed;
    elapsed.start();
    const double cpu = ChildCpu::run(command);
    if (cpu < 0)
        return {};
    return {elapsed.nsecsElapsed() * 1e-9, cpu};
}

void BM_Export(benchmark::State &state, RecordingFormat format, const char *preset)
{
    for (auto _ : state) {
        const Cost ours = exportCost(format, preset, moviePath());
        state.SetIterationTime(std::max(0.0, ours.wall));
        if (ours.wall < 0)
            state.SkipWithError("the export failed");
        state.counters["work_per_movie_second"] = ours.wall / s_seconds;
    }
}

// Ours, then FFmpeg's command line, on the same movie; the ratios printed and kept as counters.
void BM_AgainstFfmpeg(benchmark::State &state, RecordingFormat format, const char *preset)
{
    for (auto _ : state) {
        const Cost ours = exportCost(format, preset, centredPath());
        const Cost theirs = ffmpegCost(format, preset);
        state.SetIterationTime(std::max(0.0, ours.wall));
        if (ours.wall < 0 || theirs.wall <= 0) {
            state.SkipWithError(ours.wall < 0 ? "the export failed" : "ffmpeg failed");
            continue;
        }
        const QString form = recordingFormatText(format);
        std::printf("%s/%s: zinnet %.2f s (CPU %.2f s), ffmpeg %.2f s (CPU %.2f s) for %.0f s of movie\n",
            qPrintable(form), preset, ours.wall, ours.cpu, theirs.wall, theirs.cpu, s_seconds);
        std::printf("ratio: zinnet/ffmpeg %s = %.2f\n", qPrintable(form), ours.wall / theirs.wall);
        std::printf("cpu ratio: zinnet/ffmpeg %s = %.2f\n", qPrintable(form), ours.cpu / theirs.cpu);
        double load[3] = {};
        if (getloadavg(load, 3) == 3)
            std::printf("load averages %.2f %.2f %.2f\n", load[0], load[1], load[2]);
        std::fflush(stdout);
        state.counters["ratio"] = ours.wall / theirs.wall;
        state.counters["cpu_ratio"] = ours.cpu / theirs.cpu;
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
    for (const char *preset : {"ultrafast", "superfast", "veryfast", "faster"}) {
        for (RecordingFormat format : {RecordingFormat::Clip, RecordingFormat::Zoom})
            benchmark::RegisterBenchmark(qPrintable(recordingFormatText(format) + QLatin1Char('/') + QLatin1String(preset)),
                BM_Export, format, preset)
                ->UseManualTime()
                ->Iterations(1)
                ->Unit(benchmark::kSecond);
    }
    for (const char *preset : {"superfast", RecordingExportJob::kPreset}) {
        for (RecordingFormat format : {RecordingFormat::Clip, RecordingFormat::Zoom})
            benchmark::RegisterBenchmark(
                qPrintable(recordingFormatText(format) + QLatin1String("/vs-ffmpeg/") + QLatin1String(preset)),
                BM_AgainstFfmpeg, format, preset)
                ->UseManualTime()
                ->Iterations(1)
                ->Unit(benchmark::kSecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

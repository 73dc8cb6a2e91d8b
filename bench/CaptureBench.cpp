// CaptureBench.cpp: what filming the screen costs, against FFmpeg's own command line doing the same.
// Run it in the test desktop: tests/desktop/test-desktop.sh build/bench/capture_bench [seconds] [preset]
// A child process shows a full-screen window whose pattern moves every frame while a tone plays into the
// default output; the capture session records the screen with the computer audio for `seconds` (60), then
// `ffmpeg` records the same with x11grab, libx264 (same preset, CRF, key interval, no B-frames) and AAC.
// Reported: frames written against expected, dropped frames, CPU as a share of one core, CPU time per grabbed
// frame by stage (grab, conversion, handing to the encoder, and the rest: the encoder's threads, sound and
// muxing), the load averages, and the ratio of our CPU to the command line's. On a shared machine the CPU
// times are the figures to compare; run it pinned (taskset -c 0,1) to see what two cores reach.
#include "media/CaptureSession.h"

#include "ChildCpu.h"
#include "EventLoopTime.h"

#include "support/MovieProbe.h"
#include "support/Pactl.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <pthread.h>
#include <unistd.h>

namespace {

// Stripes that move every frame, so that every frame differs and the encoder works as on a busy screen.
class PatternWindow : public QWidget
{
public:
    PatternWindow()
    {
        setWindowFlags(Qt::FramelessWindowHint);
        auto *timer = new QTimer(this);
        timer->setTimerType(Qt::PreciseTimer);
        connect(timer, &QTimer::timeout, this, [this] {
            ++m_step;
            update();
        });
        timer->start(16);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(20, 20, 30));
        for (int x = -200; x < width() + 200; x += 80) {
            const int shift = (m_step * 7) % 80;
            // The stripes left of the window count from below zero, and % keeps the sign: the hue is wrapped
            // into the 0–359 QColor takes.
            const int hue = ((x / 80 * 37 + m_step) % 360 + 360) % 360;
            painter.fillRect(x + shift, 0, 40, height(), QColor::fromHsv(hue, 180, 220));
        }
        painter.setPen(Qt::white);
        painter.setFont(QFont(QStringLiteral("Sans"), 48));
        painter.drawText(rect(), Qt::AlignCenter, QString::number(m_step));
    }

private:
    int m_step = 0;
};

// CPU seconds of each of this process's threads, summed by thread name.
std::map<QByteArray, double> cpuByThread()
{
    std::map<QByteArray, double> byName;
    const long ticks = sysconf(_SC_CLK_TCK);
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        QFile stat(tasks.filePath(task + QStringLiteral("/stat")));
        if (!comm.open(QIODevice::ReadOnly) || !stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray name = comm.readAll().trimmed();
        const QByteArray line = stat.readAll();
        // The fields after the name in parentheses: state is the 3rd, utime and stime the 14th and 15th.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 12)
            byName[name] += double(fields[11].toLongLong() + fields[12].toLongLong()) / double(ticks);
    }
    return byName;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc > 1 && QByteArray(argv[1]) == "--pattern") {
        PatternWindow window;
        window.setGeometry(0, 0, 1920, 1080);
        window.show();
        return app.exec();
    }
    const double seconds = argc > 1 ? std::atof(argv[1]) : 60.0;
    const QByteArray preset = argc > 2 ? QByteArray(argv[2]) : QByteArray(CaptureSession::kPreset);
    const QRect screen(0, 0, 1920, 1080);

    QProcess pattern;
    pattern.setProcessChannelMode(QProcess::ForwardedChannels);
    pattern.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--pattern")});
    const std::optional<int> tone = Pactl::loadModule(
        {QStringLiteral("module-sine"), QStringLiteral("sink=zinnet_null"), QStringLiteral("frequency=440")});
    QTemporaryDir folder;
    // Waiting in the event loop rather than turning it by hand, which would keep a core busy and take it from the
    // capture being measured.
    QEventLoop loop;
    QTimer::singleShot(1500, &loop, &QEventLoop::quit);
    loop.exec();

    // Ours. The threads made while the session is opened (the encoder's, the sound server's) take the name
    // the main thread has then, so that their CPU can be told from the main thread's.
    const QString ours = folder.filePath(QStringLiteral("ours.mov"));
    pthread_setname_np(pthread_self(), "session-made");
    Expected<std::unique_ptr<CaptureSession>> session
        = CaptureSession::create({QRectF(screen), true, {}, ours}, {}, preset);
    pthread_setname_np(pthread_self(), "capture_bench");
    if (!session) {
        std::fprintf(stderr, "capture_bench: %s\n", qPrintable(session.error().message));
        return 1;
    }
    QObject::connect(session->get(), &RecordingSession::ended, &loop, &QEventLoop::quit);
    const double cpuBefore = EventLoopTime::cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    (*session)->start();
    QTimer::singleShot(int(seconds * 1000), session->get(), &RecordingSession::stop);
    // Just before the stop, while every thread still runs.
    std::map<QByteArray, double> threads;
    QTimer::singleShot(int(seconds * 1000) - 100, session->get(), [&threads] { threads = cpuByThread(); });
    loop.exec();
    const double ourCpu = EventLoopTime::cpuSeconds() - cpuBefore;
    const double ourWall = wall.elapsed() / 1000.0;
    const CaptureSession::Statistics stats = (*session)->statistics();
    const std::optional<MovieFacts> ourFacts = MovieProbe::probe(ours);

    // FFmpeg's command line.
    const QString theirs = folder.filePath(QStringLiteral("ffmpeg.mov"));
    const QString size = QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height());
    QElapsedTimer theirWallTimer;
    theirWallTimer.start();
    const double theirCpu = ChildCpu::run({QStringLiteral("ffmpeg"), QStringLiteral("-v"), QStringLiteral("error"),
        QStringLiteral("-f"), QStringLiteral("x11grab"), QStringLiteral("-framerate"), QStringLiteral("60"),
        QStringLiteral("-video_size"), size, QStringLiteral("-i"), QString::fromLocal8Bit(qgetenv("DISPLAY")),
        QStringLiteral("-f"), QStringLiteral("pulse"), QStringLiteral("-i"), QStringLiteral("zinnet_null.monitor"),
        QStringLiteral("-t"), QString::number(seconds), QStringLiteral("-c:v"), QStringLiteral("libx264"),
        QStringLiteral("-preset"), QString::fromLatin1(preset), QStringLiteral("-crf"),
        QString::number(CaptureSession::kCrf), QStringLiteral("-g"),
        QString::number(CaptureSession::kKeyFrameSeconds * RecordingSession::kFramesPerSecond), QStringLiteral("-bf"),
        QStringLiteral("0"), QStringLiteral("-threads"), QStringLiteral("4"), QStringLiteral("-c:a"),
        QStringLiteral("aac"), QStringLiteral("-ar"), QStringLiteral("48000"), QStringLiteral("-ac"),
        QStringLiteral("2"), QStringLiteral("-y"), theirs});
    const double theirWall = theirWallTimer.elapsed() / 1000.0;
    const std::optional<MovieFacts> theirFacts = MovieProbe::probe(theirs);

    if (tone)
        Pactl::run({QStringLiteral("unload-module"), QString::number(*tone)});
    pattern.kill();
    pattern.waitForFinished(2000);

    const auto frames = [](const std::optional<MovieFacts> &facts) -> long long {
        const MovieStream *video = facts ? facts->first(QStringLiteral("video")) : nullptr;
        return video ? video->frames : -1;
    };
    const double expected = seconds * RecordingSession::kFramesPerSecond;
    std::printf("preset %s, %.0f s at %dx%d, %d fps\n", preset.constData(), seconds, screen.width(), screen.height(),
        RecordingSession::kFramesPerSecond);
    std::printf("zinnet:  %lld frames in the movie of %.0f expected (%lld grabbed, %lld dropped, %lld of them late), %lld bytes\n",
        frames(ourFacts), expected, stats.framesGrabbed, stats.framesDropped, stats.framesLate, (long long)QFileInfo(ours).size());
    const double grabbed = double(std::max(1LL, stats.framesGrabbed));
    const auto perFrame = [grabbed](double seconds) { return 1000.0 * seconds / grabbed; };
    std::printf("         %.1f frames a second written; CPU %.1f%% of one core over %.1f s; the movie lasts %.2f s\n",
        double(stats.framesWritten) / ourWall, 100.0 * ourCpu / ourWall, ourWall, ourFacts ? ourFacts->duration : -1.0);
    std::printf("         CPU ms a grabbed frame: %.2f in all = grab %.2f + convert %.2f + encode call %.2f + rest %.2f\n",
        perFrame(ourCpu), perFrame(stats.grabCpu), perFrame(stats.convertCpu), perFrame(stats.encodeCpu),
        perFrame(ourCpu - stats.grabCpu - stats.convertCpu - stats.encodeCpu));
    // Dropped frames were grabbed and converted but never encoded: the encoder's share per frame it encoded.
    std::printf("         CPU ms an encoded frame in the encode call and the rest: %.2f\n",
        1000.0 * (ourCpu - stats.grabCpu - stats.convertCpu) / double(std::max(1LL, stats.framesWritten)));
    std::printf("         CPU ms a grabbed frame by thread (to just before the stop):");
    for (const auto &[name, cpu] : threads)
        std::printf(" %s %.2f;", name.constData(), perFrame(cpu));
    std::printf("\n");
    double load[3] = {};
    if (getloadavg(load, 3) == 3)
        std::printf("         load averages %.2f %.2f %.2f\n", load[0], load[1], load[2]);
    std::printf("ffmpeg:  %lld frames in the movie, %lld bytes, CPU %.1f%% of one core over %.1f s\n",
        frames(theirFacts), (long long)QFileInfo(theirs).size(), theirCpu < 0 ? -1.0 : 100.0 * theirCpu / theirWall,
        theirWall);
    if (theirCpu > 0)
        std::printf("ratio:   zinnet CPU / ffmpeg CPU = %.2f\n", (ourCpu / ourWall) / (theirCpu / theirWall));
    return 0;
}

// ClickRoadBench.cpp: the whole road of a click measured from outside, as a user meets it. It starts the
// real program, presses the left button through XTEST and times each press to the first sample above the
// threshold at the null sink's monitor; then it reads the program's resident memory and its CPU use while
// nothing happens. Run it inside the test desktop:
//   tests/desktop/test-desktop.sh build/bench/click_road_bench [clicks] [idle-seconds]
#include "base/Clock.h"
#include "input/XTestDisplay.h"
#include "support/SoundCapture.h"
#include "support/ZinnetProcess.h"

#include "ProcessCpu.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

long residentKilobytes(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(p * double(values.size() - 1) + 0.5))];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int clicks = argc > 1 ? std::max(10, atoi(argv[1])) : 120;
    const int idleSeconds = argc > 2 ? std::max(1, atoi(argv[2])) : 60;

    SoundCapture capture(QStringLiteral("zinnet_null.monitor"));
    XTestDisplay x;
    if (!capture.error().isEmpty() || !x.isOpen()) {
        std::fprintf(stderr, "needs the test desktop (run through tests/desktop/test-desktop.sh)\n");
        return 1;
    }
    ZinnetProcess zinnet;
    if (!zinnet.start() || !zinnet.waitForLog(QStringLiteral("Zinnet started"))) {
        std::fprintf(stderr, "zinnet did not start\n");
        return 1;
    }
    SystemClock clock;
    x.moveTo(700, 500);
    QThread::msleep(500);

    std::vector<double> latencies;
    int missed = 0;
    for (int i = 0; i < clicks; ++i) {
        capture.waitForFrames(capture.frames() + 4800, 2); // 0.1 s of quiet between clicks
        const std::size_t from = capture.frames();
        const double sent = clock.now();
        x.press(1);
        const auto sound = capture.waitForSound(from, 0.01f, 1.0);
        x.release(1);
        if (sound)
            latencies.push_back((sound->arrival - sent) * 1000.0);
        else
            ++missed;
        QThread::msleep(150);
    }
    if (latencies.empty()) {
        std::fprintf(stderr, "no click was heard\n");
        return 1;
    }
    std::printf("clicks %d, heard %zu, missed %d\n", clicks, latencies.size(), missed);
    std::printf("press -> sound at the monitor: median %.2f ms, p95 %.2f ms, max %.2f ms\n",
        percentile(latencies, 0.5), percentile(latencies, 0.95), percentile(latencies, 1.0));

    // Idle: the engine pauses after 20 s without a sound; measure once it has.
    if (!zinnet.waitForLog(QStringLiteral("Audio engine idle: paused"), 30000))
        std::printf("the engine did not pause within 30 s\n");
    QThread::sleep(1);
    const qint64 pid = zinnet.pid();
    const double before = ProcessCpu::seconds(pid);
    QThread::sleep(unsigned(idleSeconds));
    const double after = ProcessCpu::seconds(pid);
    std::printf("resident memory %.1f MB\n", double(residentKilobytes(pid)) / 1024.0);
    std::printf("idle CPU over %d s: %.3f %% (%.3f s)\n", idleSeconds, 100.0 * (after - before) / idleSeconds,
        after - before);
    zinnet.stop();
    return 0;
}

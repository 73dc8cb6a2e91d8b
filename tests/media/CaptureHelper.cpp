// CaptureHelper.cpp: records the whole test screen with the computer audio into a movie until it is killed
// or the given seconds have passed; the capture tests kill it to see what a cut-off movie keeps.
// Usage: capture_helper <movie path> <seconds>
#include "media/CaptureSession.h"

#include <QGuiApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 3)
        return 2;
    Expected<std::unique_ptr<CaptureSession>> session
        = CaptureSession::create({QRectF(0, 0, 1920, 1080), true, {}, QString::fromLocal8Bit(argv[1])});
    if (!session) {
        std::fprintf(stderr, "%s\n", qPrintable(session.error().message));
        return 1;
    }
    CaptureSession *capture = session->get();
    QObject::connect(capture, &RecordingSession::ended, &app, [capture] {
        const CaptureSession::Statistics s = capture->statistics();
        std::fprintf(stderr, "grabbed %lld written %lld dropped %lld encoding %.3f s\n", s.framesGrabbed,
            s.framesWritten, s.framesDropped, s.encodeSeconds);
        QCoreApplication::quit();
    });
    QObject::connect(capture, &RecordingSession::started, &app, [] {
        std::printf("started\n");
        std::fflush(stdout);
    });
    // Says when four seconds of movie have gone to the muxer: what a kill then cuts off is only what the
    // muxer had not yet written out, whatever the machine's load.
    QTimer progress;
    QObject::connect(&progress, &QTimer::timeout, capture, [capture, &progress] {
        if (capture->statistics().secondsWritten >= 4.0) {
            std::printf("written 4\n");
            std::fflush(stdout);
            progress.stop();
        }
    });
    progress.start(50);
    (*session)->start();
    QTimer::singleShot(int(std::atof(argv[2]) * 1000), session->get(), &RecordingSession::stop);
    return app.exec();
}

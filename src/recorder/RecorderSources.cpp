// RecorderSources.cpp: Qt's screens, FFmpeg's capture session and the movie reader for the recorder engine.
#include "recorder/RecorderSources.h"

#include "platform/Background.h"
#include "platform/CaptureSession.h"
#include "platform/MovieReader.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

// Long enough for a movie just finished on this machine, short enough not to hold up the interface.
constexpr double kMovieCheckSeconds = 5.0;

} // namespace

QList<ScreenRecorder::Display> RecorderSources::displays()
{
    QList<QScreen *> screens = QGuiApplication::screens();
    QScreen *primary = QGuiApplication::primaryScreen();
    if (primary && screens.removeOne(primary))
        screens.prepend(primary);
    QList<ScreenRecorder::Display> result;
    const QList<QScreen *> ordered = QGuiApplication::screens();
    for (QScreen *screen : screens)
        result.append({ScreenRecorder::displayID(screen->name(), int(ordered.indexOf(screen)) + 1), screen->geometry()});
    return result;
}

std::uint32_t RecorderSources::displayAt(const QPoint &point)
{
    QScreen *screen = QGuiApplication::screenAt(point);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 0;
    return ScreenRecorder::displayID(screen->name(), int(QGuiApplication::screens().indexOf(screen)) + 1);
}

bool RecorderSources::isReadableMovie(const QString &path)
{
    const std::unique_ptr<MovieReader> reader = MovieReader::open(path, kMovieCheckSeconds);
    return reader && reader->hasVideo();
}

void RecorderSources::install(ScreenRecorder &recorder)
{
    recorder.displays = &RecorderSources::displays;
    recorder.isReadableMovie = [](const QString &path, const QObject *context, std::function<void(bool)> answer) {
        Background::run(
            context, [path] { return isReadableMovie(path); }, std::move(answer));
    };
    recorder.createSession = [](const RecordingSession::Options &options, const QObject *context,
                                 ScreenRecorder::SessionAnswer answer) {
        CaptureSession::create(options, context, [answer](CaptureSession::Made made) {
            if (!made)
                answer(made.error());
            else
                answer(std::unique_ptr<RecordingSession>(std::move(*made)));
        });
    };
}

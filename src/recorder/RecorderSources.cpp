// RecorderSources.cpp: Qt's screens, FFmpeg's capture session and the movie reader for the recorder engine.
#include "recorder/RecorderSources.h"

#include "base/Background.h"
#include "media/CaptureSession.h"
#include "media/MovieReader.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

// Long enough for a movie just finished on this machine; a movie not checked by then is kept unchecked.
constexpr double kMovieCheckSeconds = 5.0;

} // namespace

// Builds the list with the primary screen moved to the front, while each display id still takes
// the screen's place in Qt's own list, counted from 1. With screens A and B where B is primary,
// the result is B with index 2, then A with index 1.
QList<ScreenRecorder::Display> RecorderSources::displays()
{
    QList<QScreen *> screens = QGuiApplication::screens();
    QScreen *primary = QGuiApplication::primaryScreen();
    if (primary && screens.removeOne(primary))
        screens.prepend(primary);
    QList<ScreenRecorder::Display> result;
    // The unreordered list is the one the ids count in, so an id doesn't change with which screen
    // is primary.
    const QList<QScreen *> ordered = QGuiApplication::screens();
    for (QScreen *screen : screens)
        result.append({ScreenRecorder::displayID(screen->name(), int(ordered.indexOf(screen)) + 1), screen->geometry()});
    return result;
}

std::uint32_t RecorderSources::displayAt(const QPoint &point)
{
    // screenAt gives null for a point that no screen holds; the primary screen stands in for it,
    // and 0 comes back only when Qt has no screen at all.
    QScreen *screen = QGuiApplication::screenAt(point);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 0;
    return ScreenRecorder::displayID(screen->name(), int(QGuiApplication::screens().indexOf(screen)) + 1);
}

ScreenRecorder::MovieCheck RecorderSources::checkMovie(const QString &path)
{
    // Maps the reader's three answers one to one; Undecided, and any value outside the
    // enumeration, leaves the switch and ends as Undecided.
    switch (MovieReader::check(path, kMovieCheckSeconds)) {
    case MovieReader::Readability::Movie:
        return ScreenRecorder::MovieCheck::Readable;
    case MovieReader::Readability::NotMovie:
        return ScreenRecorder::MovieCheck::NotAMovie;
    case MovieReader::Readability::Undecided:
        break;
    }
    return ScreenRecorder::MovieCheck::Undecided;
}

void RecorderSources::install(ScreenRecorder &recorder)
{
    // Installs the real sources: the movie check is handed to Background::run with the caller's
    // context and answer, and a session is a CaptureSession returned as its RecordingSession base,
    // with a creation error passed through unchanged.
    recorder.displays = &RecorderSources::displays;
    recorder.checkMovie
        = [](const QString &path, const QObject *context, std::function<void(ScreenRecorder::MovieCheck)> answer) {
              Background::run(
                  context, [path] { return checkMovie(path); }, std::move(answer));
          };
    recorder.createSession
        = [](const RecordingSession::Options &options) -> Expected<std::unique_ptr<RecordingSession>> {
        Expected<std::unique_ptr<CaptureSession>> session = CaptureSession::create(options);
        if (!session)
            return session.error();
        return std::unique_ptr<RecordingSession>(std::move(*session));
    };
}

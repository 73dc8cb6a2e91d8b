// RecorderSources.h: the desktop the recorder engine films: the screens Qt knows with their display ids, the
// real capture session and the movie check of the movie reader. AppDelegate and the desktop tests install
// them into a ScreenRecorder. Needs a QGuiApplication; main thread only.
#pragma once

#include "recorder/ScreenRecorder.h"

class RecorderSources
{
public:
    // Qt's screens, the primary first, each with its display id.
    static QList<ScreenRecorder::Display> displays();
    // The display id of the screen at a global point, or of the primary screen when none holds it.
    static std::uint32_t displayAt(const QPoint &point);
    // Whether the file opens as a movie with a video stream, looked at for a few seconds. Any thread.
    static ScreenRecorder::MovieCheck checkMovie(const QString &path);
    // Sets the engine's screens, sessions and movie check to the real ones.
    static void install(ScreenRecorder &recorder);
};

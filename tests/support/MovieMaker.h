// MovieMaker.h: makes the fixture movies of the tests with the ffmpeg command: generated pictures and
// sounds (lavfi), encoded as the tests ask. Failures are reported to GoogleTest with ffmpeg's words.
#pragma once

#include "recorder/RecordingTrack.h"

#include <QImage>
#include <QPointF>
#include <QString>
#include <QStringList>

namespace MovieMaker {

// Runs `ffmpeg -v error -y <arguments>`; false (and a test failure) when it fails.
bool ffmpeg(const QStringList &arguments);
// What `ffprobe -v error <arguments>` prints; empty (and a test failure) when it fails.
QString ffprobe(const QStringList &arguments);
// "-f lavfi -i <graph>": one generated input.
QStringList lavfi(const QString &graph);
// H.264 in 4:2:0, as recordings are; `lossless` keeps the pixels exactly.
QStringList h264(bool lossless = false);

// A black `size` movie of `seconds` at `rate` with a white 16 × 16 marker whose top-left corner moves
// from (100, 60) by (150, 80) pixels a second, and a 1 kHz tone at half of full scale in stereo AAC at 48 kHz. Lossless.
bool markerMovie(const QString &path, const QString &size = QStringLiteral("640x360"), double seconds = 2,
    int rate = 30, bool withSound = true);

// Where the marker's centre is at movie time `t` (it moves in whole pixels, so within a pixel).
QPointF markerCentre(double t);
// A pointer track over a `width` × `height` movie whose pointer follows the marker 60 times a second
// and presses on it at 0.5 s and 1.2 s.
RecordingTrack markerTrack(int width, int height, double seconds);
// The brightness-weighted centre of a picture, in pixels from its top-left corner; (-1, -1) when black.
QPointF brightCentre(const QImage &image);

} // namespace MovieMaker

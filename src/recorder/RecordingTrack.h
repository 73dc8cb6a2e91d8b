// RecordingTrack.h: the pointer track of one recording (where the pointer was about 60 times a second,
// and every press and release, in the movie's own frame) and its ".zinnet.json" file format. The
// recorder writes it beside each kept movie; the camera path, the exports, the preview and the library's
// rename and copy read it. Pure value type; any thread.
#pragma once

#include "platform/Expected.h"

#include <QByteArray>
#include <QDateTime>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

struct RecordingTrack
{
    enum class Kind { Move, Down, Up };

    // The filmed area: the rectangle in global logical pixels (top-left origin, y downward), the
    // video pixels per point and the movie's pixel size.
    struct Capture
    {
        std::uint32_t display = 0;
        QRectF rect;
        double scale = 1;
        int videoWidth = 0;
        int videoHeight = 0;

        bool operator==(const Capture &) const = default;
    };

    // t: seconds since sampling began (movie time); x, y: points from the top-left corner of the
    // capture rectangle, outside 0…width/height when the pointer left it; button: the raw button
    // number of a press or release, -1 for moves.
    struct Event
    {
        double t = 0;
        Kind kind = Kind::Move;
        double x = 0;
        double y = 0;
        int button = -1;

        bool operator==(const Event &) const = default;
    };

    static constexpr int kVersion = 1;
    static constexpr int kDefaultFps = 60;

    QString video; // the movie's file name; empty when the movie had no file
    QDateTime createdAt;
    double duration = 0;
    int fps = kDefaultFps;
    Capture capture;
    std::vector<Event> events; // in recorded order

    bool operator==(const RecordingTrack &) const = default;

    // The presses, in recorded order.
    std::vector<Event> clicks() const;

    // The file's bytes: one compact JSON object with sorted keys. Fails only for a number that JSON
    // can't hold (not finite).
    Expected<QByteArray> encoded() const;
    // A track, or none when the bytes are not an acceptable track file. `now` stands in for a
    // creation date that is missing or doesn't parse.
    static std::optional<RecordingTrack> decode(const QByteArray &data, const QDateTime &now);

    // The track file of a movie: its last extension replaced by "zinnet.json", in the same folder
    // (a.b.mov → a.b.zinnet.json).
    static QString trackPath(const QString &moviePath);
    // The track file beside `moviePath`, read and decoded; none when it is missing, not a regular file, or
    // doesn't read as a track. Any thread.
    static std::optional<RecordingTrack> readBeside(const QString &moviePath);
    // The first of the movie paths `candidate(1)`, `candidate(2)`, … where neither the movie nor its track
    // file exists, so a new movie never inherits an orphan track.
    static QString firstFreeMoviePath(const std::function<QString(int n)> &candidate);

    // `value` rounded to `places` decimals as the file writes it: fixed notation, no exponent, no
    // trailing zeros, no point for a whole value, and 0 for a rounded negative zero.
    static QByteArray formatNumber(double value, int places);
};

const char *kindName(RecordingTrack::Kind kind);

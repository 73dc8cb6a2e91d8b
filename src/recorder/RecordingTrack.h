// RecordingTrack.h: the pointer track of one recording (where the pointer was about 60 times a second,
// and every press and release, in the movie's own frame) and its ".zinnet.json" file format. The
// recorder writes it beside each kept movie; the camera path, the exports, the preview and the library's
// rename and copy read it. Pure value type; any thread.
#pragma once

#include "base/Expected.h"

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
    // A filmed area narrower or lower than a point can't have been recorded: such a track is damaged.
    static constexpr double kMinimumCaptureSide = 1;
    // Far beyond a day's track (about 6 MB an hour); a larger file is not read.
    static constexpr qint64 kMaxFileBytes = 64 << 20;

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
    // The track file beside `moviePath`, read and decoded; none when it is missing, larger than
    // kMaxFileBytes (which is logged) or doesn't read as a track. Any thread, and never the main one:
    // a long recording's track takes a while.
    static std::optional<RecordingTrack> readBeside(const QString &moviePath);
    // A track file's bytes; none when it can't be read or is larger than kMaxFileBytes (logged).
    static std::optional<QByteArray> readFile(const QString &path);

    // The movie a track file names in its "video" field; none when the field is missing, empty, not text or
    // not valid Unicode (a lone surrogate), or the bytes are not a JSON object.
    static std::optional<QString> videoName(const QByteArray &data);
    // Whether a track file (its bytes; none when it can't be read) is the track of the movie at `moviePath`:
    // the movie its "video" names; when that names no movie in the folder (a copy, a movie renamed by hand)
    // or can't be read, the QuickTime movie of its base name. So "Demo.mp4" saved beside "Demo.mov" never
    // takes "Demo.mov"'s track.
    static bool belongsTo(const std::optional<QByteArray> &data, const QString &moviePath);
    // The same bytes with only the "video" field set to `video` (added when missing): every other value
    // and byte stays as it was. None when the bytes are not a JSON object.
    static std::optional<QByteArray> withVideoName(const QByteArray &data, const QString &video);
    // The first of the movie paths `candidate(1)`, `candidate(2)`, … where neither the movie nor its track
    // file exists, so a new movie never inherits an orphan track.
    static QString firstFreeMoviePath(const std::function<QString(int n)> &candidate);

    // `value` rounded to `places` decimals as the file writes it: fixed notation, no exponent, no
    // trailing zeros, no point for a whole value, and 0 for a rounded negative zero.
    static QByteArray formatNumber(double value, int places);
};

const char *kindName(RecordingTrack::Kind kind);

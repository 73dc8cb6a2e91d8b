// MovieReader.h: reads a movie file for the recordings side: what it holds (duration, the first video
// stream's size and rotation, whether there is sound), its video frames from a time on, and its first
// audio stream as float samples. The facts, the posters, the audio check, the exports and the preview's
// player all read movies through it. Local files in QuickTime/MP4 containers only; opening and reading
// are bounded by a deadline so a damaged file can't hang a thread. One reader per thread at a time;
// each reader is independent.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <span>

class MovieReader
{
public:
    struct VideoFrame
    {
        double time = 0; // seconds from the movie's start
        QImage image; // as stored: the rotation is not applied
    };

    enum class AudioStart {
        Ready,
        NoAudio, // the movie has no audio stream
        DecoderFailed, // there is one, but it can't be decoded here
    };

    // What a look at a file within a deadline can tell.
    enum class Readability {
        Movie, // it opens as a movie with a video stream
        NotMovie, // it was read, and it is not one (or there is no file)
        Undecided, // the deadline passed, or reading failed, before it could tell
    };

    // Opens the file; none when it can't be opened as a movie within `timeoutSeconds` (which then
    // bounds all the reading as well).
    static std::unique_ptr<MovieReader> open(const QString &path, double timeoutSeconds = 10.0);
    // Whether the file is a movie with video, looked at for at most about `timeoutSeconds`.
    static Readability check(const QString &path, double timeoutSeconds);
    ~MovieReader();
    MovieReader(const MovieReader &) = delete;
    MovieReader &operator=(const MovieReader &) = delete;

    // Gives the reading `seconds` from now before it is cut short, for a reader that lives longer than
    // its first deadline (a player that loops, an export of a long movie).
    void allowTime(double seconds);

    // Seconds; 0 when the container doesn't say or says something not finite.
    double duration() const;
    // The first video stream's own duration in seconds; 0 when it doesn't say.
    double videoDuration() const;
    bool hasVideo() const;
    bool hasAudio() const;
    // The first video stream's stored (coded) size, without rotation.
    QSize videoSize() const;
    // Degrees clockwise (0, 90, 180 or 270) the picture is turned when shown.
    int rotation() const;
    double frameRate() const;

    // How many threads the video decoder uses, set before the first seek or frame: 0 (the default) as
    // many as the machine has, for a player or an export; 1 for the many small reads that run at once
    // (the cards' posters).
    void setDecodingThreads(int count);
    // Decodes the first video stream from the key frame at or before `seconds`. False when there is no
    // video or it can't be decoded.
    bool seekVideo(double seconds);
    // The next frame after a seek (or from the start), scaled to `size` when given; none at the end or
    // on an error.
    std::optional<VideoFrame> nextVideoFrame(QSize size = {});

    // Prepares decoding of the first audio stream to interleaved float samples at its own rate.
    AudioStart startAudio();
    // Moves the audio to `seconds` after startAudio(): the next readAudio() begins with the sample of
    // that time. False when there is no started audio or the file can't be sought.
    bool seekAudio(double seconds);
    int audioChannels() const;
    int audioSampleRate() const;
    // Hands decoded blocks (interleaved float) to `sink` in order for at most the first `maxSeconds`,
    // until `sink` answers false, the stream ends or reading fails. True unless reading or decoding failed.
    bool readAudio(double maxSeconds, const std::function<bool(std::span<const float>)> &sink);

    // `image` turned clockwise by `degrees` (a multiple of 90).
    static QImage rotated(const QImage &image, int degrees);

private:
    struct Private;
    explicit MovieReader(std::unique_ptr<Private> d);
    // open(), with FFmpeg's error code in `failure` when it fails.
    static std::unique_ptr<MovieReader> open(const QString &path, double timeoutSeconds, int &failure);
    std::unique_ptr<Private> d;
};

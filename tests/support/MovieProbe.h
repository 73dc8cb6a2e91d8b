// MovieProbe.h: what ffprobe and ffmpeg say about a movie file, for tests that check the movies Zinnet writes
// from outside: container, streams, frame counts and durations, and the sound decoded to mono samples.
#pragma once

#include <QString>

#include <optional>
#include <vector>

struct MovieStream
{
    QString type; // "video" or "audio"
    QString codec;
    int width = 0;
    int height = 0;
    QString pixelFormat;
    long long frames = -1; // counted by decoding
    int sampleRate = 0;
    int channels = 0;
    double duration = 0;
};

struct MovieFacts
{
    QString formatName; // "mov,mp4,m4a,3gp,3g2,mj2"
    QString majorBrand; // "qt  " for a QuickTime movie
    double duration = 0;
    std::vector<MovieStream> streams;

    const MovieStream *first(const QString &type) const;
    int count(const QString &type) const;
};

namespace MovieProbe {

// ffprobe's answer with the frames counted; none when ffprobe can't read the file at all.
std::optional<MovieFacts> probe(const QString &path);
// The movie's sound decoded by ffmpeg to mono float at 48 kHz; empty when it has none.
std::vector<float> monoSound(const QString &path);
// The largest magnitude of samples [from, to) (clamped to the sound).
float peak(const std::vector<float> &samples, std::size_t from, std::size_t to);

} // namespace MovieProbe

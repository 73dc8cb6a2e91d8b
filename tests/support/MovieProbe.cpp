// MovieProbe.cpp: ffprobe's JSON and ffmpeg's raw output, through QProcess.
#include "support/MovieProbe.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <algorithm>
#include <cmath>
#include <cstring>

// Returns a pointer into `streams`, good only while these facts live and `streams` is not changed;
// nullptr when no stream has that type, e.g. first("audio") on a silent movie.
const MovieStream *MovieFacts::first(const QString &type) const
{
    for (const MovieStream &stream : streams)
        if (stream.type == type)
            return &stream;
    return nullptr;
}

int MovieFacts::count(const QString &type) const
{
    return int(std::count_if(streams.begin(), streams.end(), [&type](const MovieStream &s) { return s.type == type; }));
}

namespace MovieProbe {

std::optional<MovieFacts> probe(const QString &path)
{
    QProcess ffprobe;
    // -count_frames makes ffprobe decode every frame so that nb_read_frames is filled, which takes
    // longer on long movies.
    ffprobe.start(QStringLiteral("ffprobe"),
        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"), QStringLiteral("-show_format"),
            QStringLiteral("-show_streams"), QStringLiteral("-of"), QStringLiteral("json"), path});
    // A failed run, or one still going after 60 s, gives none; the caller then cannot tell a
    // missing file from an unreadable one.
    if (!ffprobe.waitForFinished(60000) || ffprobe.exitStatus() != QProcess::NormalExit || ffprobe.exitCode() != 0)
        return std::nullopt;
    // Output that is not JSON yields an empty object, so the facts come back with empty names,
    // duration 0 and no streams rather than none.
    const QJsonObject root = QJsonDocument::fromJson(ffprobe.readAllStandardOutput()).object();
    const QJsonObject format = root.value(QStringLiteral("format")).toObject();
    MovieFacts facts;
    facts.formatName = format.value(QStringLiteral("format_name")).toString();
    facts.majorBrand = format.value(QStringLiteral("tags")).toObject().value(QStringLiteral("major_brand")).toString();
    // ffprobe's JSON writes durations, frame counts and sample rates as strings, hence toString()
    // first; a missing value becomes 0.
    facts.duration = format.value(QStringLiteral("duration")).toString().toDouble();
    for (const QJsonValue &value : root.value(QStringLiteral("streams")).toArray()) {
        const QJsonObject s = value.toObject();
        MovieStream stream;
        stream.type = s.value(QStringLiteral("codec_type")).toString();
        stream.codec = s.value(QStringLiteral("codec_name")).toString();
        stream.width = s.value(QStringLiteral("width")).toInt();
        stream.height = s.value(QStringLiteral("height")).toInt();
        stream.pixelFormat = s.value(QStringLiteral("pix_fmt")).toString();
        bool counted = false;
        const long long frames = s.value(QStringLiteral("nb_read_frames")).toString().toLongLong(&counted);
        // A stream without nb_read_frames fails the conversion and keeps -1, so a test can tell
        // "not counted" from zero frames.
        stream.frames = counted ? frames : -1;
        stream.sampleRate = s.value(QStringLiteral("sample_rate")).toString().toInt();
        stream.channels = s.value(QStringLiteral("channels")).toInt();
        stream.duration = s.value(QStringLiteral("duration")).toString().toDouble();
        facts.streams.push_back(stream);
    }
    return facts;
}

std::vector<float> monoSound(const QString &path)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), path, QStringLiteral("-map"),
            QStringLiteral("0:a:0"), QStringLiteral("-ac"), QStringLiteral("1"), QStringLiteral("-ar"),
            QStringLiteral("48000"), QStringLiteral("-f"), QStringLiteral("f32le"), QStringLiteral("-")});
    // A movie with no sound makes `-map 0:a:0` fail, so ffmpeg exits with an error and the result
    // is empty.
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0)
        return {};
    const QByteArray bytes = ffmpeg.readAllStandardOutput();
    // Only whole floats are kept, and any trailing partial bytes are dropped; one second of sound
    // is 192000 bytes, which gives 48000 samples.
    std::vector<float> samples(std::size_t(bytes.size()) / sizeof(float));
    std::memcpy(samples.data(), bytes.constData(), samples.size() * sizeof(float));
    return samples;
}

float peak(const std::vector<float> &samples, std::size_t from, std::size_t to)
{
    float result = 0;
    // `to` is clamped to the sound's end, and from >= to returns 0; for example peak(s, 0, 480)
    // scans the first 10 ms at 48 kHz, and a sample of -0.6 counts as 0.6.
    for (std::size_t i = from; i < std::min(to, samples.size()); ++i)
        result = std::max(result, std::abs(samples[i]));
    return result;
}

} // namespace MovieProbe

// FrameMovieWriter.cpp: RGB pictures converted to YUV 4:2:0 and encoded; the sound's packets read from the
// source as the pictures' time goes on, so that the muxer interleaves without holding much.
#include "media/FrameMovieWriter.h"

#include "media/FfmpegOwners.h"
#include "media/ImageConversion.h"
#include "media/MovieWriter.h"
#include "media/VideoEncoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace {

// With 30 frames per second, frame 45 starts at 1.5 s, so add() first writes the source's sound up
// to 2.0 s and keeps the sound a little ahead of the pictures.
constexpr double kSoundLead = 0.5; // seconds of sound written ahead of the pictures

} // namespace

// One writer's state: the muxer, the encoder with its reused frame and converter, and the sound
// source, read one packet at a time into `packet`. soundDone starts true, so copySound does
// nothing unless open finds an audio stream.
struct FrameMovieWriter::Private
{
    Settings settings;
    std::unique_ptr<MovieWriter> writer;
    std::unique_ptr<VideoEncoder> encoder;
    int videoStream = -1;
    AvInputPtr sound;
    int soundIndex = -1; // in the source
    int soundStream = -1; // in the movie written
    bool soundDone = true;
    AvPacketPtr packet {av_packet_alloc()};
    AvFramePtr frame;
    SwsPtr converter;
    // Frames sent so far; it is the next frame's timestamp, and divided by the frame rate it is
    // that frame's time in seconds.
    long long count = 0;

    Expected<void> writeVideo(AVPacket *p) { return writer->write(p, videoStream); }

    // Copies the source's sound packets up to `seconds` (and one past it).
    Expected<void> copySound(double seconds)
    {
        // Packets of other streams are dropped. A sound packet is written before its time is
        // compared, so the first packet past `seconds` goes in too and ends the loop. A packet
        // with neither pts nor dts counts as 0 s and never stops it.
        while (!soundDone) {
            const int read = av_read_frame(sound.get(), packet.get());
            // Once the source ends, later calls return at once, finish's included.
            if (read == AVERROR_EOF) {
                soundDone = true;
                break;
            }
            if (read < 0)
                return Error {QStringLiteral("Can't read the recording's sound: %1").arg(Ffmpeg::errorText(read))};
            if (packet->stream_index != soundIndex) {
                av_packet_unref(packet.get());
                continue;
            }
            const AVStream *stream = sound->streams[soundIndex];
            const int64_t stamp = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
            // A stamp of 96000 in a 1/48000 time base is 2.0 s.
            const double at = stamp == AV_NOPTS_VALUE ? 0 : double(stamp) * av_q2d(stream->time_base);
            const Expected<void> written = writer->write(packet.get(), soundStream);
            // Unref'd whether or not the write succeeded, so the reused packet is empty for the
            // next read.
            av_packet_unref(packet.get());
            if (!written)
                return written;
            if (at > seconds)
                break;
        }
        return {};
    }
};

FrameMovieWriter::FrameMovieWriter(std::unique_ptr<Private> d)
    : d(std::move(d))
{
}

FrameMovieWriter::~FrameMovieWriter() = default;

Expected<std::unique_ptr<FrameMovieWriter>> FrameMovieWriter::open(const Settings &settings)
{
    auto d = std::make_unique<Private>();
    d->settings = settings;
    if (!d->packet)
        return Error {Ffmpeg::errorText(AVERROR(ENOMEM))};
    MovieWriter::Settings movie;
    movie.path = settings.path;
    movie.format = "mov";
    movie.fastStart = true;
    Expected<std::unique_ptr<MovieWriter>> writer = MovieWriter::open(movie);
    if (!writer)
        return writer.error();
    d->writer = std::move(*writer);

    VideoEncoder::Settings video;
    video.size = settings.size;
    video.framesPerSecond = settings.framesPerSecond;
    video.crf = settings.crf;
    video.preset = settings.preset;
    // Two seconds of frames between key frames: 60 at 30 fps.
    video.keyInterval = settings.framesPerSecond * 2;
    // The muxer is asked before the encoder is opened, because the encoder's settings need the
    // answer.
    video.globalHeader = d->writer->wantsGlobalHeader();
    Expected<std::unique_ptr<VideoEncoder>> encoder = VideoEncoder::open(video);
    if (!encoder)
        return encoder.error();
    d->encoder = std::move(*encoder);
    Expected<int> videoStream = d->writer->addStream(d->encoder->context());
    if (!videoStream)
        return videoStream.error();
    d->videoStream = *videoStream;

    // With no source the movie is silent. A source without an audio stream also gives a silent
    // movie, but a source that can't be opened makes open fail.
    if (!settings.soundSource.isEmpty()) {
        d->sound = Ffmpeg::openMovie(settings.soundSource);
        if (!d->sound)
            return Error {QStringLiteral("The recording can't be read as a movie.")};
        d->soundIndex = av_find_best_stream(d->sound.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
        if (d->soundIndex >= 0) {
            Expected<int> soundStream = d->writer->addCopiedStream(d->sound->streams[d->soundIndex]);
            if (!soundStream)
                return soundStream.error();
            d->soundStream = *soundStream;
            d->soundDone = false;
        }
    }
    if (Expected<void> started = d->writer->writeHeader(); !started)
        return started.error();
    d->frame = d->encoder->newFrame();
    if (!d->frame)
        return Error {Ffmpeg::errorText(AVERROR(ENOMEM))};
    return std::unique_ptr<FrameMovieWriter>(new FrameMovieWriter(std::move(d)));
}

Expected<void> FrameMovieWriter::add(const QImage &picture)
{
    // The frame is reused for every picture. If the encoder still holds its buffers, this gives
    // the frame new ones before they are overwritten.
    const int writable = av_frame_make_writable(d->frame.get());
    if (writable < 0)
        return Error {Ffmpeg::errorText(writable)};
    if (!ImageConversion::toFrame(d->converter, picture, d->frame.get()))
        return Error {QStringLiteral("Can't convert the picture for the encoder.")};

    const double time = double(d->count) / d->settings.framesPerSecond;
    if (Expected<void> copied = d->copySound(time + kSoundLead); !copied)
        return copied;
    const Expected<void> sent
        = d->encoder->send(d->frame.get(), d->count, [this](AVPacket *p) { return d->writeVideo(p); });
    // The count grows only when a frame is sent, so after a failure the next add reuses the same
    // timestamp, and frames() counts only frames that were sent.
    if (sent)
        ++d->count;
    return sent;
}

long long FrameMovieWriter::frames() const
{
    return d->count;
}

Expected<void> FrameMovieWriter::finish()
{
    // First the encoder's last packets, then the rest of the sound (a limit of 1e18 s reads it to
    // the end), then the trailer.
    if (Expected<void> drained = d->encoder->finish([this](AVPacket *p) { return d->writeVideo(p); }); !drained)
        return drained;
    if (Expected<void> copied = d->copySound(1e18); !copied)
        return copied;
    return d->writer->finish();
}

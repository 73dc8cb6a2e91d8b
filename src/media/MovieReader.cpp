// MovieReader.cpp: FFmpeg demuxing and decoding of a movie's first video and first audio stream.
#include "media/MovieReader.h"

#include "media/FfmpegOwners.h"
#include "media/ImageConversion.h"

#include <QFile>
#include <QFileInfo>
#include <QTransform>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
#include <libswresample/swresample.h>
}

namespace {

using SteadyClock = std::chrono::steady_clock;

// Channel counts outside 1 to this bound are refused by startAudio and by readAudio's per-frame
// check, which also keeps the size of the sample buffer bounded.
constexpr int kMaxChannels = 64;

// Serves as FFmpeg's interrupt callback: expired returns 1 once the steady clock has passed `end`,
// which makes a blocking libavformat read give up. allowTime moves `end` forward before each long
// read.
struct Deadline
{
    SteadyClock::time_point end;
    static int expired(void *opaque) { return SteadyClock::now() > static_cast<Deadline *>(opaque)->end ? 1 : 0; }
};

} // namespace

// One demuxer feeds both decoders. The decoders, the scaler and the resampler are made when first
// needed and then reused. A single packet and a single frame are reused for every read.
struct MovieReader::Private
{
    Deadline deadline;
    AvInputPtr format;
    int videoIndex = -1;
    int audioIndex = -1;
    AvCodecPtr video;
    AvCodecPtr audio;
    SwsPtr scaler;
    SwrPtr converter;
    // The input format, channel count and rate the resampler was built for. A frame that differs
    // in any of them makes readAudio build a new resampler.
    int converterFormat = -1;
    int converterChannels = 0;
    int converterRate = 0;
    // Allocated once here. open fails with ENOMEM if either allocation gave null.
    AvPacketPtr packet {av_packet_alloc()};
    AvFramePtr frame {av_frame_alloc()};
    std::vector<float> samples;
    // Set once the demuxer reached its end and a null packet began draining the video decoder, and
    // cleared by seekVideo. While it is set, a decoder that wants more input means there are no
    // frames left.
    bool videoDraining = false;
    int decodingThreads = 0; // 0: as many as the machine has
    // A negative value means nothing is dropped.
    double audioSkipUntil = -1; // after seekAudio: samples before this time are dropped
    // Set by the first packet read for either stream. startAudio then rewinds the demuxer, because
    // the packets read so far are gone.
    bool readAny = false;

    AVStream *videoStream() const { return videoIndex >= 0 ? format->streams[videoIndex] : nullptr; }
    AVStream *audioStream() const { return audioIndex >= 0 ? format->streams[audioIndex] : nullptr; }
    // Seconds since the stream's start time. For example, with time_base 1/90000, start 9000 and
    // timestamp 99000 the result is (99000 − 9000) / 90000 = 1.0 s. A missing timestamp counts as
    // 0.
    double seconds(const AVStream *stream, int64_t timestamp) const
    {
        if (timestamp == AV_NOPTS_VALUE)
            return 0;
        const int64_t start = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
        return double(timestamp - start) * av_q2d(stream->time_base);
    }
    // Reads the next packet of `stream`; AVERROR_EOF at the end, another negative code on an error.
    int readPacket(int stream)
    {
        // Packets of other streams are dropped. A reader that decodes video therefore loses audio
        // packets, and the reverse is also true, so a caller that wants both streams at once needs
        // two readers.
        for (;;) {
            const int read = av_read_frame(format.get(), packet.get());
            if (read < 0)
                return read;
            readAny = true;
            if (packet->stream_index == stream)
                return 0;
            av_packet_unref(packet.get());
        }
    }
};

MovieReader::MovieReader(std::unique_ptr<Private> d)
    : d(std::move(d))
{
}

MovieReader::~MovieReader() = default;

std::unique_ptr<MovieReader> MovieReader::open(const QString &path, double timeoutSeconds)
{
    int failure = 0;
    return open(path, timeoutSeconds, failure);
}

// `end` is taken before open so that the time open spends counts against the timeout. The result
// is Movie only when the file opened and has a video stream.
MovieReader::Readability MovieReader::check(const QString &path, double timeoutSeconds)
{
    const SteadyClock::time_point end = SteadyClock::now() + std::chrono::milliseconds(qint64(timeoutSeconds * 1000));
    int failure = 0;
    const std::unique_ptr<MovieReader> reader = open(path, timeoutSeconds, failure);
    if (reader && reader->hasVideo())
        return Readability::Movie;
    // Cut short, a read can look like a file that ends too soon: past the deadline nothing is certain.
    if (SteadyClock::now() > end)
        return Readability::Undecided;
    // A file that opens without a video stream counts as NotMovie, and so do errors that mean the
    // content is bad or the file is absent. Any other error, such as an I/O failure, stays
    // Undecided.
    if (reader || failure == AVERROR_INVALIDDATA || failure == AVERROR_EOF || failure == AVERROR(ENOENT)
        || failure == AVERROR_DEMUXER_NOT_FOUND)
        return Readability::NotMovie;
    return Readability::Undecided;
}

// `failure` is set to ENOMEM here when an allocation fails. In every other case it is handed to
// Ffmpeg::openMovie.
std::unique_ptr<MovieReader> MovieReader::open(const QString &path, double timeoutSeconds, int &failure)
{
    auto d = std::make_unique<Private>();
    if (!d->packet || !d->frame) {
        failure = AVERROR(ENOMEM);
        return nullptr;
    }
    // The interrupt callback points at d->deadline inside the heap-allocated Private. Moving the
    // unique_ptr into the reader does not move that object, so the pointer stays valid for the
    // reader's whole life.
    d->deadline.end = SteadyClock::now() + std::chrono::milliseconds(qint64(timeoutSeconds * 1000));
    const AVIOInterruptCB interrupt {&Deadline::expired, &d->deadline};
    d->format = Ffmpeg::openMovie(path, &interrupt, &failure);
    if (!d->format)
        return nullptr;
    // The first video stream that is not an attached picture becomes the video, and the first
    // audio stream becomes the audio. Any later streams of either kind are ignored.
    for (unsigned i = 0; i < d->format->nb_streams; ++i) {
        const AVStream *stream = d->format->streams[i];
        const AVMediaType type = stream->codecpar->codec_type;
        if (type == AVMEDIA_TYPE_VIDEO && d->videoIndex < 0 && !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC))
            d->videoIndex = int(i);
        else if (type == AVMEDIA_TYPE_AUDIO && d->audioIndex < 0)
            d->audioIndex = int(i);
    }
    return std::unique_ptr<MovieReader>(new MovieReader(std::move(d)));
}

// Restarts the deadline from now. A negative value counts as 0, so the next blocking read is cut
// short at once.
void MovieReader::allowTime(double seconds)
{
    d->deadline.end = SteadyClock::now() + std::chrono::milliseconds(qint64(std::max(0.0, seconds) * 1000));
}

// The container's duration, in AV_TIME_BASE units. It is 0 when the duration is unknown, negative
// or not finite.
double MovieReader::duration() const
{
    const int64_t duration = d->format->duration;
    if (duration == AV_NOPTS_VALUE || duration < 0)
        return 0;
    const double seconds = double(duration) / AV_TIME_BASE;
    return std::isfinite(seconds) ? seconds : 0;
}

double MovieReader::videoDuration() const
{
    const AVStream *stream = d->videoStream();
    if (!stream || stream->duration == AV_NOPTS_VALUE || stream->duration <= 0)
        return 0;
    const double seconds = double(stream->duration) * av_q2d(stream->time_base);
    return std::isfinite(seconds) ? seconds : 0;
}

bool MovieReader::hasVideo() const
{
    return d->videoIndex >= 0;
}

bool MovieReader::hasAudio() const
{
    return d->audioIndex >= 0;
}

QSize MovieReader::videoSize() const
{
    const AVStream *stream = d->videoStream();
    return stream ? QSize(stream->codecpar->width, stream->codecpar->height) : QSize();
}

// Returns 0, 90, 180 or 270 as a clockwise turn. It returns 0 when there is no display matrix, or
// when the matrix is too small to hold 3×3 int32 values.
int MovieReader::rotation() const
{
    const AVStream *stream = d->videoStream();
    if (!stream)
        return 0;
    size_t size = 0;
    const uint8_t *matrix = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
    if (!matrix || size < 9 * sizeof(int32_t))
        return 0;
    // The matrix turns the picture counter-clockwise by this angle; we speak of clockwise turns.
    const double counterClockwise = av_display_rotation_get(reinterpret_cast<const int32_t *>(matrix));
    if (!std::isfinite(counterClockwise))
        return 0;
    // For example, a counter-clockwise angle of 90 gives quarter −1, and ((−1 % 4) + 4) % 4 = 3,
    // which is 270. An angle of −90 gives 90.
    const long quarter = std::lround(-counterClockwise / 90.0);
    return int(((quarter % 4) + 4) % 4) * 90;
}

double MovieReader::frameRate() const
{
    const AVStream *stream = d->videoStream();
    if (!stream)
        return 0;
    // avg_frame_rate is used when its numerator is positive, and r_frame_rate otherwise. The
    // result is 0 when the chosen rate is not positive.
    const AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
    return rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0;
}

// Only read when the video decoder is opened, which happens in the first seekVideo or
// nextVideoFrame. Calls made after that do not affect the open decoder.
void MovieReader::setDecodingThreads(int count)
{
    d->decodingThreads = std::max(0, count);
}

bool MovieReader::seekVideo(double seconds)
{
    AVStream *stream = d->videoStream();
    if (!stream)
        return false;
    // The video decoder is opened lazily here, on the first seek. nextVideoFrame seeks to 0 first
    // when no decoder is open yet.
    if (!d->video) {
        const AVCodec *codec = avcodec_find_decoder(stream->codecpar->codec_id);
        if (!codec)
            return false;
        AvCodecPtr decoder(avcodec_alloc_context3(codec));
        if (!decoder || avcodec_parameters_to_context(decoder.get(), stream->codecpar) < 0)
            return false;
        decoder->thread_count = d->decodingThreads;
        if (avcodec_open2(decoder.get(), codec, nullptr) < 0)
            return false;
        d->video = std::move(decoder);
    }
    const int64_t start = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
    // Converts seconds to stream time. For example, 2.5 s with time_base 1/1000 and start 0 gives
    // 2500. AVSEEK_FLAG_BACKWARD lands on a key frame at or before the target, so callers decode
    // forward and drop the earlier frames themselves.
    const int64_t target = start + int64_t(std::max(0.0, seconds) / av_q2d(stream->time_base));
    // A failed seek to 0 still counts as success. The decoder is flushed and decoding goes on from
    // wherever the demuxer stands.
    if (av_seek_frame(d->format.get(), d->videoIndex, target, AVSEEK_FLAG_BACKWARD) < 0 && seconds > 0)
        return false;
    // The flush drops frames buffered from before the seek. Clearing videoDraining lets a reader
    // that hit the end decode again.
    avcodec_flush_buffers(d->video.get());
    d->videoDraining = false;
    return true;
}

std::optional<MovieReader::VideoFrame> MovieReader::nextVideoFrame(QSize size)
{
    if (!d->video && !seekVideo(0))
        return std::nullopt;
    const AVStream *stream = d->videoStream();
    AVFrame *frame = d->frame.get();
    for (;;) {
        const int received = avcodec_receive_frame(d->video.get(), frame);
        if (received == 0) {
            // A frame with no picture size is skipped rather than ending the stream.
            if (frame->width <= 0 || frame->height <= 0) {
                av_frame_unref(frame);
                continue;
            }
            QImage image = ImageConversion::toImage(d->scaler, frame, size);
            if (image.isNull()) {
                av_frame_unref(frame);
                return std::nullopt;
            }
            const double time = d->seconds(stream, frame->best_effort_timestamp);
            av_frame_unref(frame);
            return VideoFrame {time, std::move(image)};
        }
        if (received == AVERROR_EOF)
            return std::nullopt;
        if (received != AVERROR(EAGAIN))
            return std::nullopt;
        if (d->videoDraining)
            return std::nullopt;
        const int read = d->readPacket(d->videoIndex);
        // At the end of the file, a null packet puts the decoder into draining. The loop then
        // receives the frames it still holds until it reports EOF.
        if (read == AVERROR_EOF) {
            d->videoDraining = true;
            avcodec_send_packet(d->video.get(), nullptr);
            continue;
        }
        if (read < 0)
            return std::nullopt;
        const int sent = avcodec_send_packet(d->video.get(), d->packet.get());
        av_packet_unref(d->packet.get());
        // Packets with invalid data are passed over, and decoding goes on. Any other send error
        // ends the stream.
        if (sent < 0 && sent != AVERROR_INVALIDDATA && sent != AVERROR(EAGAIN))
            return std::nullopt;
    }
}

// Opens a new audio decoder on each call and replaces any earlier one. It refuses a decoder that
// reports no channels, more than kMaxChannels, or no sample rate.
MovieReader::AudioStart MovieReader::startAudio()
{
    const AVStream *stream = d->audioStream();
    if (!stream)
        return AudioStart::NoAudio;
    const AVCodec *codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec)
        return AudioStart::DecoderFailed;
    AvCodecPtr decoder(avcodec_alloc_context3(codec));
    if (!decoder || avcodec_parameters_to_context(decoder.get(), stream->codecpar) < 0)
        return AudioStart::DecoderFailed;
    if (avcodec_open2(decoder.get(), codec, nullptr) < 0)
        return AudioStart::DecoderFailed;
    const int channels = decoder->ch_layout.nb_channels;
    if (channels < 1 || channels > kMaxChannels || decoder->sample_rate < 1)
        return AudioStart::DecoderFailed;
    d->audio = std::move(decoder);
    if (d->readAny) // start from the beginning, whatever was read before
        av_seek_frame(d->format.get(), -1, d->format->start_time == AV_NOPTS_VALUE ? 0 : d->format->start_time,
            AVSEEK_FLAG_BACKWARD);
    return AudioStart::Ready;
}

// Like seekVideo, but it also records the target. readAudio then drops the samples before that
// time, so sound starts at the exact time even though the seek lands on an earlier packet.
bool MovieReader::seekAudio(double seconds)
{
    AVStream *stream = d->audioStream();
    if (!d->audio || !stream)
        return false;
    const double target = std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0;
    const int64_t start = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
    const int64_t timestamp = start + int64_t(target / av_q2d(stream->time_base));
    if (av_seek_frame(d->format.get(), d->audioIndex, timestamp, AVSEEK_FLAG_BACKWARD) < 0 && target > 0)
        return false;
    avcodec_flush_buffers(d->audio.get());
    d->audioSkipUntil = target;
    return true;
}

int MovieReader::audioChannels() const
{
    return d->audio ? d->audio->ch_layout.nb_channels : 0;
}

int MovieReader::audioSampleRate() const
{
    return d->audio ? d->audio->sample_rate : 0;
}

// Hands the sink interleaved float samples at the source's own rate and channel count. It returns
// true at the end of the stream or when the sink or the limit stops it, and false on an error.
bool MovieReader::readAudio(double maxSeconds, const std::function<bool(std::span<const float>)> &sink)
{
    if (!d->audio)
        return false;
    AVCodecContext *decoder = d->audio.get();
    // The limit is counted in frames at the decoder's rate. For example, maxSeconds 2 at 48000 Hz
    // gives 96000 frames.
    const double limit = std::max(0.0, maxSeconds) * decoder->sample_rate;
    double taken = 0; // frames handed on, counted at the stream's rate

    // Converts one decoded frame and hands it on; false when it can't or the sink or the limit says stop.
    bool stop = false;
    const auto take = [&](AVFrame *frame) -> bool {
        const int channels = frame->ch_layout.nb_channels;
        if (channels < 1 || channels > kMaxChannels || frame->sample_rate < 1)
            return false;
        if (!d->converter || d->converterFormat != frame->format || d->converterChannels != channels
            || d->converterRate != frame->sample_rate) {
            SwrContext *raw = nullptr;
            // Only the sample format changes here, to packed float. The channel layout and the
            // rate are the same on both sides.
            if (swr_alloc_set_opts2(&raw, &frame->ch_layout, AV_SAMPLE_FMT_FLT, frame->sample_rate, &frame->ch_layout,
                    AVSampleFormat(frame->format), frame->sample_rate, 0, nullptr)
                < 0)
                return false;
            d->converter.reset(raw);
            if (swr_init(raw) < 0) {
                d->converter.reset();
                return false;
            }
            d->converterFormat = frame->format;
            d->converterChannels = channels;
            d->converterRate = frame->sample_rate;
        }
        int count = frame->nb_samples;
        d->samples.resize(std::size_t(count) * std::size_t(channels));
        auto *out = reinterpret_cast<uint8_t *>(d->samples.data());
        const int got
            = swr_convert(d->converter.get(), &out, count, const_cast<const uint8_t **>(frame->extended_data), count);
        if (got < 0)
            return false;
        int first = 0; // samples before a sought time are dropped
        if (d->audioSkipUntil >= 0) {
            if (frame->best_effort_timestamp != AV_NOPTS_VALUE) {
                const double at = d->seconds(d->audioStream(), frame->best_effort_timestamp);
                // For example, a target of 10.0 s and a frame starting at 9.98 s at 48000 Hz give
                // 0.02 × 48000 = 960 samples dropped. A frame wholly before the target keeps
                // skipping active. A frame without a timestamp drops nothing, and skipping ends
                // with it.
                first = int(std::clamp(std::lround((d->audioSkipUntil - at) * frame->sample_rate), 0L, long(got)));
            }
            if (first < got)
                d->audioSkipUntil = -1;
        }
        const float *begin = d->samples.data() + std::size_t(first) * std::size_t(channels);
        count = got - first;
        if (count <= 0)
            return true;
        // For example, with a limit of 96000, taken 95000 and count 1024, room is 1000. The last
        // 24 frames are not handed on, and stop is set.
        const int room = int(std::min<double>(count, std::max(0.0, limit - taken)));
        taken += count;
        if (room > 0 && !sink(std::span<const float>(begin, std::size_t(room) * std::size_t(channels))))
            stop = true;
        if (taken >= limit)
            stop = true;
        return true;
    };

    bool draining = false;
    for (;;) {
        const int received = avcodec_receive_frame(decoder, d->frame.get());
        if (received == 0) {
            const bool ok = take(d->frame.get());
            av_frame_unref(d->frame.get());
            if (!ok)
                return false;
            if (stop)
                return true;
            continue;
        }
        if (received == AVERROR_EOF)
            return true;
        // Invalid data reported while receiving is tolerated like EAGAIN, and the loop reads the
        // next packet.
        if (received != AVERROR(EAGAIN) && received != AVERROR_INVALIDDATA)
            return false;
        if (draining)
            return true;
        const int read = d->readPacket(d->audioIndex);
        if (read == AVERROR_EOF) {
            draining = true;
            avcodec_send_packet(decoder, nullptr);
            continue;
        }
        if (read < 0)
            return false;
        const int sent = avcodec_send_packet(decoder, d->packet.get());
        av_packet_unref(d->packet.get());
        if (sent < 0 && sent != AVERROR_INVALIDDATA && sent != AVERROR(EAGAIN))
            return false;
    }
}

QImage MovieReader::rotated(const QImage &image, int degrees)
{
    // The angle is cut down to whole quarter turns and then normalised. For example, −90 gives
    // ((−1 % 4) + 4) % 4 = 3, a turn of 270, and 450 gives 1.
    const int quarter = ((degrees / 90) % 4 + 4) % 4;
    if (quarter == 0)
        return image;
    return image.transformed(QTransform().rotate(90.0 * quarter));
}

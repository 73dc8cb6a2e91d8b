// AudioFileReader.cpp: FFmpeg demuxing, decoding, down-mixing and resampling; the program's own WAV files
// without FFmpeg.
#include "media/AudioFileReader.h"

#include "base/Log.h"
#include "media/FfmpegOwners.h"
#include "media/MediaLibraries.h"
#include "media/WavReader.h"

#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <optional>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace {

using Clock = std::chrono::steady_clock;

// Demuxers of audio containers; anything else (images, playlists, devices) is refused before probing.
constexpr const char *kAudioDemuxers = "wav,w64,aiff,mp3,mov,mp4,m4a,flac,ogg,caf,au,aac,ac3,eac3,wv,ape,tta,"
                                       "matroska,webm,amr,voc,mpc,mpc8,asf,dts,truehd,mlp,s337m,sln,wsaud";
constexpr int kMaxChannels = 64;

struct Deadline
{
    Clock::time_point end;
    static int expired(void *opaque) { return Clock::now() > static_cast<Deadline *>(opaque)->end ? 1 : 0; }
};

constexpr float kImportPeak = 0.8f;

float peakOf(const std::vector<float> &samples)
{
    float peak = 0;
    for (const float v : samples)
        peak = std::max(peak, std::abs(v));
    return peak;
}

// Divides rather than multiplies by the inverse: the inverse of a peak near the largest float is not normal.
void divide(std::vector<float> &samples, float by)
{
    for (float &v : samples)
        v /= by;
}

Error failure(const char *reason)
{
    return Error {QString::fromUtf8(reason)};
}

std::optional<std::vector<float>> resampleTo48k(std::vector<float> mono, int rate)
{
    if (rate == AudioFileReader::kSampleRate)
        return mono;
    AVChannelLayout layout = AV_CHANNEL_LAYOUT_MONO;
    SwrContext *raw = nullptr;
    if (swr_alloc_set_opts2(&raw, &layout, AV_SAMPLE_FMT_FLT, AudioFileReader::kSampleRate, &layout, AV_SAMPLE_FMT_FLT,
            rate, 0, nullptr)
        < 0)
        return std::nullopt;
    SwrPtr swr(raw);
    if (swr_init(swr.get()) < 0)
        return std::nullopt;
    const std::int64_t capacity = std::int64_t(mono.size()) * AudioFileReader::kSampleRate / rate + 1024;
    std::vector<float> out(static_cast<std::size_t>(capacity));
    auto *outPtr = reinterpret_cast<std::uint8_t *>(out.data());
    const auto *inPtr = reinterpret_cast<const std::uint8_t *>(mono.data());
    const int got = swr_convert(swr.get(), &outPtr, int(capacity), &inPtr, int(mono.size()));
    if (got < 0)
        return std::nullopt;
    auto *tailPtr = reinterpret_cast<std::uint8_t *>(out.data() + got);
    const int tail = swr_convert(swr.get(), &tailPtr, int(capacity - got), nullptr, 0); // end of stream
    if (tail < 0)
        return std::nullopt;
    out.resize(std::size_t(got + tail));
    if (out.empty())
        return std::nullopt;
    return out;
}

// The common end of both readers: the NaN and level warnings, the scaling, the rate.
Expected<std::vector<float>> finished(const QString &path, std::vector<float> mono, std::size_t notNumbers, int rate)
{
    if (mono.empty())
        return failure("it holds no sound");
    if (notNumbers > 0)
        qCWarning(lcSound).noquote() << QStringLiteral("%1 holds %2 values that are not numbers; they play as silence")
                                            .arg(path)
                                            .arg(notNumbers);
    // The level is judged at 48 kHz, as the mixer gets the sound: converting the rate can raise the peak
    // (an 8 kHz sound at full scale comes out at 1.5). The conversion is linear, so a sound beyond full scale
    // is first brought to it, which keeps the converter's sums finite, and its level set afterwards.
    const float filePeak = peakOf(mono);
    if (filePeak > 1)
        divide(mono, filePeak);
    std::optional<std::vector<float>> resampled = resampleTo48k(std::move(mono), rate);
    if (!resampled)
        return failure("its sample rate can't be converted");
    const float resampledPeak = peakOf(*resampled);
    const double peak = double(resampledPeak) * std::max(double(filePeak), 1.0); // the file's own level
    if (peak > 1) {
        // Beyond full scale no sound is meant to be: it would only overload the mix.
        divide(*resampled, resampledPeak / kImportPeak);
        qCWarning(lcSound).noquote() << QStringLiteral(
            "%1 goes beyond full scale (peak %2); it plays at the level of an imported sound")
                                            .arg(path)
                                            .arg(peak, 0, 'g', 3);
    }
    return std::move(*resampled);
}

// The WAV files the program writes and ships, read without FFmpeg: mixed as the FFmpeg path mixes them.
Expected<std::vector<float>> fromWav(const QString &path, WavReader::Samples wav)
{
    const std::size_t channels = std::size_t(wav.channels);
    std::vector<float> mono(wav.interleaved.size() / channels);
    std::size_t notNumbers = 0;
    for (std::size_t i = 0; i < mono.size(); ++i) {
        double sum = 0;
        for (std::size_t c = 0; c < channels; ++c)
            sum += double(wav.interleaved[i * channels + c]);
        const double value = sum / double(channels);
        if (std::isfinite(value)) {
            mono[i] = float(value);
        } else {
            mono[i] = 0.0f;
            ++notNumbers;
        }
    }
    return finished(path, std::move(mono), notNumbers, AudioFileReader::kSampleRate);
}

} // namespace

namespace AudioFileReader {

Expected<std::vector<float>> readMono(const QString &path, double maxSeconds, double timeoutSeconds)
{
    const QFileInfo info(path);
    if (!info.exists())
        return failure("there is no such file");
    if (!info.isFile() || !info.isReadable())
        return failure("it is not a file that can be read");
    if (!(maxSeconds > 0))
        return std::vector<float> {};
    // A file the WAV reader finds no sound in is still FFmpeg's to judge: it may read what the reader doesn't.
    if (std::optional<WavReader::Samples> wav
        = WavReader::read(path, kSampleRate, std::size_t(std::min(maxSeconds * kSampleRate, 4294967295.0)));
        wav && !wav->interleaved.empty())
        return fromWav(path, std::move(*wav));
    if (const Expected<void> loaded = MediaLibraries::load(); !loaded)
        return loaded.error();

    Deadline deadline {Clock::now() + std::chrono::milliseconds(qint64(timeoutSeconds * 1000))};
    AVFormatContext *rawFormat = avformat_alloc_context();
    if (!rawFormat)
        return failure("out of memory");
    rawFormat->interrupt_callback = {&Deadline::expired, &deadline};
    AVDictionary *rawOptions = nullptr;
    av_dict_set(&rawOptions, "protocol_whitelist", "file", 0);
    av_dict_set(&rawOptions, "format_whitelist", kAudioDemuxers, 0);
    av_dict_set(&rawOptions, "probesize", "1000000", 0);
    av_dict_set(&rawOptions, "analyzeduration", "2000000", 0);
    AvDictionaryPtr options(rawOptions);
    // "file:" keeps a name that looks like another protocol ("concat:", "http:") a plain file name.
    const QByteArray url = "file:" + QFile::encodeName(info.absoluteFilePath());
    AVDictionary *optionsPtr = options.release();
    const int opened = avformat_open_input(&rawFormat, url.constData(), nullptr, &optionsPtr);
    options.reset(optionsPtr);
    if (opened < 0) // avformat_open_input frees the context on failure
        return Error {QStringLiteral("it is not an audio file that can be opened: %1").arg(Ffmpeg::errorText(opened))};
    AvInputPtr format(rawFormat);
    if (avformat_find_stream_info(format.get(), nullptr) < 0)
        return failure("its format can't be recognised");
    const AVCodec *codec = nullptr;
    const int streamIndex = av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (streamIndex < 0 || !codec)
        return failure("it holds no audio that can be decoded");
    const AVStream *stream = format->streams[streamIndex];
    // A header may claim anything: checked before a decoder is made, and again as the decoder sees it.
    const auto unusable = [](int channels, int rate) -> std::optional<Error> {
        if (channels < 1 || channels > kMaxChannels)
            return Error {QStringLiteral("it claims %1 channels").arg(channels)};
        if (rate < 1000 || rate > 768000)
            return Error {QStringLiteral("it claims a sample rate of %1 Hz").arg(rate)};
        return std::nullopt;
    };
    if (auto error = unusable(stream->codecpar->ch_layout.nb_channels, stream->codecpar->sample_rate))
        return *error;
    AvCodecPtr decoder(avcodec_alloc_context3(codec));
    if (!decoder || avcodec_parameters_to_context(decoder.get(), stream->codecpar) < 0)
        return failure("its audio can't be decoded");
    if (avcodec_open2(decoder.get(), codec, nullptr) < 0)
        return failure("its audio can't be decoded");
    const int channels = decoder->ch_layout.nb_channels;
    const int rate = decoder->sample_rate;
    if (auto error = unusable(channels, rate))
        return *error;

    // Every decoded frame is converted to planar float at its own rate, then averaged over channels.
    AVChannelLayout layout {};
    av_channel_layout_copy(&layout, &decoder->ch_layout);
    SwrContext *rawSwr = nullptr;
    const int made = swr_alloc_set_opts2(
        &rawSwr, &layout, AV_SAMPLE_FMT_FLTP, rate, &layout, decoder->sample_fmt, rate, 0, nullptr);
    av_channel_layout_uninit(&layout);
    if (made < 0)
        return failure("its samples can't be converted");
    SwrPtr toFloat(rawSwr);
    if (swr_init(toFloat.get()) < 0)
        return failure("its samples can't be converted");

    const std::size_t wanted = std::size_t(std::min(maxSeconds * rate, 4294967295.0));
    std::vector<float> mono;
    mono.reserve(std::min<std::size_t>(wanted, std::size_t(rate) * 30));
    AvPacketPtr packet(av_packet_alloc());
    AvFramePtr frame(av_frame_alloc());
    std::vector<std::vector<float>> planes(static_cast<std::size_t>(channels));

    std::size_t notNumbers = 0;
    const auto take = [&](AVFrame *decoded) -> bool {
        const int count = decoded->nb_samples;
        if (count <= 0)
            return true;
        for (auto &plane : planes)
            plane.resize(std::size_t(count));
        std::vector<std::uint8_t *> pointers(static_cast<std::size_t>(channels));
        for (int c = 0; c < channels; ++c)
            pointers[std::size_t(c)] = reinterpret_cast<std::uint8_t *>(planes[std::size_t(c)].data());
        const int got = swr_convert(
            toFloat.get(), pointers.data(), count, const_cast<const std::uint8_t **>(decoded->extended_data), count);
        if (got < 0)
            return false;
        for (int i = 0; i < got && mono.size() < wanted; ++i) {
            // In double: channels near the largest float would overflow a float sum.
            double sum = 0;
            for (int c = 0; c < channels; ++c)
                sum += double(planes[std::size_t(c)][std::size_t(i)]);
            const double value = sum / channels;
            if (std::isfinite(value)) {
                mono.push_back(float(value));
            } else {
                mono.push_back(0.0f);
                ++notNumbers;
            }
        }
        return true;
    };

    bool failed = false;
    bool ended = false;
    while (!failed && mono.size() < wanted && !ended) {
        if (Deadline::expired(&deadline))
            return failure("reading it took too long");
        const int read = av_read_frame(format.get(), packet.get());
        if (read == AVERROR_EOF) {
            avcodec_send_packet(decoder.get(), nullptr); // drain the decoder
            ended = true;
        } else if (read < 0) {
            failed = true; // a file that can't be read to its end is not used cut short
            break;
        } else if (packet->stream_index != streamIndex) {
            av_packet_unref(packet.get());
            continue;
        } else {
            const int sent = avcodec_send_packet(decoder.get(), packet.get());
            av_packet_unref(packet.get());
            if (sent < 0 && sent != AVERROR(EAGAIN) && sent != AVERROR_INVALIDDATA)
                failed = true;
        }
        for (;;) {
            const int received = avcodec_receive_frame(decoder.get(), frame.get());
            if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
                break;
            if (received < 0) {
                failed = received != AVERROR_INVALIDDATA;
                break;
            }
            // A frame whose layout changed mid-stream can't be mixed with the converter made for the first.
            if (frame->ch_layout.nb_channels != channels || frame->sample_rate != rate || !take(frame.get()))
                failed = true;
            av_frame_unref(frame.get());
            if (failed || mono.size() >= wanted)
                break;
        }
    }
    if (failed)
        return failure("it can't be decoded to its end");
    return finished(path, std::move(mono), notNumbers, rate);
}

} // namespace AudioFileReader

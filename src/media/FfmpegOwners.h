// FfmpegOwners.h: owners for the FFmpeg objects the platform layers hold (contexts, frames, packets,
// converters), the library's reason for an error code, and the send-and-receive loop every encoder
// runs. Internal to src/platform: the libav types are only declared here, their users include the
// libraries themselves in their .cpp files.
#pragma once

#include "base/Expected.h"

#include <QString>

#include <functional>
#include <memory>

struct AVFormatContext;
struct AVIOInterruptCB;
struct AVStream;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct AVDictionary;
struct SwsContext;
struct SwrContext;

// Closes an input opened with avformat_open_input.
struct AvInputDeleter
{
    void operator()(AVFormatContext *context) const;
};
// Closes the file of an output context, when open, and frees the context.
struct AvOutputDeleter
{
    void operator()(AVFormatContext *context) const;
};
struct AvCodecDeleter
{
    void operator()(AVCodecContext *context) const;
};
struct AvFrameDeleter
{
    void operator()(AVFrame *frame) const;
};
struct AvPacketDeleter
{
    void operator()(AVPacket *packet) const;
};
struct AvDictionaryDeleter
{
    void operator()(AVDictionary *dictionary) const;
};
struct SwsDeleter
{
    void operator()(SwsContext *context) const;
};
struct SwrDeleter
{
    void operator()(SwrContext *context) const;
};

using AvInputPtr = std::unique_ptr<AVFormatContext, AvInputDeleter>;
using AvOutputPtr = std::unique_ptr<AVFormatContext, AvOutputDeleter>;
using AvCodecPtr = std::unique_ptr<AVCodecContext, AvCodecDeleter>;
using AvFramePtr = std::unique_ptr<AVFrame, AvFrameDeleter>;
using AvPacketPtr = std::unique_ptr<AVPacket, AvPacketDeleter>;
using AvDictionaryPtr = std::unique_ptr<AVDictionary, AvDictionaryDeleter>;
using SwsPtr = std::unique_ptr<SwsContext, SwsDeleter>;
using SwrPtr = std::unique_ptr<SwrContext, SwrDeleter>;

namespace Ffmpeg {

// Opens a local movie file (QuickTime/MP4 demuxers only, the "file" protocol only) and reads its stream
// information; none when it can't be read as a movie, with the library's error code in `failure` when given
// (AVERROR(ENOENT) for a path that is no readable file). `interrupt` (may be null) can cut the reading short.
AvInputPtr openMovie(const QString &path, const AVIOInterruptCB *interrupt = nullptr, int *failure = nullptr);

// The library's words for an error code ("No space left on device", "Invalid argument", ...).
QString errorText(int code);

// Receives each packet an encoder gives; the packet is the caller's to unref or move.
using PacketSink = std::function<Expected<void>(AVPacket *)>;
// Sends `frame` (null: the end of the stream, which drains the encoder) and hands every packet that is
// ready to `sink`. A failure carries `what` and the library's reason.
Expected<void> encode(
    AVCodecContext *encoder, const AVFrame *frame, AVPacket *scratch, const PacketSink &sink, const QString &what);

} // namespace Ffmpeg

// MovieWriter.h: writes encoded streams into a movie file through FFmpeg's muxers: the QuickTime ".mov" of
// recordings (optionally in fragments, so that a file cut off by a kill or a full disk plays up to its last
// fragment) and the MOV and MP4 exports. One thread at a time uses a writer.
#pragma once

#include "media/FfmpegOwners.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

class MovieWriter
{
public:
    struct Settings
    {
        QString path;
        QByteArray format = "mov"; // an FFmpeg muxer name: "mov", "mp4"
        // Cut a fragment at each video key frame and at least every second; the first one carries the
        // movie header.
        bool fragmented = false;
        // Move the index before the data when finishing ("+faststart"), so that a player can start at once.
        bool fastStart = false;
        // Options of the muxer itself, by name ("loop", "final_delay" of the GIF muxer).
        std::vector<std::pair<QByteArray, QByteArray>> muxerOptions;
    };

    // Creates (or truncates) the file; fails with the reason when it can't be written.
    static Expected<std::unique_ptr<MovieWriter>> open(const Settings &settings);
    MovieWriter(const MovieWriter &) = delete;
    MovieWriter &operator=(const MovieWriter &) = delete;
    // Closes the file without a trailer when finish() was not called.
    ~MovieWriter();

    // Whether the muxer wants codec headers out of band (set AV_CODEC_FLAG_GLOBAL_HEADER on encoders).
    bool wantsGlobalHeader() const;
    // Adds a stream with the parameters and time base of an open encoder; its index for write().
    Expected<int> addStream(const AVCodecContext *encoder);
    // Adds a stream that takes the packets of `source` (another file's stream) unchanged, in its time base.
    Expected<int> addCopiedStream(const AVStream *source);
    Expected<void> writeHeader();
    // Sets an option of the muxer that it reads late (the GIF muxer's "final_delay" at the end).
    void setMuxerOption(const QByteArray &name, const QByteArray &value);
    bool headerWritten() const { return m_headerWritten; }
    // Writes a packet whose timestamps are in its stream's encoder time base; packets of all streams are
    // interleaved by time. Takes the packet's data.
    Expected<void> write(AVPacket *packet, int stream);
    // Writes what is buffered and the trailer, and closes the file. Safe to call once the header is written.
    Expected<void> finish();

private:
    MovieWriter() = default;
    struct Stream;
    QString m_path;
    AvOutputPtr m_context;
    std::vector<std::unique_ptr<Stream>> m_streams;
    bool m_headerWritten = false;
    bool m_finished = false;
};

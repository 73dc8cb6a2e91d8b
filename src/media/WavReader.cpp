// WavReader.cpp: the RIFF chunk walk and the sample conversions, as FFmpeg's PCM decoders and converter do them.
#include "media/WavReader.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

// Limits the channel count a fmt chunk may declare.
constexpr int kMaxChannels = 64;
// The tail every extensible format's GUID shares after its two-byte format tag.
constexpr unsigned char kGuidTail[14] = {0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};

enum class Kind { Integer, Float };

struct Format
{
    Kind kind = Kind::Integer;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    int blockAlign = 0;
};

// The fields sit at fixed little-endian offsets: tag 0, channels 2, rate 4, block align 12, bits
// 14. The extensible form needs 40 bytes, with valid bits at 18 and the real tag at 24, followed
// by the shared tail.
std::optional<Format> parseFormat(const QByteArray &chunk)
{
    if (chunk.size() < 16)
        return std::nullopt;
    const auto *p = reinterpret_cast<const uchar *>(chunk.constData());
    int tag = qFromLittleEndian<quint16>(p);
    Format format;
    format.channels = qFromLittleEndian<quint16>(p + 2);
    format.rate = int(qFromLittleEndian<quint32>(p + 4));
    format.blockAlign = qFromLittleEndian<quint16>(p + 12);
    format.bits = qFromLittleEndian<quint16>(p + 14);
    // Valid bits may be 0 or equal to the container size; anything else (e.g. 20 bits in 24) is
    // rejected.
    if (tag == 0xFFFE) {
        if (chunk.size() < 40)
            return std::nullopt;
        const int validBits = qFromLittleEndian<quint16>(p + 18);
        if ((validBits != 0 && validBits != format.bits) || std::memcmp(p + 26, kGuidTail, sizeof kGuidTail) != 0)
            return std::nullopt;
        tag = qFromLittleEndian<quint16>(p + 24);
    }
    // Tag 1 is integer PCM and tag 3 IEEE float, the standard WAVE format tags.
    if (tag == 1 && (format.bits == 8 || format.bits == 16 || format.bits == 24 || format.bits == 32))
        format.kind = Kind::Integer;
    else if (tag == 3 && (format.bits == 32 || format.bits == 64))
        format.kind = Kind::Float;
    else
        return std::nullopt;
    // Requiring block align to equal channels × bits / 8 (stereo 24-bit: 6) makes each frame
    // exactly `channels` samples of bits / 8 bytes. The conversion loop relies on this.
    if (format.channels < 1 || format.channels > kMaxChannels || format.blockAlign != format.channels * format.bits / 8)
        return std::nullopt;
    return format;
}

// A parsed format only has these bit counts, so the final return 0 is not reached for one.
float sampleAt(const uchar *p, const Format &format)
{
    switch (format.bits) {
    case 8:
        // 8-bit samples are unsigned around 128: byte 0 gives −1, byte 255 gives 127/128.
        return float(int(*p) - 128) * (1.0f / 128);
    case 16:
        return float(qFromLittleEndian<qint16>(p)) * (1.0f / 32768);
    case 24: {
        // The three bytes go into the top of a 32-bit integer so the top byte carries the sign.
        // Bytes 00 00 80 give 0x80000000, which scales to −1.0.
        const qint32 value = qint32(quint32(p[0]) << 8 | quint32(p[1]) << 16 | quint32(p[2]) << 24);
        return float(value) * (1.0f / 2147483648.0f);
    }
    case 32:
        if (format.kind == Kind::Float) {
            const quint32 raw = qFromLittleEndian<quint32>(p);
            float value;
            std::memcpy(&value, &raw, 4);
            return value;
        }
        return float(qFromLittleEndian<qint32>(p)) * (1.0f / 2147483648.0f);
    case 64: {
        const quint64 raw = qFromLittleEndian<quint64>(p);
        double value;
        std::memcpy(&value, &raw, 8);
        // 64-bit float samples are narrowed to float.
        return float(value);
    }
    }
    return 0;
}

} // namespace

namespace WavReader {

std::optional<Samples> read(const QString &path, int rate, std::size_t maxFrames)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray riff = file.read(12);
    // A RIFF header is 12 bytes: "RIFF", a size this ignores, then "WAVE".
    if (riff.size() != 12 || !riff.startsWith("RIFF") || riff.mid(8, 4) != "WAVE")
        return std::nullopt;

    std::optional<Format> format;
    for (;;) {
        const QByteArray header = file.read(8);
        if (header.size() != 8)
            return std::nullopt; // no data chunk
        const quint32 size = qFromLittleEndian<quint32>(reinterpret_cast<const uchar *>(header.constData()) + 4);
        const QByteArray id = header.left(4);
        if (id == "fmt ") {
            // A second fmt chunk, one over 1024 bytes, or a rate other than `rate` gives none,
            // leaving resampling to the caller's other path.
            if (format || size > 1024)
                return std::nullopt;
            format = parseFormat(file.read(size));
            if (!format || format->rate != rate)
                return std::nullopt;
            // The fmt chunk's pad byte is skipped.
            if (size & 1)
                file.read(1);
            continue;
        } else if (id == "data") {
            // A data chunk before any fmt chunk gives none, since its samples can't be
            // interpreted.
            if (!format)
                return std::nullopt;
            const std::size_t inFile = std::size_t(std::max<qint64>(0, file.size() - file.pos()));
            // A writer that streams can't go back to fill in the size and leaves it at 0 or at the largest: FFmpeg
            // then reads to the end of the file, and so does this.
            const bool unknown = size == 0 || size == 0xFFFFFFFF;
            // Example: size 0 with 96000 bytes left and block align 4 gives 24000 frames. A
            // declared size larger than the file is cut to what is there, and never more than
            // 0x7fffffff bytes are taken.
            const std::size_t frames = std::min({unknown ? inFile : std::size_t(size), inFile, std::size_t(0x7fffffff)})
                / std::size_t(format->blockAlign);
            const std::size_t wanted = std::min(frames, maxFrames);
            const QByteArray bytes = file.read(qint64(wanted * std::size_t(format->blockAlign)));
            Samples samples;
            samples.channels = format->channels;
            // A short read gives fewer frames; a trailing partial frame is dropped by the
            // division.
            const std::size_t got = std::size_t(bytes.size()) / std::size_t(format->blockAlign);
            samples.interleaved.resize(got * std::size_t(format->channels));
            const auto *p = reinterpret_cast<const uchar *>(bytes.constData());
            const int step = format->bits / 8;
            for (float &sample : samples.interleaved) {
                sample = sampleAt(p, *format);
                p += step;
            }
            return samples;
        }
        // Chunks are padded to an even length.
        if (!file.seek(file.pos() + qint64(size) + qint64(size & 1)))
            return std::nullopt;
    }
}

} // namespace WavReader

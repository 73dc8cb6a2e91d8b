// WavReader.h: reads the WAV files the program writes and ships (integer or float PCM at 48 kHz) without the
// media libraries, so the sounds a start loads don't bring FFmpeg in. Anything else is left to FFmpeg.
#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace WavReader {

struct Samples
{
    int channels = 0;
    std::vector<float> interleaved; // frames of `channels` samples, full scale ±1
};

// The first `maxFrames` frames of the file, when it is a RIFF/WAVE file of integer PCM (8, 16, 24 or 32 bits)
// or IEEE float (32 or 64 bits), plain or in the extensible form, at `rate` Hz; none when it is not such a
// file (another container, a compressed or resampled one, a damaged header), for the caller to read some other
// way. A data chunk that claims more than the file holds gives the whole frames there are; one whose size was left
// unknown (0 or 0xFFFFFFFF) is read to the end of the file, as FFmpeg reads it.
std::optional<Samples> read(const QString &path, int rate, std::size_t maxFrames);

} // namespace WavReader

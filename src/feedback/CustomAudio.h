// CustomAudio.h: the audio work behind the user's own sounds: reading any audio file as mono 48 kHz
// samples, cleaning it up into a short normalised click, and writing it as a 48 kHz mono float WAV.
#pragma once

#include "base/Expected.h"

#include <QString>

#include <optional>
#include <vector>

namespace CustomAudio {

constexpr int kSampleRate = 48000;
constexpr std::size_t kMaxFrames = 14400; // 0.3 s after clean-up

enum class ImportError { Unreadable, Silent };
QString description(ImportError error);

// At most `maxSeconds` of the file as mono 48 kHz samples, or why there are none.
Expected<std::vector<float>> read(const QString &path, double maxSeconds);
// Trims the silence before the onset (keeping 1 ms), caps at 0.3 s, cuts 5 ms after the last sample
// above -50 dB of the peak, fades the end and normalises the peak to 0.8. Fails with Silent.
Expected<std::vector<float>> process(std::vector<float> samples);
// Writes a WAV file (IEEE float, 32 bit, 48000 Hz, one channel). The file is written beside its final
// name and renamed over it, so a failed write leaves an earlier file as it was.
Expected<void> write(const std::vector<float> &samples, const QString &path);

} // namespace CustomAudio

// AudioFileReader.h: reads an audio file the user (or the resources) hands us as mono samples at
// 48 kHz. Local files only, audio formats only; a damaged or hostile file gives none rather than a
// crash or a hang: opening and reading are bounded in time and in the number of frames kept.
#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace AudioFileReader {

constexpr int kSampleRate = 48000;

// At most `maxSeconds` of the file (counted at its own rate), mixed to mono as the average of its
// channels and resampled to 48 kHz; none when the file can't be opened or decoded or yields no frames.
std::optional<std::vector<float>> readMono(const QString &path, double maxSeconds, double timeoutSeconds = 5.0);

} // namespace AudioFileReader

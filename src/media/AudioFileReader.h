// AudioFileReader.h: reads an audio file the user (or the resources) hands us as mono samples at
// 48 kHz. Local files only, audio formats only; a damaged or hostile file gives none rather than a
// crash or a hang: opening and reading are bounded in time and in the number of frames kept.
#pragma once

#include "base/Expected.h"

#include <QString>

#include <vector>

namespace AudioFileReader {

constexpr int kSampleRate = 48000;

// At most `maxSeconds` of the file (counted at its own rate), mixed to mono as the average of its
// channels and resampled to 48 kHz. Fails, saying why in a few words ("it holds no audio"), when the file
// can't be opened or decoded or yields no frames; logs nothing, so the caller reports it once, with what
// follows from it. Values that are not numbers become silence, and a sound beyond full scale is scaled to
// the level an import gives (a peak of 0.8): both are logged, naming the file.
Expected<std::vector<float>> readMono(const QString &path, double maxSeconds, double timeoutSeconds = 5.0);

} // namespace AudioFileReader

// AudioFileReader.h: reads an audio file the user (or the resources) hands us as mono samples at
// 48 kHz. Local files only, audio formats only; a damaged or hostile file gives none rather than a
// crash or a hang: opening and reading are bounded in time and in the number of frames kept. The WAV files the
// program writes and ships (PCM at 48 kHz) are read without FFmpeg; anything else loads it (MediaLibraries)
// and fails, saying what is missing, when it can't be loaded.
#pragma once

#include "base/Expected.h"

#include <QString>

#include <vector>

namespace AudioFileReader {

constexpr int kSampleRate = 48000;

// At most `maxSeconds` of the file (counted at its own rate), mixed to mono as the average of its
// channels and resampled to 48 kHz. Fails, saying why in a few words ("it holds no audio"), when the file
// can't be opened or decoded or yields no frames; logs nothing, so the caller reports it once, with what
// follows from it. Values that are not numbers become silence, and a sound beyond full scale at 48 kHz
// (converting the rate can take a sound at full scale beyond it) is scaled to the level an import gives (a
// peak of 0.8): both are logged, naming the file.
Expected<std::vector<float>> readMono(const QString &path, double maxSeconds, double timeoutSeconds = 5.0);

} // namespace AudioFileReader

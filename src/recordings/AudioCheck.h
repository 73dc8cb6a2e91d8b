// AudioCheck.h: whether a movie's sound track holds anything audible, asked after a recording with the
// computer audio was saved, so the preview can warn of a silent recording. Reads the first audio stream
// on a pool thread for at most its first 600 s and stops at the first audible sample. Nothing is logged.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace AudioCheck {

enum class Result {
    Sound,
    Silent, // also when reading stopped early on an error
    NoAudioTrack, // also when the file can't be opened as a movie
    Unknown, // the sound can't be decoded here
};

constexpr double kWindowSeconds = 600;
constexpr float kAudibleThreshold = 0.001f; // a sample must be louder than this; exactly this is silent

// Any thread.
Result checkNow(const QString &moviePath);
// `done` runs on the main thread while `context` exists. [main]
void check(const QString &moviePath, const QObject *context, std::function<void(Result)> done);

} // namespace AudioCheck

// AudioCheck.cpp: decodes to float through the movie reader and looks for one audible sample.
#include "recordings/AudioCheck.h"

#include "base/Background.h"
#include "media/MovieReader.h"

#include <algorithm>
#include <cmath>

namespace AudioCheck {

namespace {

    // Decoding ten minutes of sound takes a few seconds; the deadline only stops a file that hangs.
    constexpr double kDeadlineSeconds = 120;

} // namespace

Result checkNow(const QString &moviePath)
{
    const std::unique_ptr<MovieReader> reader = MovieReader::open(moviePath, kDeadlineSeconds);
    if (!reader)
        return Result::NoAudioTrack;
    switch (reader->startAudio()) {
    case MovieReader::AudioStart::NoAudio:
        return Result::NoAudioTrack;
    case MovieReader::AudioStart::DecoderFailed:
        return Result::Unknown;
    case MovieReader::AudioStart::Ready:
        break;
    }
    bool audible = false;
    // A reading that fails part-way ends as silent, like one that finds nothing.
    reader->readAudio(kWindowSeconds, [&audible](std::span<const float> samples) {
        audible = std::any_of(samples.begin(), samples.end(), [](float s) { return std::fabs(s) > kAudibleThreshold; });
        return !audible;
    });
    return audible ? Result::Sound : Result::Silent;
}

void check(const QString &moviePath, const QObject *context, std::function<void(Result)> done)
{
    Background::run(
        context, [moviePath] { return checkNow(moviePath); }, std::move(done));
}

} // namespace AudioCheck

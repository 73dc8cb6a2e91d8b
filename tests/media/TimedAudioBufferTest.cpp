// TimedAudioBufferTest.cpp: placing a source's blocks on the clock: contiguous blocks with jitter stay
// contiguous, a late block leaves silence before it, an early block loses its overlap, spans before or after
// the held sound read as silence, and unread sound beyond the kept length goes oldest first.
#include "media/TimedAudioBuffer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr double kRate = TimedAudioBuffer::kSampleRate;

// `frames` stereo frames numbered from `first` (both channels carry the number).
std::vector<float> numbered(int first, int frames)
{
    std::vector<float> samples;
    for (int i = 0; i < frames; ++i) {
        samples.push_back(float(first + i));
        samples.push_back(float(first + i));
    }
    return samples;
}

std::vector<float> readLeft(TimedAudioBuffer &buffer, double time, int frames)
{
    std::vector<float> out(std::size_t(frames) * 2, -1.0f);
    buffer.read(time, out.data(), std::size_t(frames));
    std::vector<float> left;
    for (int i = 0; i < frames; ++i)
        left.push_back(out[std::size_t(i) * 2]);
    return left;
}

TEST(TimedAudioBuffer, PlacesBlocksByTheirCaptureTime)
{
    struct Case
    {
        const char *what;
        double secondBlockTime; // the first block of 100 frames starts at 10.0 s
        std::vector<float> expected; // frames 98..103 of the span from 10.0 s
    };
    const Case cases[] = {
        {"jitter within the tolerance is ignored", 10.0 + 100 / kRate + 0.01, {98, 99, 1, 2, 3, 4}},
        {"a late block leaves silence", 10.0 + 102 / kRate + 0.05, {98, 99, 0, 0, 0, 0}},
        {"an early block loses its overlap", 10.0 + 100 / kRate - 0.05, {98, 99, 2401, 2402, 2403, 2404}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TimedAudioBuffer buffer;
        buffer.append(numbered(0, 100).data(), 100, 10.0);
        buffer.append(numbered(1, 3000).data(), 3000, c.secondBlockTime);
        const std::vector<float> span = readLeft(buffer, 10.0, 104);
        EXPECT_EQ(std::vector<float>(span.end() - 6, span.end()), c.expected);
    }
}

TEST(TimedAudioBuffer, ReadsSilenceWhereNothingIsHeldAndLetsGoOfWhatWasRead)
{
    TimedAudioBuffer buffer;
    EXPECT_EQ(readLeft(buffer, 5.0, 3), std::vector<float>({0, 0, 0}));
    buffer.append(numbered(1, 10).data(), 10, 5.0);
    EXPECT_DOUBLE_EQ(buffer.end(), 5.0 + 10 / kRate);
    // Two frames before the sound, then its first three.
    EXPECT_EQ(readLeft(buffer, 5.0 - 2 / kRate, 5), std::vector<float>({0, 0, 1, 2, 3}));
    // Read once, the sound is gone: reading the same span again gives silence; the rest is still there.
    EXPECT_EQ(readLeft(buffer, 5.0 - 2 / kRate, 5), std::vector<float>({0, 0, 0, 0, 0}));
    EXPECT_EQ(readLeft(buffer, 5.0 + 3 / kRate, 9), std::vector<float>({4, 5, 6, 7, 8, 9, 10, 0, 0}));
    // A block right after what was read continues it.
    buffer.append(numbered(11, 2).data(), 2, 5.0 + 10 / kRate + 0.02);
    EXPECT_EQ(readLeft(buffer, 5.0 + 10 / kRate, 3), std::vector<float>({11, 12, 0}));
}

TEST(TimedAudioBuffer, KeepsOnlyTheNewestUnreadSound)
{
    TimedAudioBuffer buffer(0.001); // 48 frames
    buffer.append(numbered(0, 100).data(), 100, 1.0);
    EXPECT_EQ(readLeft(buffer, 1.0 + 51 / kRate, 2), std::vector<float>({0, 52}));
}

} // namespace

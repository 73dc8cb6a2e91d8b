// RecordingSessionTest.cpp: the movie size rule: the longest side at most 3840, both sides even and rounded
// down, none below 2.
#include "media/RecordingSession.h"

#include <gtest/gtest.h>

namespace {

TEST(RecordingSession, OutputSize)
{
    struct Case
    {
        QSizeF size;
        double scale;
        QSize expected;
    };
    const Case cases[] = {
        {{2560, 1440}, 2.0, {3840, 2160}},
        {{301, 201}, 1.0, {300, 200}},
        {{1, 100}, 1.0, {2, 100}},
        {{1365, 767}, 1.0, {1364, 766}},
        {{1920, 1080}, 1.0, {1920, 1080}},
        {{1080, 4000}, 1.0, {1036, 3840}},
        {{0.5, 0.5}, 1.0, {2, 2}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.width() << "x" << c.size.height() << "@" << c.scale);
        EXPECT_EQ(RecordingSession::outputSize(c.size, c.scale), c.expected);
    }
}

} // namespace

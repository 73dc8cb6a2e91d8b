// FFmpeg's own messages arrive in the program's log format one level below FFmpeg's (warnings as info, errors
// as notices, fatal ones as errors), a line given in pieces as one line, chatter below warnings not at all;
// under the category the calling thread's scope names (the innermost), and without one under
// "screen-recording", also on other threads while a scope lives. Routed before FFmpeg is loaded, as the program
// does.
#include "media/FfmpegLog.h"
#include "media/MediaLibraries.h"

#include "base/Log.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <thread>

extern "C" {
#include <libavutil/log.h>
}

TEST(FfmpegLog, MessagesComeOneLevelLowerUnderTheCategoryOfTheirWork)
{
    FfmpegLog::route();
    ASSERT_TRUE(MediaLibraries::load());
    LogCapture log;
    av_log(nullptr, AV_LOG_INFO, "chatter\n");
    av_log(nullptr, AV_LOG_WARNING, "a damaged frame %d\n", 7);
    av_log(nullptr, AV_LOG_ERROR, "could not ");
    av_log(nullptr, AV_LOG_ERROR, "decode\n");
    av_log(nullptr, AV_LOG_FATAL, "out of memory\n");
    {
        const FfmpegLog::Scope sounds(lcSound());
        av_log(nullptr, AV_LOG_WARNING, "a recorded sound\n");
        {
            const FfmpegLog::Scope custom(lcCustomSounds());
            av_log(nullptr, AV_LOG_ERROR, "a custom sound\n");
        }
        std::thread([] { av_log(nullptr, AV_LOG_WARNING, "another thread\n"); }).join();
        av_log(nullptr, AV_LOG_WARNING, "the outer scope again\n");
    }
    av_log(nullptr, AV_LOG_WARNING, "no scope\n");
    av_log_set_callback(av_log_default_callback);

    const QStringList lines = log.lines();
    EXPECT_EQ(lines,
        (QStringList {QStringLiteral("zinnet[screen-recording] info: a damaged frame 7"),
            QStringLiteral("zinnet[screen-recording] notice: could not decode"),
            QStringLiteral("zinnet[screen-recording] error: out of memory"),
            QStringLiteral("zinnet[sound] info: a recorded sound"),
            QStringLiteral("zinnet[custom-sounds] notice: a custom sound"),
            QStringLiteral("zinnet[screen-recording] info: another thread"),
            QStringLiteral("zinnet[sound] info: the outer scope again"),
            QStringLiteral("zinnet[screen-recording] info: no scope")}));
}

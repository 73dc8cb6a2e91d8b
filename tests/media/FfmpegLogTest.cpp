// FFmpeg's own messages arrive in the program's log format under "sound": warnings as notices, errors as
// errors, a line given in pieces as one line, and chatter below warnings not at all.
#include "media/FfmpegLog.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/log.h>
}

TEST(FfmpegLog, WarningsAndErrorsGoThroughTheProgramsLog)
{
    LogCapture log;
    FfmpegLog::route();
    av_log(nullptr, AV_LOG_INFO, "chatter\n");
    av_log(nullptr, AV_LOG_WARNING, "a damaged frame %d\n", 7);
    av_log(nullptr, AV_LOG_ERROR, "could not ");
    av_log(nullptr, AV_LOG_ERROR, "decode\n");
    av_log_set_callback(av_log_default_callback);

    const QStringList lines = log.lines();
    EXPECT_EQ(lines,
        (QStringList {QStringLiteral("zinnet[sound] notice: a damaged frame 7"),
            QStringLiteral("zinnet[sound] error: could not decode")}));
}

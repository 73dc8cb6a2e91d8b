// FFmpeg's own messages arrive in the program's log format one level below FFmpeg's (warnings as info, errors
// as notices, fatal ones as errors), a line given in pieces as one line, chatter below warnings not at all;
// under the category the calling thread's scope names (the innermost), and without one under
// "screen-recording", also on other threads while a scope lives. Routed before FFmpeg is loaded, as the program
// does. The warnings the program's own work always brings come at debug level, only from their own speaker
// and only as warnings; a real x264 encode with key frames forced as a recording forces them logs nothing above
// debug level.
#include "media/CaptureSession.h"
#include "media/FfmpegLog.h"
#include "media/MediaLibraries.h"
#include "media/VideoEncoder.h"

#include "base/Log.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libavutil/version.h>
}

namespace {

// What FFmpeg's own logging context starts with: the class that names the speaker in the line's prefix.
struct Speaker
{
    explicit Speaker(const char *name)
    {
        avClass.class_name = name;
        avClass.item_name = av_default_item_name;
        avClass.version = LIBAVUTIL_VERSION_INT;
    }
    AVClass avClass {};
    const AVClass *context = &avClass;
};

} // namespace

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

TEST(FfmpegLog, TheWarningsOfTheOrdinaryWorkComeAtDebugLevel)
{
    FfmpegLog::route();
    ASSERT_TRUE(MediaLibraries::load());
    Speaker palettegen("Parsed_palettegen_1");
    Speaker x264("libx264");
    Speaker mov("mov");
    const struct
    {
        Speaker *speaker;
        int level;
        const char *text;
        const char *logged; // the level it comes at
    } cases[] = {
        {&palettegen, AV_LOG_WARNING, "Duped color: FF00FEFF\n", "debug"},
        {&x264, AV_LOG_WARNING, "forced frame type (1) at 120 was changed to frame type (2)\n", "debug"},
        {&x264, AV_LOG_WARNING, "non-strictly-monotonic PTS\n", "info"},
        {&palettegen, AV_LOG_ERROR, "Duped color: FF00FEFF\n", "notice"},
        {&mov, AV_LOG_WARNING, "Duped color: FF00FEFF\n", "info"},
        {nullptr, AV_LOG_WARNING, "forced frame type (1) at 120 was changed to frame type (2)\n", "info"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        LogCapture log;
        log.showDebug(lcScreenRecording());
        av_log(c.speaker ? &c.speaker->context : nullptr, c.level, "%s", c.text);
        const QString prefix = c.speaker
            ? QString::asprintf("[%s @ %p] ", c.speaker->avClass.class_name, static_cast<void *>(&c.speaker->context))
            : QString();
        EXPECT_EQ(log.lines().join(u'\n').toStdString(),
            QStringLiteral("zinnet[screen-recording] %1: %2%3")
                .arg(QLatin1StringView(c.logged), prefix, QString::fromLatin1(c.text).trimmed())
                .toStdString());
    }
    av_log_set_callback(av_log_default_callback);
}

TEST(FfmpegLog, ARecordingsEncodeLogsNothingAboveDebugLevel)
{
    FfmpegLog::route();
    ASSERT_TRUE(MediaLibraries::load());
    VideoEncoder::Settings settings;
    settings.size = QSize(64, 64);
    settings.preset = CaptureSession::kPreset;
    LogCapture log;
    log.showDebug(lcScreenRecording());
    {
        Expected<std::unique_ptr<VideoEncoder>> encoder = VideoEncoder::open(settings);
        ASSERT_TRUE(encoder) << encoder.error().message.toStdString();
        const AvFramePtr frame = (*encoder)->newFrame();
        ASSERT_TRUE(frame);
        for (int plane = 0; plane < 3; ++plane)
            std::memset(frame->data[plane], 128, std::size_t(frame->linesize[plane]) * (plane ? 32 : 64));
        int packets = 0;
        const Ffmpeg::PacketSink sink = [&packets](AVPacket *) {
            ++packets;
            return Expected<void>();
        };
        // Past two key-frame intervals: a key frame is forced at each.
        for (int pts = 0; pts <= 2 * settings.keyInterval; ++pts)
            ASSERT_TRUE((*encoder)->send(frame.get(), pts, sink));
        ASSERT_TRUE((*encoder)->finish(sink));
        EXPECT_EQ(packets, 2 * settings.keyInterval + 1);
    } // closing the encoder logs x264's summary
    av_log_set_callback(av_log_default_callback);

    const QStringList lines = log.lines();
    EXPECT_GT(lines.filter(QStringLiteral("forced frame type")).size(), 0)
        << "x264 no longer remarks on the forced key frames: is the test still one?";
    for (const QString &line : lines)
        EXPECT_TRUE(line.startsWith(QStringLiteral("zinnet[screen-recording] debug: [libx264 @ ")))
            << line.toStdString();
}

// YuvFrame.h: an empty 4:2:0 frame of a given size, with its planes allocated, for the converter tests.
#pragma once

#include "media/FfmpegOwners.h"

#include <QSize>

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

inline AvFramePtr yuvFrame(QSize size)
{
    AvFramePtr frame(av_frame_alloc());
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = size.width();
    frame->height = size.height();
    EXPECT_GE(av_frame_get_buffer(frame.get(), 0), 0);
    return frame;
}

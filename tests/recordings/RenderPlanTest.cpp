// RenderPlanTest.cpp: the output-size and frame-rate rules of the makers and what each plan holds: size,
// rate and the camera's crop for an output time.
#include "recordings/RenderPlan.h"

#include <gtest/gtest.h>

// Each table-driven case puts its source size or nominal rate in a scoped trace, so a failing row
// names itself. The maker test builds zoom, preview and clip plans from one shared 1920x1080,
// 59.94 source, so any difference between them comes only from the maker and its camera style.
TEST(RenderPlan, ScalesDownToEvenSides)
{
    struct Case
    {
        QSize source;
        int maxWidth, maxHeight;
        QSize output;
    };
    // Odd sides round up to even: 1001x601 becomes 1002x602 and 1x1 becomes 2x2. For 3456x2234 the
    // height limit governs: 3456*2160/2234 is about 3341.5, so the width becomes 3342.
    const Case cases[] = {
        {{1920, 1080}, 3840, 2160, {1920, 1080}},
        {{5120, 2880}, 3840, 2160, {3840, 2160}},
        {{2880, 5120}, 3840, 2160, {2160, 3840}},
        {{3456, 2234}, 3840, 2160, {3342, 2160}},
        {{1001, 601}, 3840, 2160, {1002, 602}},
        {{1, 1}, 3840, 2160, {2, 2}},
        {{1920, 1080}, 1280, 1280, {1280, 720}},
        {{3024, 1964}, 1280, 1280, {1280, 832}},
        {{1080, 1920}, 1280, 1280, {720, 1280}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.source.width() << "x" << c.source.height());
        EXPECT_EQ(RenderPlan::outputSize(c.source, c.maxWidth, c.maxHeight), c.output);
    }
}

TEST(RenderPlan, RoundsTheRateIntoTwentyFourToSixty)
{
    // Whole frames clamped to 24..60: 120 becomes 60, 24.5 rounds up to 25, and both 0 and NaN
    // fall to 24.
    const std::pair<double, int> cases[] = {{29.97, 30}, {23.976, 24}, {59.94, 60}, {120, 60}, {0, 24}, {24.5, 25},
        {std::numeric_limits<double>::quiet_NaN(), 24}};
    for (const auto &[nominal, rate] : cases) {
        SCOPED_TRACE(nominal);
        EXPECT_EQ(RenderPlan::frameRate(nominal), rate);
    }
}

TEST(RenderPlan, EachMakerHoldsItsSizeRateAndCamera)
{
    const RenderPlan::Source source {{1920, 1080}, 59.94, 4};
    const RenderPlan zoom = RenderPlan::zoom(source, std::nullopt);
    EXPECT_EQ(zoom.outputSize(), QSize(1920, 1080));
    EXPECT_EQ(zoom.frameRate(), 60);
    EXPECT_EQ(zoom.crop(1), QRectF(0, 0, 1920, 1080));

    const RenderPlan preview = RenderPlan::preview(source, std::nullopt, CameraPath::Style::follow(2));
    EXPECT_EQ(preview.outputSize(), QSize(1280, 720));
    // At time 2 the crop is half the source on each side and centred: (1920-960)/2 = 480 and
    // (1080-540)/2 = 270.
    EXPECT_EQ(preview.crop(2), QRectF(480, 270, 960, 540));

    const RenderPlan clip = RenderPlan::clip(source, std::nullopt);
    EXPECT_EQ(clip.outputSize(), QSize(1080, 1920));
    EXPECT_EQ(clip.frameRate(), 30);
    // A 9:16 slice of the full height: 1080*1080/1920 = 607.5 wide, centred at (1920-607.5)/2 =
    // 656.25.
    EXPECT_EQ(clip.crop(3), QRectF(656.25, 0, 607.5, 1080));
    EXPECT_EQ(clip.sourceSize(), QSize(1920, 1080));
}

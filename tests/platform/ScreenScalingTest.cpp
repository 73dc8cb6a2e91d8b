// Physical and logical pixels on desktops whose screens have different scales: each screen keeps its
// top-left corner and divides its size by its scale.
#include "platform/ScreenScaling.h"

#include <gtest/gtest.h>

TEST(ScreenScaling, MapsThroughTheScreenThatHoldsThePoint)
{
    // A 2560x1440 screen at 2x (1280x720 logical) and a 1920x1080 screen at 1x to its right.
    const QList<ScreenScale> screens = {{QRectF(0, 0, 1280, 720), 2.0}, {QRectF(2560, 0, 1920, 1080), 1.0}};
    struct Case {
        QPointF physical, logical;
    };
    const Case cases[] = {
        {{0, 0}, {0, 0}},
        {{2000, 1000}, {1000, 500}},
        {{2559, 1439}, {1279.5, 719.5}},
        {{2560, 0}, {2560, 0}}, // the seam belongs to the screen that starts there
        {{3000, 500}, {3000, 500}},
        {{-10, 100}, {-5, 50}}, // off every screen: the nearest one
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.physical.x());
        EXPECT_EQ(ScreenScaling::toLogical(c.physical, screens), c.logical);
        EXPECT_EQ(ScreenScaling::toPhysical(c.logical, screens), c.physical);
    }
}

TEST(ScreenScaling, WithoutScreensOrWithNonsenseScalesPointsStay)
{
    EXPECT_EQ(ScreenScaling::toLogical(QPointF(12, 34), {}), QPointF(12, 34));
    EXPECT_EQ(ScreenScaling::toPhysical(QPointF(12, 34), {}), QPointF(12, 34));
    const QList<ScreenScale> broken = {{QRectF(0, 0, 100, 100), 0.0}};
    EXPECT_EQ(ScreenScaling::toLogical(QPointF(50, 50), broken), QPointF(50, 50));
}

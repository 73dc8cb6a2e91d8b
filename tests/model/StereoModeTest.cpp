// The pan law: its values at the edges, centre and quarter of the desktop, clamping outside it, a desktop
// that starts left of the origin, and the cases that give the centre.
#include "model/StereoMode.h"

#include <gtest/gtest.h>

TEST(StereoMode, PansAlongASmoothCurve)
{
    const struct {
        StereoMode mode;
        double x, left, width, pan;
    } cases[] = {
        {StereoMode::Subtle, 0, 0, 1000, -0.45},
        {StereoMode::Subtle, 500, 0, 1000, 0},
        {StereoMode::Subtle, 250, 0, 1000, -0.45 * 0.6875},
        {StereoMode::Subtle, 1000, 0, 1000, 0.45},
        {StereoMode::Subtle, -300, 0, 1000, -0.45},
        {StereoMode::Wide, 5000, 0, 1000, 0.8},
        {StereoMode::Wide, 750, 0, 1000, 0.8 * 0.6875},
        {StereoMode::Wide, 0, -1920, 3840, 0},
        {StereoMode::Off, 0, 0, 1000, 0},
        {StereoMode::Wide, 10, 0, 0, 0},
        {StereoMode::Wide, 10, 0, -5, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_NEAR(stereoPan(c.mode, c.x, c.left, c.width), c.pan, 1e-12);
    }
}

// ThemeTestSupport.h: what the theme's tests share: virtual time for every animation, a forced appearance and
// Reduce Motion that are lifted again afterwards, and colour arithmetic for pixel checks.
#pragma once

#include "base/Scheduler.h"
#include "platform/Appearance.h"
#include "theme/AnimatedValue.h"

#include <QColor>

#include <gtest/gtest.h>

#include <cmath>

// Installs a VirtualScheduler for all animations and a known appearance for the test's lifetime. Widgets
// made in a test must be gone before this fixture's TearDown (declare them inside the test body).
class ThemeFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AnimatedValue::setScheduler(&scheduler);
        Appearance::shared().overrideColorScheme(ColorScheme::Light);
        Appearance::shared().overrideReduceMotion(false);
    }
    void TearDown() override
    {
        AnimatedValue::setScheduler(nullptr);
        Appearance::shared().overrideColorScheme(std::nullopt);
        Appearance::shared().overrideReduceMotion(std::nullopt);
    }

    // Advances virtual time in frame-sized steps, as the frame timer would.
    void advance(double seconds) { scheduler.advance(seconds); }

    VirtualScheduler scheduler;
};

// `over` drawn over the opaque `under`, as 8-bit colour.
inline QColor over(const QColor &over, const QColor &under)
{
    const double a = over.alphaF();
    const auto mix = [a](double top, double bottom) { return int(std::lround((top * a + bottom * (1 - a)) * 255)); };
    return QColor(mix(over.redF(), under.redF()), mix(over.greenF(), under.greenF()), mix(over.blueF(), under.blueF()));
}

// Whether two opaque colours match within `tolerance` per channel.
inline ::testing::AssertionResult sameColor(const QColor &actual, const QColor &expected, int tolerance = 2)
{
    const int worst = std::max({std::abs(actual.red() - expected.red()), std::abs(actual.green() - expected.green()),
        std::abs(actual.blue() - expected.blue())});
    if (worst <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << actual.name().toStdString() << ", expected "
                                         << expected.name().toStdString() << " (tolerance " << tolerance << ")";
}

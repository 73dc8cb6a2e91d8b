// The ripple renderer in virtual time: when units are recycled for each style and speed, the pool of 12
// (the thirteenth ripple cuts off the oldest), a second press of a held button, the 1.6 s safety timer,
// echo rules, the release that waits for the press squash, reduced motion, line widths, colours that
// apply from the next press, the settings mapping, and the frame timer stopping once all is still.
// Pixels are checked in RipplePixelTest.cpp.
#include "RippleStage.h"

#include "model/Runtime.h"
#include "model/Settings.h"
#include "support/TempDefaults.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Style = Settings::RippleStyle;

// Seconds from a press (released at once) until its unit is back in the idle list.
double recycleTime(Style style, double timeScale, bool releaseWithEcho)
{
    RippleStage stage;
    stage.renderer.setStyle(style);
    stage.renderer.setTimeScale(timeScale);
    const double start = stage.now();
    stage.renderer.press(Button::Left, {100, 100}, stage.layer());
    if (releaseWithEcho)
        stage.renderer.release(Button::Left, QPointF(100, 100), stage.layer());
    else
        stage.renderer.release(Button::Left, std::nullopt, nullptr);
    while (!stage.renderer.activeUnits().empty() && stage.now() - start < 3)
        stage.scheduler.advance(0.0005);
    return stage.now() - start;
}

const RippleUnit &onlyActive(const RippleStage &stage)
{
    EXPECT_EQ(stage.renderer.activeUnits().size(), 1u);
    return *stage.renderer.activeUnits().front();
}

bool hasEcho(const RippleUnit &unit)
{
    return unit.echoGroup.animation(QStringLiteral("opacity")) != nullptr;
}

} // namespace

TEST(RippleRenderer, RecyclesEachStyleAfterItsLife)
{
    struct Case
    {
        const char *name;
        Style style;
        double timeScale;
        bool echo;
        double seconds;
    };
    const Case cases[] = {
        {"ring", Style::Ring, 1, false, 0.48},
        {"ring with its echo", Style::Ring, 1, true, 0.48},
        {"double ring", Style::DoubleRing, 1, false, 0.55},
        {"glow", Style::Glow, 1, false, 0.48},
        // The release spring (from 0.09 s for 0.2 s) outlasts the dot's 0.16 s life; the echo lasts longer.
        {"dot", Style::Dot, 1, false, 0.31},
        {"dot with its echo", Style::Dot, 1, true, 0.35},
        {"relaxed ring", Style::Ring, 1.4, false, 0.46 * 1.4 + 0.02},
        {"snappy double ring", Style::DoubleRing, 0.72, false, 0.53 * 0.72 + 0.02},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(recycleTime(c.style, c.timeScale, c.echo), c.seconds, 0.001);
    }
}

TEST(RippleRenderer, TheThirteenthRippleCutsOffTheOldest)
{
    RippleStage stage;
    // The left button stays down; the right button is pressed twelve times quickly.
    stage.renderer.press(Button::Left, {10, 10}, stage.layer());
    const RippleUnit *oldest = stage.renderer.heldUnit(Button::Left);
    for (int i = 1; i <= 12; ++i) {
        stage.scheduler.advance(0.01);
        stage.renderer.press(Button::Right, {10.0 + 20 * i, 10}, stage.layer());
    }
    EXPECT_EQ(stage.renderer.unitsCreated(), 12);
    EXPECT_EQ(stage.renderer.activeUnits().size(), 12u);
    EXPECT_EQ(stage.layer()->sublayers().size(), 12u);
    // The held left ripple was the oldest: its unit now draws the newest right ripple.
    EXPECT_EQ(stage.renderer.heldUnit(Button::Left), nullptr);
    EXPECT_EQ(stage.renderer.heldUnit(Button::Right), oldest);
    EXPECT_EQ(oldest->container.position(), QPointF(250, 10));
    stage.renderer.release(Button::Left, QPointF(10, 10), stage.layer()); // finds nothing

    // Once all have finished, the units wait idle and are taken again before any new one is made.
    stage.renderer.release(Button::Right, std::nullopt, nullptr);
    stage.scheduler.advance(2);
    EXPECT_TRUE(stage.renderer.activeUnits().empty());
    EXPECT_EQ(stage.renderer.idleUnits().size(), 12u);
    stage.renderer.press(Button::Other, {5, 5}, stage.layer());
    EXPECT_EQ(stage.renderer.unitsCreated(), 12);
}

TEST(RippleRenderer, ASecondPressOfAHeldButtonFinishesTheFirstWithoutEcho)
{
    RippleStage stage;
    stage.renderer.press(Button::Left, {100, 100}, stage.layer());
    const RippleUnit *first = stage.renderer.heldUnit(Button::Left);
    stage.scheduler.advance(0.2);
    stage.renderer.press(Button::Left, {100, 100}, stage.layer());
    const RippleUnit *second = stage.renderer.heldUnit(Button::Left);
    ASSERT_NE(second, first);
    EXPECT_EQ(stage.renderer.activeUnits().size(), 2u);
    EXPECT_NE(first->dot.animation(QStringLiteral("spring")), nullptr);
    EXPECT_FALSE(hasEcho(*first));

    // An ordinary release at the press point does draw the echo, centred on the press.
    stage.renderer.release(Button::Left, QPointF(100, 100), stage.layer());
    EXPECT_TRUE(hasEcho(*second));
    EXPECT_EQ(second->echoGroup.position(), QPointF(0, 0));
}

TEST(RippleRenderer, EchoOnlyInTheLayerOfThePressAndWhenOn)
{
    RippleStage stage;
    Layer otherPanel;
    struct Case
    {
        const char *name;
        bool echo;
        std::optional<QPointF> point;
        bool sameLayer;
        bool echoed;
        QPointF offset;
    };
    const Case cases[] = {
        {"same layer, moved", true, QPointF(130, 90), true, true, QPointF(30, -10)},
        {"another screen's layer", true, QPointF(100, 100), false, false, {}},
        {"outside every panel", true, std::nullopt, false, false, {}},
        {"echo off", false, QPointF(100, 100), true, false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        stage.renderer.setEcho(c.echo);
        stage.renderer.press(Button::Right, {100, 100}, stage.layer());
        const RippleUnit *unit = stage.renderer.heldUnit(Button::Right);
        Layer *releaseLayer = c.point ? (c.sameLayer ? stage.layer() : &otherPanel) : nullptr;
        stage.renderer.release(Button::Right, c.point, releaseLayer);
        EXPECT_EQ(hasEcho(*unit), c.echoed);
        if (c.echoed) {
            EXPECT_EQ(unit->echoGroup.position(), c.offset);
        }
        stage.scheduler.advance(1);
    }
}

TEST(RippleRenderer, SafetyTimerEndsAHoldAfterOnePointSixSeconds)
{
    RippleStage stage;
    stage.renderer.press(Button::Other, {50, 50}, stage.layer());
    stage.scheduler.advance(1.599);
    const RippleUnit *unit = stage.renderer.heldUnit(Button::Other);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->dot.animation(QStringLiteral("spring")), nullptr);
    stage.scheduler.advance(0.002);
    EXPECT_EQ(stage.renderer.heldUnit(Button::Other), nullptr);
    EXPECT_NE(unit->dot.animation(QStringLiteral("spring")), nullptr);
    EXPECT_FALSE(hasEcho(*unit));
    // It is recycled right after its release spring; the real release later finds nothing.
    stage.scheduler.advance(0.25);
    EXPECT_TRUE(stage.renderer.activeUnits().empty());
    stage.renderer.release(Button::Other, QPointF(50, 50), stage.layer());
    EXPECT_TRUE(stage.renderer.activeUnits().empty());
    EXPECT_FALSE(hasEcho(*unit));
}

TEST(RippleRenderer, ReleaseWaitsForThePressSquash)
{
    RippleStage stage;
    const double pressed = stage.now();
    stage.renderer.press(Button::Left, {100, 100}, stage.layer());
    stage.scheduler.advance(0.03);
    stage.renderer.release(Button::Left, QPointF(100, 100), stage.layer());
    const Layer &dot = onlyActive(stage).dot;
    // Until 0.09 s after the press the spring shows its first scale; then 1.08 at 35 % of its 0.2 s.
    EXPECT_NEAR(dot.presentation(pressed + 0.06).transform.scaleX, 0.82, 1e-6);
    EXPECT_NEAR(dot.presentation(pressed + 0.09 + 0.07).transform.scaleX, 1.08, 1e-3);
    EXPECT_NEAR(dot.presentation(pressed + 0.09 + 0.2).transform.scaleX, 0.001, 1e-6);
    // A release after the squash starts at once.
    stage.scheduler.advance(1);
    const double later = stage.now();
    stage.renderer.press(Button::Left, {100, 100}, stage.layer());
    stage.scheduler.advance(0.5);
    stage.renderer.release(Button::Left, QPointF(100, 100), stage.layer());
    EXPECT_NEAR(onlyActive(stage).dot.presentation(later + 0.5 + 0.07).transform.scaleX, 1.08, 1e-3);
}

TEST(RippleRenderer, ReducedMotionShowsAStillRingThatFades)
{
    RippleStage stage;
    stage.renderer.setReduceMotion(true);
    const double pressed = stage.now();
    stage.renderer.press(Button::Left, {100, 100}, stage.layer());
    EXPECT_EQ(stage.renderer.heldUnit(Button::Left), nullptr);
    const RippleUnit &unit = onlyActive(stage);
    EXPECT_FALSE(unit.ring.hasAnimations());
    EXPECT_NEAR(unit.ring.path().boundingRect().width(), 0.7 * 72, 1e-6);
    EXPECT_NEAR(unit.ringGroup.presentation(pressed).opacity, 0.8, 1e-6);
    EXPECT_EQ(unit.dot.opacity(), 0);
    stage.renderer.release(Button::Left, QPointF(100, 100), stage.layer()); // nothing to finish
    EXPECT_FALSE(hasEcho(unit));
    stage.scheduler.advance(0.219);
    EXPECT_EQ(stage.renderer.activeUnits().size(), 1u);
    stage.scheduler.advance(0.002);
    EXPECT_TRUE(stage.renderer.activeUnits().empty());

    // The dot style fades its dot instead.
    stage.renderer.setStyle(Style::Dot);
    stage.renderer.press(Button::Left, {100, 100}, stage.layer());
    const Layer &dot = onlyActive(stage).dot;
    EXPECT_NEAR(dot.presentation(stage.now()).opacity, 0.55, 1e-6);
    EXPECT_DOUBLE_EQ(dot.transform().scaleX, 1);
}

TEST(RippleRenderer, LineWidthsFollowDiameterAndThickness)
{
    struct Case
    {
        double diameter;
        double thickness;
        double stroke;
    };
    const Case cases[] = {{24, 1, 0.5}, {12, 1, 0.5}, {36, 1, 0.75}, {48, 1, 1}, {140, 1, 1}, {72, 1.6, 1.6},
        {72, 0.4, 0.4}, {24, 0.65, 0.325}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.diameter);
        SCOPED_TRACE(c.thickness);
        RippleStage stage;
        stage.renderer.setDiameter(c.diameter);
        stage.renderer.setThickness(c.thickness);
        stage.renderer.press(Button::Left, {100, 100}, stage.layer());
        const RippleUnit &unit = onlyActive(stage);
        EXPECT_NEAR(unit.stroke, c.stroke, 1e-9);
        // The ring line is 1.25 times the base width, the edge 1.5 m and the halo 3.5 m wider.
        const double m = std::max(0.6, c.stroke);
        EXPECT_NEAR(unit.ring.lineWidth(), 1.25 * c.stroke, 1e-9);
        EXPECT_NEAR(unit.ringEdge.lineWidth(), 1.25 * c.stroke + 1.5 * m, 1e-9);
        EXPECT_NEAR(unit.ringHalo.lineWidth(), 1.25 * c.stroke + 3.5 * m, 1e-9);
        // The ring's outer edge ends exactly at the diameter.
        EXPECT_NEAR(unit.ring.path().boundingRect().width() + unit.ring.lineWidth(), c.diameter, 1e-6);
    }
}

TEST(RippleRenderer, LookChangesApplyFromTheNextPress)
{
    RippleStage stage;
    stage.renderer.setColor(Button::Left, Qt::red);
    stage.renderer.press(Button::Left, {100, 100}, stage.layer());
    const RippleUnit *first = stage.renderer.heldUnit(Button::Left);
    stage.renderer.setColor(Button::Left, Qt::green);
    stage.renderer.setDiameter(40);
    stage.scheduler.advance(0.05);
    EXPECT_EQ(first->ring.strokeColor(), QColor(Qt::red));
    EXPECT_DOUBLE_EQ(first->diameter, 72);
    stage.renderer.press(Button::Right, {200, 100}, stage.layer());
    stage.renderer.clearColor(Button::Other);
    stage.renderer.press(Button::Other, {300, 100}, stage.layer());
    EXPECT_EQ(stage.renderer.heldUnit(Button::Right)->ring.strokeColor(), QColor(RippleRenderer::kRightColor));
    EXPECT_EQ(stage.renderer.heldUnit(Button::Other)->ring.strokeColor(), QColor(RippleRenderer::kFallbackColor));
    EXPECT_DOUBLE_EQ(stage.renderer.heldUnit(Button::Other)->diameter, 40);
    // The dot is the colour lightened 18 % towards white.
    const QColor dot = stage.renderer.heldUnit(Button::Right)->dot.fillColor();
    EXPECT_NEAR(dot.redF(), 1.0, 1e-3);
    EXPECT_NEAR(dot.greenF(), 122 / 255.0 + (1 - 122 / 255.0) * 0.18, 1e-3);
    EXPECT_NEAR(dot.blueF(), 69 / 255.0 + (1 - 69 / 255.0) * 0.18, 1e-3);
}

TEST(RippleRenderer, RecycleAllStopsEverythingAndDetaches)
{
    RippleStage stage;
    stage.renderer.press(Button::Left, {100, 100}, stage.layer());
    stage.renderer.press(Button::Right, {150, 100}, stage.layer());
    stage.renderer.recycleAll();
    EXPECT_TRUE(stage.renderer.activeUnits().empty());
    EXPECT_EQ(stage.renderer.idleUnits().size(), 2u);
    EXPECT_TRUE(stage.layer()->sublayers().empty());
    EXPECT_EQ(stage.renderer.heldUnit(Button::Left), nullptr);
    // Timers of the stopped ripples change nothing later, and the units serve the next presses.
    stage.scheduler.advance(2);
    stage.renderer.press(Button::Left, {100, 100}, stage.layer());
    EXPECT_EQ(stage.renderer.unitsCreated(), 2);
    EXPECT_EQ(stage.layer()->sublayers().size(), 1u);
}

TEST(RippleRenderer, FramesRunOnlyWhileARippleMoves)
{
    RippleStage stage;
    stage.timer.step(); // the host's first frame
    EXPECT_FALSE(stage.timer.isRunning());
    stage.renderer.press(Button::Left, {100, 100}, stage.layer());
    stage.renderer.release(Button::Left, QPointF(100, 100), stage.layer());
    EXPECT_TRUE(stage.timer.isRunning());
    int frames = 0;
    while (stage.timer.isRunning() && frames < 200) {
        stage.scheduler.advance(1.0 / 60);
        stage.timer.step();
        ++frames;
    }
    EXPECT_FALSE(stage.timer.isRunning());
    EXPECT_LT(frames, 40); // about 0.48 s of frames
    EXPECT_TRUE(stage.layer()->visualRect(stage.now()).isNull());
}

TEST(RippleRenderer, ConfigureMapsTheSettings)
{
    TempDefaults defaults;
    Settings settings(defaults.defaults());
    settings.setRippleStyle(Style::DoubleRing);
    settings.setRippleDiameter(96);
    settings.setRippleSpeed(Settings::RippleSpeed::Relaxed);
    settings.setRippleEcho(false);
    settings.setRippleThickness(Settings::RippleThickness::Bold);
    settings.setRippleOpacity(0.6);
    settings.setRightColor(QStringLiteral("#102030"));
    settings.setOtherColor(QStringLiteral("not a colour"));

    RippleStage stage;
    stage.renderer.configure(settings);
    EXPECT_EQ(stage.renderer.style(), Style::DoubleRing);
    EXPECT_DOUBLE_EQ(stage.renderer.diameter(), 96);
    EXPECT_DOUBLE_EQ(stage.renderer.timeScale(), 1.4);
    EXPECT_FALSE(stage.renderer.echo());
    EXPECT_DOUBLE_EQ(stage.renderer.thickness(), 1.6);
    EXPECT_DOUBLE_EQ(stage.renderer.opacity(), 0.6);
    EXPECT_EQ(stage.renderer.color(Button::Left), QColor(RippleRenderer::kLeftColor));
    EXPECT_EQ(stage.renderer.color(Button::Right), QColor(0x10, 0x20, 0x30));
    EXPECT_EQ(stage.renderer.color(Button::Other), QColor(RippleRenderer::kFallbackColor));

    // Thickness and opacity come through the live link, with 1.0 each when there is none.
    Runtime::setSettings(nullptr);
    stage.renderer.configure(settings);
    EXPECT_DOUBLE_EQ(stage.renderer.thickness(), 1.0);
    EXPECT_DOUBLE_EQ(stage.renderer.opacity(), 1.0);
    Runtime::setSettings(&settings);

    const std::pair<Settings::RippleSpeed, double> speeds[] = {{Settings::RippleSpeed::Snappy, 0.72},
        {Settings::RippleSpeed::Normal, 1.0}, {Settings::RippleSpeed::Relaxed, 1.4}};
    for (const auto &[speed, factor] : speeds)
        EXPECT_DOUBLE_EQ(RippleRenderer::timeScaleFor(speed), factor);
    const std::pair<Settings::RippleThickness, double> thicknesses[]
        = {{Settings::RippleThickness::Hairline, 0.4}, {Settings::RippleThickness::Thin, 0.65},
            {Settings::RippleThickness::Regular, 1.0}, {Settings::RippleThickness::Bold, 1.6}};
    for (const auto &[thickness, factor] : thicknesses)
        EXPECT_DOUBLE_EQ(RippleRenderer::thicknessFor(thickness), factor);
    stage.renderer.setOpacity(1.3);
    EXPECT_DOUBLE_EQ(stage.renderer.opacity(), 1);
    stage.renderer.setOpacity(-0.2);
    EXPECT_DOUBLE_EQ(stage.renderer.opacity(), 0);
}

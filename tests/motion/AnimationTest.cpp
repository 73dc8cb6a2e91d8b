// Animation timing: delay and fill, end and fill forwards, repeats with reversal, keyframe segments with
// their own curves, springs, groups sharing one timing, and blending of each kind of value (circles of
// different sizes included).
#include "motion/Animation.h"
#include "motion/ShapeLayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <vector>

namespace {

std::optional<double> number(const std::optional<LayerValue> &v)
{
    if (!v)
        return std::nullopt;
    return std::get<double>(*v);
}

} // namespace

TEST(Animation, DelayFillAndEnd)
{
    struct Case
    {
        const char *name;
        double delay;
        bool fillBackwards;
        bool fillForwards;
        double elapsed; // since it was added
        std::optional<double> expected;
    };
    // From 10 to 20 over 2 s, linear.
    const Case cases[] = {
        {"waiting, no fill", 0.5, false, false, 0.2, std::nullopt},
        {"waiting, fill backwards", 0.5, true, false, 0.2, 10},
        {"begins after its delay", 0.5, false, false, 0.5, 10},
        {"middle", 0.5, false, false, 1.5, 15},
        {"ended, no fill", 0.5, false, false, 2.5, std::nullopt},
        {"ended, fill forwards", 0.5, false, true, 9, 20},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        BasicAnimation a(LayerProperty::Opacity, 10.0, 20.0, 2);
        a.delay = c.delay;
        a.fillBackwards = c.fillBackwards;
        a.fillForwards = c.fillForwards;
        const std::optional<double> got = number(a.valueAt(c.elapsed - c.delay));
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (got) {
            EXPECT_NEAR(*got, *c.expected, 1e-4);
        }
    }
}

TEST(Animation, RepeatsAndReverses)
{
    BasicAnimation a(LayerProperty::Opacity, 0.0, 1.0, 1);
    a.repeatCount = 2;
    a.autoreverses = true;
    a.fillForwards = true;
    EXPECT_DOUBLE_EQ(a.activeDuration(), 4);
    EXPECT_NEAR(*number(a.valueAt(0.25)), 0.25, 1e-4);
    EXPECT_NEAR(*number(a.valueAt(1.25)), 0.75, 1e-4); // running back
    EXPECT_NEAR(*number(a.valueAt(2.5)), 0.5, 1e-4); // second cycle forwards
    EXPECT_NEAR(*number(a.valueAt(10)), 0, 1e-4); // ends where a reversed cycle ends

    a.repeatCount = std::numeric_limits<double>::infinity();
    a.fillForwards = false;
    EXPECT_NEAR(*number(a.valueAt(1000.5)), 0.5, 1e-4);
}

TEST(Animation, KeyframesUseTheirSegmentsAndCurves)
{
    // 0.95 -> 0.9 linearly until a quarter, then to 0 easing in: the ripple ring's fade.
    const CubicBezier easeIn {0.4, 0, 1, 1};
    KeyframeAnimation a(LayerProperty::Opacity, {0.95, 0.9, 0.0}, {0, 0.25, 1}, {CubicBezier::linear(), easeIn}, 0.46);
    EXPECT_NEAR(*number(a.valueAt(0)), 0.95, 1e-4);
    EXPECT_NEAR(*number(a.valueAt(0.46 * 0.125)), 0.925, 1e-4);
    EXPECT_NEAR(*number(a.valueAt(0.46 * 0.25)), 0.9, 1e-4);
    const double u = 0.5;
    EXPECT_NEAR(*number(a.valueAt(0.46 * (0.25 + 0.75 * u))), 0.9 * (1 - easeIn(u)), 1e-6);
    EXPECT_EQ(number(a.valueAt(0.47)), std::nullopt);

    // Without key times the values are spread evenly.
    KeyframeAnimation even(LayerProperty::Opacity, {0.0, 1.0, 0.0}, {}, {}, 2);
    EXPECT_NEAR(*number(even.valueAt(0.5)), 0.5, 1e-4);
    EXPECT_NEAR(*number(even.valueAt(1.5)), 0.5, 1e-4);
}

TEST(Animation, SpringOvershootsAndSettlesOnItsTarget)
{
    const SpringAnimation a(LayerProperty::Scale, 1.0, 2.0, Spring::fromResponse(0.28, 0.55));
    EXPECT_GT(a.duration, 0.3);
    EXPECT_NEAR(*number(a.valueAt(0)), 1, 1e-9);
    double peak = 0;
    for (double t = 0; t < a.duration; t += 0.005)
        peak = std::max(peak, *number(a.valueAt(t)));
    EXPECT_GT(peak, 2.05);
    EXPECT_EQ(number(a.valueAt(a.duration + 0.01)), std::nullopt);
}

TEST(LayerValue, BlendsEachKind)
{
    EXPECT_DOUBLE_EQ(std::get<double>(interpolate(2.0, 4.0, 0.25)), 2.5);
    EXPECT_EQ(std::get<QPointF>(interpolate(QPointF(0, 0), QPointF(10, 20), 0.5)), QPointF(5, 10));
    const QColor c = std::get<QColor>(interpolate(QColor(0, 0, 0, 0), QColor(255, 255, 255, 255), 1.5));
    EXPECT_EQ(c, QColor(255, 255, 255, 255)); // held to the colour range when extrapolating
    const LayerTransform t
        = std::get<LayerTransform>(interpolate(LayerTransform::scaled(1), LayerTransform::scaled(3), 0.5));
    EXPECT_DOUBLE_EQ(t.scaleX, 2);
    EXPECT_DOUBLE_EQ(t.scaleY, 2);
    // Values of different kinds do not blend.
    EXPECT_DOUBLE_EQ(std::get<double>(interpolate(1.0, QPointF(1, 1), 0.5)), 1);
}

TEST(LayerValue, CirclesBlendIntoCircles)
{
    const QPainterPath mid = std::get<QPainterPath>(interpolate(ShapeLayer::circle(10), ShapeLayer::circle(30), 0.5));
    EXPECT_NEAR(mid.boundingRect().width(), 20, 1e-6);
    EXPECT_NEAR(mid.boundingRect().center().x(), 0, 1e-9);
    EXPECT_TRUE(mid.contains(QPointF(9.5, 0)));
    EXPECT_FALSE(mid.contains(QPointF(10.5, 0)));
    // Paths of different make-up switch halfway.
    QPainterPath square;
    square.addRect(0, 0, 5, 5);
    EXPECT_EQ(std::get<QPainterPath>(interpolate(square, ShapeLayer::circle(10), 0.4)), square);
}

TEST(AnimationGroup, MembersShareTheGroupsTiming)
{
    // Two properties under one group: half a second, waiting 0.1 s with its first frame shown, then there
    // and back twice, on an ease-in curve that only the group has.
    AnimationGroup group;
    group.duration = 0.5;
    group.delay = 0.1;
    group.fillBackwards = true;
    group.autoreverses = true;
    group.repeatCount = 2;
    group.timing = CubicBezier::easeIn();
    group.add(BasicAnimation(LayerProperty::Opacity, 0.0, 1.0, 0.5));
    group.add(BasicAnimation(LayerProperty::Scale, 1.0, 3.0, 2.0)); // its own duration does not matter

    const auto at = [&group](double elapsed) {
        LayerState state;
        state.opacity = -1;
        group.apply(state, elapsed);
        return state;
    };
    EXPECT_EQ(at(-0.05).opacity, 0); // before it begins: the first frame
    EXPECT_EQ(at(-0.05).transform.scaleX, 1);
    const double eased = CubicBezier::easeIn()(0.5);
    EXPECT_NEAR(at(0.25).opacity, eased, 1e-4);
    EXPECT_NEAR(at(0.25).transform.scaleY, 1 + 2 * eased, 1e-4);
    EXPECT_NEAR(at(0.75).opacity, eased, 1e-4); // on the way back
    EXPECT_NEAR(at(1.0).opacity, 0, 1e-4); // one cycle there and back
    EXPECT_NEAR(at(1.5).opacity, 1, 1e-4); // second cycle at its turn
    EXPECT_EQ(at(2.5).opacity, -1); // over, and no forwards fill: the model shows
    EXPECT_DOUBLE_EQ(group.activeDuration(), 2.0);
}

TEST(Animation, EndlessLoopsAtTheirOwnRateRepeatTheSameFramesEveryCycle)
{
    const struct
    {
        const char *name;
        double duration;
        bool autoreverses;
        double rate;
        long framesPerCycle; // the frames one cycle shows
    } cases[] {
        {"a breath, 1.9 s each way at 20 a second", 1.9, true, 20, 76},
        {"letters, 3.2 s at 15 a second", 3.2, false, 15, 48},
        {"a dot, 0.7 s each way at 12 a second: the cycle's last frame is short", 0.7, true, 12, 17},
    };
    for (const auto &c : cases) {
        BasicAnimation loop(LayerProperty::Opacity, 0.2, 1.0, c.duration, CubicBezier::easeInOut());
        loop.autoreverses = c.autoreverses;
        loop.repeatCount = std::numeric_limits<double>::infinity();
        loop.preferredFrameRate = c.rate;
        ASSERT_TRUE(loop.repeatsFrames()) << c.name;
        const double cycle = c.duration * (c.autoreverses ? 2 : 1);
        std::set<long> seen;
        // Sampled off the frames' own moments, as ticks come: the value is that of the nearest frame, and the
        // same moment in a later cycle shows the same frame and value.
        for (long k = 0; k < c.framesPerCycle; ++k)
            for (const double off : {-0.3, 0.0, 0.3}) {
                const double t = (double(k) + off) / c.rate;
                if (t < 0 || t >= cycle)
                    continue;
                const long frame = loop.frameIndex(t);
                seen.insert(frame);
                EXPECT_EQ(frame, k) << c.name << " at " << t;
                for (const int later : {1, 7, 1000}) {
                    const double again = t + later * cycle;
                    EXPECT_EQ(loop.frameIndex(again), frame) << c.name << " at " << t;
                    EXPECT_NEAR(*number(loop.valueAt(again)), *number(loop.valueAt(t)), 1e-9) << c.name << " at " << t;
                }
            }
        EXPECT_EQ(long(seen.size()), c.framesPerCycle) << c.name;
        EXPECT_EQ(loop.frameIndex(cycle - 0.1 / c.rate), 0) << c.name << ": the cycle's end is the next one's start";

        // Walking from one frame's beginning to the next meets every frame of two cycles once, in order: what
        // shows the frames ahead of time relies on this.
        std::vector<long> walked;
        for (double t = 0; t < 2 * cycle;) {
            const long frame = loop.frameIndex(t + 1e-6);
            const double next = loop.nextFrameAfter(t + 1e-6);
            EXPECT_EQ(loop.frameIndex(next - 1e-6), frame) << c.name << " at " << t;
            if (walked.empty() || walked.back() != frame) // a cycle's end may bring the same frame
                walked.push_back(frame);
            t = next;
        }
        // (The first frame of a cycle may begin before the cycle does: then the walk meets it once more.)
        ASSERT_GE(long(walked.size()), 2 * c.framesPerCycle) << c.name;
        ASSERT_LE(long(walked.size()), 2 * c.framesPerCycle + 1) << c.name;
        for (std::size_t i = 0; i < walked.size(); ++i)
            EXPECT_EQ(walked[i], long(i) % c.framesPerCycle) << c.name;
    }

    // Frames that show the same value are known as one: the breath's way out and back, but nothing else.
    BasicAnimation breath(LayerProperty::Opacity, 0.2, 1.0, 1.9, CubicBezier::easeInOut());
    breath.autoreverses = true;
    breath.repeatCount = std::numeric_limits<double>::infinity();
    breath.preferredFrameRate = 20;
    std::set<qint64> looks;
    for (long k = 0; k < 76; ++k) {
        looks.insert(breath.frameLook(k));
        EXPECT_EQ(breath.frameLook(k), breath.frameLook(k == 0 ? 0 : 76 - k)) << k;
        EXPECT_NEAR(*number(breath.valueAt(double(k) / 20)), *number(breath.valueAt(double(76 - k) / 20)), 1e-9) << k;
    }
    EXPECT_EQ(looks.size(), 39u);

    // While a delayed loop waits it shows its first frame when it fills backwards, else the layer's own look,
    // which must not pass for that first frame.
    BasicAnimation waits(LayerProperty::Opacity, 0.2, 1.0, 1.0);
    waits.repeatCount = std::numeric_limits<double>::infinity();
    waits.preferredFrameRate = 10;
    EXPECT_EQ(waits.frameIndex(-0.5), 10);
    EXPECT_NE(waits.frameLook(waits.frameIndex(-0.5)), waits.frameLook(0));
    EXPECT_EQ(waits.nextFrameAfter(-0.5), 0);
    waits.fillBackwards = true;
    EXPECT_EQ(waits.frameIndex(-0.5), 0);

    // A loop paced by progress, one that ends, or one without a rate of its own has no repeating frames.
    BasicAnimation paced(LayerProperty::Opacity, 0.0, 1.0, 1.9);
    paced.repeatCount = std::numeric_limits<double>::infinity();
    paced.preferredFrameRate = 10;
    paced.progressStep = 0.09;
    BasicAnimation ends = paced;
    ends.progressStep = 0;
    ends.repeatCount = 3;
    BasicAnimation free = ends;
    free.repeatCount = std::numeric_limits<double>::infinity();
    free.preferredFrameRate = 0;
    for (const BasicAnimation *a : {&paced, &ends, &free}) {
        EXPECT_FALSE(a->repeatsFrames());
        EXPECT_EQ(a->frameIndex(0.5), -1);
    }
    EXPECT_NEAR(*number(free.valueAt(0.123)), 0.123 / 1.9, 1e-6) << "time runs freely without a rate";
}

TEST(Animation, PacedLoopsTakeFramesWhereTheyMove)
{
    // An endless eased loop, 1.9 s each way, at most 10 frames a second, paced by a step of 0.09.
    BasicAnimation loop(LayerProperty::Opacity, 0.0, 1.0, 1.9, CubicBezier::easeInOut());
    loop.autoreverses = true;
    loop.repeatCount = std::numeric_limits<double>::infinity();
    loop.preferredFrameRate = 10;
    loop.progressStep = 0.09;

    // Walk two whole cycles frame by frame, as the frame timer would.
    double t = 0;
    double shown = *number(loop.valueAt(t));
    double largest = 0;
    int frames = 0;
    bool sawTurn = false;
    while (t < 4 * 1.9) {
        const double rate = loop.frameRateAt(t);
        ASSERT_GT(rate, 0);
        ASSERT_LE(rate, 10 + 1e-9) << "never faster than the loop asks, at " << t;
        t += 1 / rate;
        const double value = *number(loop.valueAt(t));
        largest = std::max(largest, std::abs(value - shown));
        sawTurn = sawTurn || std::abs(value - 1) < 1e-6 || std::abs(value) < 1e-6;
        shown = value;
        ++frames;
    }
    EXPECT_LE(largest, 0.0906 + 1e-6) << "no larger step than ten steady frames a second make";
    EXPECT_TRUE(sawTurn) << "a frame at each end shows the loop's extremes";
    EXPECT_LT(frames, 4 * 1.9 * 10 * 0.7) << "far fewer frames than a steady ten a second";

    // Slow near the turns, at the cap in the middle.
    EXPECT_LT(loop.frameRateAt(0.05), 5);
    EXPECT_DOUBLE_EQ(loop.frameRateAt(0.95), 10);

    struct Case
    {
        const char *name;
        double progressStep;
        double repeatCount;
        double elapsed;
        double expected;
    };
    const Case cases[] = {
        {"no step: the steady rate", 0, std::numeric_limits<double>::infinity(), 0.05, 10},
        {"waiting for its delay", 0.09, std::numeric_limits<double>::infinity(), -0.2, 10},
        {"the last stretch ends with its own frame", 0.09, 1, 1.8, 10},
    };
    for (const Case &c : cases) {
        BasicAnimation a = loop;
        a.progressStep = c.progressStep;
        a.repeatCount = c.repeatCount;
        EXPECT_DOUBLE_EQ(a.frameRateAt(c.elapsed), c.expected) << c.name;
    }
}

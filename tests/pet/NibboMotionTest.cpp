// The mascot moving, in virtual time with a manual frame timer, reading what each layer shows at chosen
// moments: lids, blinks and winks, faces, the cap's press, spring and lift, gaze, pops, rings and the giddy
// spin; what Reduce Motion and power saving leave out; the idle loops by flag, dozing and the badge; the
// frame rate the loops ask for; and pixels through the paint-time flip (gaze direction, the badge's place
// and tilt). Curves' exact shapes are the toolkit's and tested there.
#include "NibboStage.h"

#include "pet/NibboArt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

const QString kBlink = QStringLiteral("blink");

const KeyframeAnimation *keyframes(const Layer &layer, const QString &key)
{
    return dynamic_cast<const KeyframeAnimation *>(layer.animation(key));
}

bool shows(Layer &layer)
{
    return !layer.isHidden();
}

// The mean x and y of the pixels near `colour` in `area` (pixels), and how many there are.
struct Spot
{
    double x = 0, y = 0;
    int count = 0;
};
Spot spotOf(const QImage &image, QRect area, QColor colour, int tolerance)
{
    Spot spot;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = QColor::fromRgba(qUnpremultiply(image.pixel(x, y)));
            if (c.alpha() > 200 && std::abs(c.red() - colour.red()) <= tolerance
                && std::abs(c.green() - colour.green()) <= tolerance
                && std::abs(c.blue() - colour.blue()) <= tolerance) {
                spot.x += x;
                spot.y += y;
                ++spot.count;
            }
        }
    }
    if (spot.count > 0) {
        spot.x /= spot.count;
        spot.y /= spot.count;
    }
    return spot;
}

} // namespace

TEST(NibboMotion, BlinkTimesAndWhenItHappens)
{
    struct Case
    {
        double hold, closedUntil, duration;
    };
    for (const Case c : {Case {1, 0.95, 0.68}, Case {0, 0.4, 0.18}, Case {0.55, 0.95, 0.455}, Case {0.3, 0.7, 0.33}}) {
        SCOPED_TRACE(c.hold);
        NibboStage stage(84, NibboSkin::Normal, 1);
        stage.rig->blink(c.hold);
        for (std::size_t i = 0; i < 2; ++i) {
            const KeyframeAnimation *eye = keyframes(stage.rig->eyes()[i], kBlink);
            ASSERT_NE(eye, nullptr);
            EXPECT_EQ(eye->keyTimes, (std::vector<double> {0, 0.4, c.closedUntil, 1}));
            EXPECT_NEAR(eye->duration, c.duration, 1e-12);
            EXPECT_NE(keyframes(stage.rig->sparks()[i], kBlink), nullptr);
            EXPECT_NE(keyframes(stage.rig->dots()[i], kBlink), nullptr);
        }
        // Shut in the middle, open again at the end, nothing left over.
        const double begin = stage.now();
        const QRectF open = stage.rig->eyes()[0].path().boundingRect();
        const double shutAt = begin + 0.4 * c.duration;
        EXPECT_LT(stage.rig->eyes()[0].presentation(shutAt).path.boundingRect().height(), 0.3 * open.height());
        EXPECT_NEAR(stage.rig->sparks()[0].presentation(shutAt).opacity, 0, 0.01);
        stage.step(c.duration + 0.01);
        EXPECT_FALSE(stage.rig->eyes()[0].hasAnimations());
        EXPECT_EQ(stage.rig->eyes()[0].presentationNow().path.boundingRect(), open);
    }

    // Happy lids: the glints blink, the dots (already out) don't.
    NibboStage happy(84, NibboSkin::Normal, 1);
    happy.rig->setLids(NibboLids::Happy, 0);
    happy.rig->blink(0);
    EXPECT_NE(keyframes(happy.rig->sparks()[0], kBlink), nullptr);
    EXPECT_EQ(keyframes(happy.rig->dots()[0], kBlink), nullptr);

    // Nothing with sleepy or shut lids, a squeezed or star face, or during a wink.
    const std::function<void(NibboRig &)> blocks[] = {
        [](NibboRig &r) { r.setLids(NibboLids::Sleepy, 0); },
        [](NibboRig &r) { r.setLids(NibboLids::Shut, 0); },
        [](NibboRig &r) { r.setFaceState(NibboFace::Squeeze); },
        [](NibboRig &r) { r.setFaceState(NibboFace::Star); },
        [](NibboRig &r) { r.wink(); },
    };
    for (const auto &block : blocks) {
        NibboStage stage(84, NibboSkin::Normal, 1);
        block(*stage.rig);
        stage.rig->blink(1);
        EXPECT_EQ(keyframes(stage.rig->eyes()[0], kBlink), nullptr);
        EXPECT_EQ(keyframes(stage.rig->sparks()[0], kBlink), nullptr);
    }
}

TEST(NibboMotion, LidsSetGlintsAndDots)
{
    struct Case
    {
        NibboLids lids;
        double glints, dots;
    };
    const Case cases[]
        = {{NibboLids::Open, 1, 0.85}, {NibboLids::Happy, 1, 0}, {NibboLids::Sleepy, 0, 0.85}, {NibboLids::Shut, 0, 0}};
    for (const NibboSkin skin : {NibboSkin::Normal, NibboSkin::Halloween}) {
        NibboStage stage(84, skin, 1);
        for (const Case &c : cases) {
            SCOPED_TRACE(int(c.lids));
            stage.rig->setLids(c.lids, 0.4);
            EXPECT_EQ(stage.rig->lids(), c.lids);
            stage.step(0.5);
            for (std::size_t i = 0; i < 2; ++i) {
                EXPECT_EQ(stage.rig->sparks()[i].presentationNow().opacity, c.glints);
                EXPECT_EQ(stage.rig->dots()[i].presentationNow().opacity, skin == NibboSkin::Normal ? c.dots : 0);
                EXPECT_EQ(stage.rig->eyes()[i].path(), stage.rig->eyePath(NibboArt::kEyeX[i], c.lids));
            }
        }
    }
    // A lid change blends the outline from what shows.
    NibboStage stage(84, NibboSkin::Normal, 1);
    stage.rig->setLids(NibboLids::Shut, 0.4);
    const double start = stage.now();
    const double openHeight = stage.rig->eyePath(440, NibboLids::Open).boundingRect().height();
    const double midHeight = stage.rig->eyes()[0].presentation(start + 0.1).path.boundingRect().height();
    EXPECT_LT(midHeight, openHeight);
    EXPECT_GT(midHeight, stage.rig->eyePath(440, NibboLids::Shut).boundingRect().height());
}

TEST(NibboMotion, WinksAndFaces)
{
    for (const bool motion : {true, false}) {
        SCOPED_TRACE(motion);
        NibboStage stage(84, NibboSkin::Normal, 1);
        NibboRig &rig = *stage.rig;
        rig.setMotion(motion);
        rig.wink();
        EXPECT_TRUE(rig.winking());
        EXPECT_TRUE(shows(rig.eyes()[0]));
        EXPECT_FALSE(shows(rig.eyes()[1]));
        EXPECT_FALSE(shows(rig.sparks()[1]));
        EXPECT_FALSE(shows(rig.dots()[1]));
        EXPECT_TRUE(shows(rig.squeeze()[1]));
        EXPECT_FALSE(shows(rig.squeeze()[0]));
        stage.step(0.41);
        EXPECT_TRUE(rig.winking());
        stage.step(0.011);
        EXPECT_FALSE(rig.winking());
        EXPECT_TRUE(shows(rig.eyes()[1]));
        EXPECT_FALSE(shows(rig.squeeze()[1]));
    }

    struct Case
    {
        NibboFace face;
        bool eyes, arcs, stars;
    };
    NibboStage stage(84, NibboSkin::Normal, 1);
    NibboRig &rig = *stage.rig;
    for (const Case c : {Case {NibboFace::Squeeze, false, true, false}, Case {NibboFace::Star, false, false, true},
             Case {NibboFace::Open, true, false, false}}) {
        rig.setFaceState(c.face);
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(shows(rig.eyes()[i]), c.eyes);
            EXPECT_EQ(shows(rig.sparks()[i]), c.eyes);
            EXPECT_EQ(shows(rig.dots()[i]), c.eyes);
            EXPECT_EQ(shows(rig.squeeze()[i]), c.arcs);
        }
        EXPECT_EQ(shows(rig.stars()), c.stars);
    }

    // A face given during a wink applies at once; an open one keeps the right eye squeezed till the wink ends.
    rig.wink();
    rig.setFaceState(NibboFace::Star);
    EXPECT_TRUE(shows(rig.stars()));
    EXPECT_FALSE(shows(rig.squeeze()[1]));
    rig.wink(); // a second wink during the first does nothing
    rig.setFaceState(NibboFace::Open);
    EXPECT_TRUE(shows(rig.squeeze()[1]));
    EXPECT_FALSE(shows(rig.eyes()[1]));
    EXPECT_TRUE(shows(rig.eyes()[0]));
    stage.step(0.43);
    EXPECT_TRUE(shows(rig.eyes()[1]));
    EXPECT_FALSE(shows(rig.squeeze()[1]));
}

TEST(NibboMotion, TheCapPressesSpringsAndLifts)
{
    NibboStage stage(84, NibboSkin::Normal, 1);
    NibboRig &rig = *stage.rig;
    const double s = 84.0 / 824;
    const LayerTransform pressed = rig.capTransform(1, 0);
    EXPECT_NEAR(pressed.scaleX, 1.075, 1e-12);
    EXPECT_NEAR(pressed.scaleY, 0.93, 1e-12);
    EXPECT_NEAR(pressed.translateY, -20 * s, 1e-12); // lower: the surface is y up
    EXPECT_NEAR(rig.capTransform(0, 1).translateY, 10 * s, 1e-12);
    EXPECT_EQ(rig.capTransform(0, 0), LayerTransform());

    rig.press(1);
    EXPECT_EQ(rig.pressed(), 1);
    EXPECT_EQ(rig.cap().transform(), pressed);
    const auto *press = dynamic_cast<const BasicAnimation *>(rig.cap().animation(QStringLiteral("press")));
    ASSERT_NE(press, nullptr);
    EXPECT_NEAR(press->duration, 0.055, 1e-12);
    EXPECT_EQ(press->timing.x2, CubicBezier::easeOut().x2);

    // Lifting halfway through the press springs from where the cap is shown, keeping the press depth.
    stage.step(0.02);
    const LayerTransform shown = rig.cap().presentationNow().transform;
    EXPECT_GT(shown.scaleX, 1.0);
    EXPECT_LT(shown.scaleX, 1.075);
    rig.setLift(1);
    const auto *spring = dynamic_cast<const SpringAnimation *>(rig.cap().animation(QStringLiteral("press")));
    ASSERT_NE(spring, nullptr);
    EXPECT_EQ(std::get<LayerTransform>(spring->from), shown);
    EXPECT_EQ(std::get<LayerTransform>(spring->to), rig.capTransform(1, 1));
    EXPECT_NEAR(spring->duration, Spring({1, 520, 13, 0}).settlingDuration(), 1e-9);
    EXPECT_EQ(rig.lids(), NibboLids::Happy);
    EXPECT_EQ(rig.cheeks().opacity(), 1);

    // Lowering again with sleepy lids leaves the lids alone and still fades the cheeks.
    rig.setLids(NibboLids::Sleepy, 0);
    rig.setLift(0);
    EXPECT_EQ(rig.lids(), NibboLids::Sleepy);
    EXPECT_EQ(rig.cheeks().opacity(), 0.75);
}

TEST(NibboMotion, MotionOffStillsMovementButNotExpressions)
{
    NibboStage stage(84, NibboSkin::Normal, 1);
    NibboRig &rig = *stage.rig;
    rig.setMotion(false);
    rig.press(1);
    rig.look(1, 1, 0.3);
    rig.lookAround();
    rig.twinkle();
    rig.popMarks(true);
    rig.ring(2, 10, 0.5);
    bool done = false;
    rig.giddy(0.8, [&done] { done = true; });
    rig.setLift(1);
    for (Layer *layer : std::initializer_list<Layer *> {&rig.cap(), &rig.face(), &rig.eyesGroup(), &rig.lean(),
             &rig.spin(), &rig.sparks()[0], &rig.marksR()[0], &rig.marksL()[0]}) {
        EXPECT_FALSE(layer->hasAnimations()) << layer->animationKeys().join(u',').toStdString();
        EXPECT_EQ(layer->transform(), LayerTransform());
    }
    EXPECT_EQ(rig.ringCount(), 0u);
    EXPECT_EQ(rig.pressed(), 1);
    // Expressions still happen: star face, cheeks, lids, and the giddy spell's end.
    EXPECT_TRUE(shows(rig.stars()));
    EXPECT_EQ(rig.cheeks().opacity(), 1);
    stage.step(0.81);
    EXPECT_TRUE(done);
    rig.setFaceState(NibboFace::Open);
    rig.blink(0);
    EXPECT_NE(keyframes(rig.eyes()[0], kBlink), nullptr);

    // Rich effects off: everything but the ring.
    NibboStage plain(84, NibboSkin::Normal, 1);
    plain.rig->setRich(false);
    plain.rig->giddy(0.8, {});
    EXPECT_NE(plain.rig->spin().animation(QStringLiteral("spin")), nullptr);
    EXPECT_NE(plain.rig->marksL()[0].animation(QStringLiteral("pop")), nullptr);
    EXPECT_EQ(plain.rig->ringCount(), 0u);
}

TEST(NibboMotion, MarksPopInThreeStaggeredSlots)
{
    NibboStage stage(84, NibboSkin::Normal, 1);
    NibboRig &rig = *stage.rig;
    rig.popMarks(true);
    const double t0 = stage.now();
    const std::array<ShapeLayer *, 6> marks {
        &rig.marksR()[0], &rig.marksR()[1], &rig.marksR()[2], &rig.marksL()[0], &rig.marksL()[1], &rig.marksL()[2]};
    const double delays[] = {0, 0.025, 0.05, 0, 0.025, 0.05};
    for (std::size_t k = 0; k < marks.size(); ++k) {
        SCOPED_TRACE(k);
        const Animation *pop = marks[k]->animation(QStringLiteral("pop"));
        ASSERT_NE(pop, nullptr);
        EXPECT_NEAR(pop->delay, delays[k], 1e-12);
        // Until it begins it holds its first frame: small, pulled in and invisible.
        const LayerState waiting = marks[k]->presentation(t0 + delays[k] - 0.001);
        EXPECT_EQ(waiting.opacity, 0);
        EXPECT_NEAR(waiting.transform.scaleX, 0.3, 1e-9);
        const double m = k < 3 ? 1 : -1;
        EXPECT_NEAR(waiting.transform.translateX, -16 * m * 84.0 / 824, 1e-9);
        // It swells to full opacity on the way (early: the settle curve runs fast at first).
        double peak = 0;
        for (int i = 0; i <= 88; ++i)
            peak = std::max(peak, marks[k]->presentation(t0 + delays[k] + i * 0.005).opacity);
        EXPECT_GT(peak, 0.95);
    }
    stage.step(0.6);
    for (std::size_t k = 0; k < marks.size(); ++k) {
        EXPECT_FALSE(marks[k]->hasAnimations());
        EXPECT_EQ(marks[k]->presentationNow().opacity, k < 3 ? 1 : 0);
    }

    NibboStage right(84, NibboSkin::Normal, 1);
    right.rig->popMarks(false);
    EXPECT_NE(right.rig->marksR()[2].animation(QStringLiteral("pop")), nullptr);
    EXPECT_EQ(right.rig->marksL()[0].animation(QStringLiteral("pop")), nullptr);
}

TEST(NibboMotion, RingsTakeTheirLayerAwayWhenDone)
{
    for (const auto &[skin, colour] :
        {std::pair {NibboSkin::Normal, QColor(0xFF4F66)}, std::pair {NibboSkin::Halloween, QColor(0xFF8A1F)}}) {
        NibboStage stage(84, skin, 1);
        NibboRig &rig = *stage.rig;
        rig.ring(2, 10, 0.5);
        rig.ring(2.3, 20, 0.82, QColor(0xFFB23D));
        ASSERT_EQ(rig.ringCount(), 2u);
        auto *first = dynamic_cast<ShapeLayer *>(rig.fx().sublayers()[1]);
        auto *second = dynamic_cast<ShapeLayer *>(rig.fx().sublayers()[0]);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(first->strokeColor(), colour);
        EXPECT_EQ(second->strokeColor(), QColor(0xFFB23D));
        EXPECT_EQ(first->opacity(), 0);
        const LayerState mid = first->presentation(stage.now() + 0.01);
        EXPECT_GT(mid.opacity, 0.5);
        EXPECT_NEAR(mid.lineWidth, 10 * rig.fxGeo().scale(), 10 * rig.fxGeo().scale() * 0.5);
        stage.step(0.55);
        EXPECT_EQ(rig.ringCount(), 1u);
        stage.step(0.3);
        EXPECT_EQ(rig.ringCount(), 0u);
        EXPECT_EQ(rig.fx().sublayers().front(), &rig.zs()[0]);
    }
    // Taken away early by a full stop as well.
    NibboStage stage(84, NibboSkin::Normal, 1);
    stage.rig->giddy(2, {});
    EXPECT_EQ(stage.rig->ringCount(), 1u);
    stage.rig->stopAll();
    EXPECT_EQ(stage.rig->ringCount(), 0u);
    EXPECT_FALSE(stage.rig->spin().hasAnimations());
}

TEST(NibboMotion, LoopsFollowTheirFlags)
{
    struct Row
    {
        bool loops, motion, rich, dozing, recording;
        bool breathe, halo, zs, pulse;
    };
    const Row rows[] = {
        {false, true, true, false, true, false, false, false, false},
        {true, false, true, false, false, false, false, false, false},
        {true, true, false, true, true, false, false, false, false},
        {true, true, true, false, false, true, true, false, false},
        {true, true, true, false, true, true, true, false, true},
        {true, true, true, true, false, true, false, true, false},
        {true, true, true, true, true, true, false, true, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(testing::Message() << row.loops << row.motion << row.rich << row.dozing << row.recording);
        NibboStage stage(84, NibboSkin::Normal, 1);
        NibboRig &rig = *stage.rig;
        rig.setMotion(row.motion);
        rig.setRich(row.rich);
        rig.setDozing(row.dozing);
        rig.setRecording(row.recording);
        rig.setLoops(row.loops);
        EXPECT_EQ(rig.loopsOn(), row.loops);
        const Animation *breathe = rig.breathe().animation(QStringLiteral("breathe"));
        EXPECT_EQ(breathe != nullptr, row.breathe);
        if (breathe) {
            EXPECT_EQ(breathe->duration, row.dozing ? 3.0 : 1.9);
        }
        EXPECT_EQ(rig.halo().animation(QStringLiteral("halo")) != nullptr, row.halo);
        EXPECT_EQ(rig.zs()[0].animation(QStringLiteral("z")) != nullptr, row.zs);
        EXPECT_EQ(rig.zs()[1].animation(QStringLiteral("z")) != nullptr, row.zs);
        EXPECT_EQ(rig.recDot().animation(QStringLiteral("pulse")) != nullptr, row.pulse);
        EXPECT_EQ(rig.rec().isHidden(), !row.recording);
        // A dozing pet always shows its letters: floating, or still when the loops can't run.
        if (row.dozing && row.loops) {
            EXPECT_EQ(rig.zs()[0].opacity(), row.zs ? 0 : 1);
        }
    }
}

TEST(NibboMotion, DozingBreathesSlowlyWithFloatingLetters)
{
    NibboStage stage(84, NibboSkin::Normal, 1);
    NibboRig &rig = *stage.rig;
    rig.setLoops(true);
    rig.setDozing(true);
    const double t0 = stage.now();
    EXPECT_EQ(rig.lids(), NibboLids::Sleepy);
    EXPECT_NEAR(rig.eyes()[0].animation(QStringLiteral("lids"))->duration, 1.2, 1e-12);
    const Animation *breathe = rig.breathe().animation(QStringLiteral("breathe"));
    ASSERT_NE(breathe, nullptr);
    EXPECT_TRUE(breathe->autoreverses);
    EXPECT_EQ(breathe->duration, 3.0);
    EXPECT_EQ(rig.halo().presentation(t0 + 1).opacity, 0.4);
    EXPECT_NEAR(rig.zs()[1].animation(QStringLiteral("z"))->delay - rig.zs()[0].animation(QStringLiteral("z"))->delay,
        1.6, 1e-12);
    // The second letter waits unseen while the first fades in and rises.
    EXPECT_EQ(rig.zs()[1].presentation(t0 + 1).opacity, 0);
    EXPECT_EQ(rig.zs()[0].presentation(t0 + 1).opacity, 1);
    EXPECT_GT(rig.zs()[0].presentation(t0 + 1.5).transform.translateY,
        rig.zs()[0].presentation(t0 + 0.5).transform.translateY);
    // Breathing raises the cap and face (y up) at the top of a breath.
    EXPECT_NEAR(rig.breathe().presentation(t0 + 3).transform.translateY, 7.8 * 84 / 824, 1e-9);

    // Dozing with power saving on: no loops, both letters shown still.
    NibboStage saving(84, NibboSkin::Normal, 1);
    saving.rig->setRich(false);
    saving.rig->setLoops(true);
    saving.rig->setDozing(true);
    EXPECT_FALSE(saving.rig->breathe().hasAnimations());
    EXPECT_EQ(saving.rig->zs()[0].opacity(), 1);
    EXPECT_EQ(saving.rig->zs()[1].opacity(), 1);
    EXPECT_EQ(saving.rig->eyes()[0].animation(QStringLiteral("lids"))->duration, 1.2);
    // Power saving switched on during a doze: the restarted loops show the letters still.
    rig.setRich(false);
    rig.setLoops(true);
    EXPECT_EQ(rig.zs()[0].opacity(), 1);
    EXPECT_FALSE(rig.zs()[0].hasAnimations());
}

TEST(NibboMotion, TheBadgePopsOnceAndStaysThroughAFullStop)
{
    NibboStage stage(84, NibboSkin::Normal, 1);
    NibboRig &rig = *stage.rig;
    rig.setLoops(true);
    rig.setRecording(true);
    EXPECT_FALSE(rig.rec().isHidden());
    const auto *pop = dynamic_cast<const SpringAnimation *>(rig.recBody().animation(QStringLiteral("pop")));
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(std::get<double>(pop->from), 0.2);
    EXPECT_NE(rig.recDot().animation(QStringLiteral("pulse")), nullptr);
    stage.step(2);
    EXPECT_EQ(rig.recBody().animation(QStringLiteral("pop")), nullptr);
    rig.setRecording(true);
    EXPECT_EQ(rig.recBody().animation(QStringLiteral("pop")), nullptr);

    rig.setDozing(true);
    rig.setLift(1);
    rig.stopAll();
    EXPECT_FALSE(rig.loopsOn());
    EXPECT_TRUE(rig.dozing());
    EXPECT_TRUE(rig.recording());
    EXPECT_FALSE(rig.rec().isHidden());
    EXPECT_EQ(rig.lids(), NibboLids::Sleepy);
    EXPECT_EQ(rig.eyes()[0].path(), rig.eyePath(440, NibboLids::Sleepy));
    EXPECT_EQ(rig.cap().transform(), rig.capTransform(0, 1));
    EXPECT_FALSE(rig.recDot().hasAnimations());
    EXPECT_FALSE(rig.eyes()[0].hasAnimations());

    rig.setRecording(false);
    EXPECT_TRUE(rig.rec().isHidden());
    // Shown with motion off: no pop.
    rig.setMotion(false);
    rig.setRecording(true);
    EXPECT_FALSE(rig.recBody().hasAnimations());
}

TEST(NibboMotion, FramesComeOnlyAsFastAsTheLoopsNeed)
{
    NibboStage stage(96, NibboSkin::Normal, 2);
    NibboRig &rig = *stage.rig;
    stage.step(0.02);
    EXPECT_FALSE(stage.timer.isRunning());

    rig.setLoops(true);
    stage.step(1.0 / 60);
    EXPECT_TRUE(stage.timer.isRunning());
    EXPECT_EQ(stage.timer.rate(), 20) << "the breath and the halo at their own rate, not the display's";
    // Over a whole breath, in and out: its own frames, no more.
    const long before = stage.animator.frameCount();
    for (double t = 0; t < 3.8; t += 0.05) {
        ASSERT_EQ(stage.timer.rate(), 20);
        stage.step(0.05);
    }
    EXPECT_LE(stage.animator.frameCount() - before, 77);

    // A blink is a small, quick change: half the display's rate.
    rig.blink(0);
    stage.step(0.02);
    EXPECT_EQ(stage.timer.rate(), 30);
    stage.step(0.2);
    stage.step(0.02);
    EXPECT_EQ(stage.timer.rate(), 20);

    rig.giddy(1, {});
    EXPECT_EQ(stage.timer.rate(), 0);
    stage.step(0.3);
    EXPECT_EQ(stage.timer.rate(), 0);
    stage.step(0.6);
    stage.step(0.05);
    EXPECT_EQ(stage.timer.rate(), 20); // spin, ring and pops over

    rig.setDozing(true);
    stage.step(1.3); // past the lids' change
    stage.step(0.05);
    EXPECT_EQ(stage.timer.rate(), 20); // the breath at 20, the letters at 15

    rig.setMotion(false);
    rig.setLoops(true);
    stage.step(0.05);
    stage.step(0.05);
    EXPECT_FALSE(stage.timer.isRunning());

    rig.setMotion(true);
    rig.setLoops(true);
    stage.step(0.05);
    rig.setLoops(false);
    stage.step(0.05);
    stage.step(0.05);
    EXPECT_FALSE(stage.timer.isRunning());
}

TEST(NibboMotion, PixelsFollowTheGazeAndShowTheBadgeTilted)
{
    NibboStage stage(96, NibboSkin::Normal, 2);
    NibboRig &rig = *stage.rig;
    const QColor ink = NibboRig::ink();
    const QRect face(60, 80, 130, 80); // pixels around both eyes
    const Spot before = spotOf(stage.renderTile(), face, ink, 12);
    rig.look(1, 0, 0);
    const Spot after = spotOf(stage.renderTile(), face, ink, 12);
    ASSERT_GT(before.count, 100);
    EXPECT_GT(after.x, before.x + 2); // right on screen

    rig.setMotion(false);
    rig.setRecording(true);
    const QImage fx = stage.renderFX();
    const QImage tile = stage.renderTile();
    const Spot badge = spotOf(fx, fx.rect(), QColor(0xFF3B30), 30);
    ASSERT_GT(badge.count, 50);
    // Over the tile's upper right: right of the tile's middle, near its top edge (both in effects pixels).
    const NibboGeometry &fxGeo = rig.fxGeo();
    const QPointF middleTop = fxGeo.designTransformDown().map(QPointF(512, 100)) * 2;
    EXPECT_GT(badge.x, middleTop.x() + 10);
    EXPECT_NEAR(badge.y, middleTop.y(), 25);
    // Tilted clockwise: its right half sits lower on screen than its left half.
    const int width = 60;
    const Spot left = spotOf(fx, QRect(int(badge.x) - width, 0, width, fx.height()), QColor(0xFF3B30), 30);
    const Spot right = spotOf(fx, QRect(int(badge.x), 0, width, fx.height()), QColor(0xFF3B30), 30);
    EXPECT_GT(right.y, left.y + 1);
    EXPECT_TRUE(QImage(tile).save(nibboArtifactPath(QStringLiteral("nibbo-normal-96-gaze-right.png"))));

    // Pictures of a few expressions for people to judge.
    for (const NibboSkin skin : {NibboSkin::Normal, NibboSkin::Halloween}) {
        NibboStage pose(96, skin, 2);
        pose.rig->setMotion(false);
        pose.rig->setRecording(true);
        pose.rig->setDozing(true);
        pose.rig->setFaceState(NibboFace::Open);
        const QString prefix = QStringLiteral("nibbo-%1-").arg(nibboSkinName(skin));
        const auto save = [&](const QString &name) {
            QImage picture(NibboBitmaps::pixelSize(pose.rig->fxGeo(), 2), QImage::Format_ARGB32_Premultiplied);
            picture.setDevicePixelRatio(2);
            picture.fill(QColor(0x70, 0x78, 0x80));
            QPainter painter(&picture);
            painter.drawImage(-pose.rig->fxOffset(), pose.renderTile());
            painter.drawImage(QPointF(0, 0), pose.renderFX());
            painter.end();
            EXPECT_TRUE(picture.save(nibboArtifactPath(prefix + name)));
        };
        save(QStringLiteral("dozing-recording.png"));
        pose.rig->setDozing(false);
        pose.rig->setLids(NibboLids::Happy, 0);
        pose.rig->setFaceState(NibboFace::Star);
        save(QStringLiteral("star.png"));
        pose.rig->setFaceState(NibboFace::Squeeze);
        save(QStringLiteral("squeeze.png"));
    }
}

// NibboRigMotion.cpp: the rig's expressions, one-shot animations, idle loops, dozing and badge. The model is
// y-up, so every value is used as the design gives it: a negative rotation turns clockwise on screen.
#include "base/Scheduler.h"
#include "pet/NibboArt.h"
#include "pet/NibboBitmaps.h"
#include "pet/NibboRig.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace {

constexpr CubicBezier kSettle {0.22, 1, 0.36, 1};
constexpr CubicBezier kLidCurve {0.34, 1.3, 0.64, 1};
constexpr CubicBezier kSpinCurve {0.34, 1.36, 0.64, 1};
constexpr double kForever = std::numeric_limits<double>::infinity();
// Frames a second the endless loops ask for (see setLoops).
constexpr double kBreathRate = 20; // the breath and the halo
constexpr double kGlyphRate = 15; // a dozing pet's z glyphs
constexpr double kRecDotRate = 12;
// Frames a second for a blink and a twinkle: small, quick changes of a few pixels (lids, a spark, a mark)
// that the idle life repeats every few seconds; at half the display's rate they look the same.
constexpr double kSmallMotionRate = 30;

template <class A> A atSmallMotionRate(A animation)
{
    animation.preferredFrameRate = kSmallMotionRate;
    return animation;
}

LayerTransform translation(double x, double y)
{
    return {1, 1, 0, x, y};
}

LayerTransform scaledThenMoved(double scale, double x, double y)
{
    return {scale, scale, 0, x, y};
}

double degrees(double value)
{
    return value * std::numbers::pi / 180.0;
}

// A group of `members` spanning `duration` seconds on `timing`.
AnimationGroup group(double duration, CubicBezier timing)
{
    AnimationGroup g;
    g.duration = duration;
    g.timing = timing;
    return g;
}

} // namespace

double NibboRig::random()
{
    return std::clamp(m_random(), 0.0, 1.0);
}

void NibboRig::after(double seconds, std::function<void()> fn)
{
    m_scheduler.after(seconds, m_context.get(), std::move(fn));
}

// Starts from the on-screen opacity, so a fade that cuts into another begins where it is. Setting
// the model value afterwards keeps the target once the animation ends. A duration of 0 jumps
// straight to the target.
void NibboRig::fade(Layer &layer, double opacity, double duration)
{
    if (layer.opacity() == opacity)
        return; // a running fade is left alone
    if (duration > 0)
        layer.addAnimation(QStringLiteral("fade"),
            BasicAnimation(LayerProperty::Opacity, layer.presentationNow().opacity, opacity, duration));
    layer.setOpacity(opacity);
}

// Halloween shows no cheeks. The normal skin shows them fully when lifted and at 0.75 at rest.
double NibboRig::restingCheeks(bool lifted) const
{
    if (m_skin == NibboSkin::Halloween)
        return 0;
    return lifted ? 1 : 0.75;
}

// p is the press amount and l the lift. For p=1, l=0 the cap widens to 1.075, flattens to 0.93 and
// moves 20*scale downward, since the model is y-up. For p=0, l=1 it rises 10*scale.
LayerTransform NibboRig::capTransform(double p, double l) const
{
    return {1 + 0.075 * p, 1 - 0.07 * p, 0, 0, -(20 * p - 10 * l) * m_geo.scale()};
}

// Each eye animates from its on-screen path to the new outline along kLidCurve. Glints show only
// for Open and Happy lids. Dots show only on the normal skin with Open or Sleepy lids. The sparks
// and dots fade in 60% of the lid time, so they settle first.
void NibboRig::setLids(NibboLids lids, double duration)
{
    m_lids = lids;
    const bool glints = lids == NibboLids::Open || lids == NibboLids::Happy;
    const bool dots = m_skin == NibboSkin::Normal && (lids == NibboLids::Open || lids == NibboLids::Sleepy);
    for (std::size_t i = 0; i < 2; ++i) {
        const QPainterPath outline = eyePath(NibboArt::kEyeX[i], lids);
        ShapeLayer &eye = m_eyes[i];
        if (duration > 0)
            eye.addAnimation(QStringLiteral("lids"),
                BasicAnimation(LayerProperty::Path, eye.presentationNow().path, outline, duration, kLidCurve));
        eye.setPath(outline);
        fade(m_sparks[i], glints ? 1 : 0, 0.6 * duration);
        fade(m_dots[i], dots ? 0.85 : 0, 0.6 * duration);
    }
}

// Runs only for an open face that is not winking and has Open or Happy lids. The model path is
// left untouched, so the eye returns to its current lids when the blink ends.
void NibboRig::blink(double hold)
{
    if (m_faceState != NibboFace::Open || m_winking || (m_lids != NibboLids::Open && m_lids != NibboLids::Happy))
        return;
    // The eye closes by 0.4, stays shut until hold+0.4 (capped at 0.95), then reopens. For hold
    // 0.2 the key times are 0, 0.4, 0.6, 1 over 0.28 s.
    const std::vector<double> keyTimes {0, 0.4, std::min(hold + 0.4, 0.95), 1};
    const double duration = hold * 0.5 + 0.18;
    // Mirrors the dot rule in setLids: only Open lids on the normal skin have a dot to blink;
    // otherwise no dot animation is added.
    const double dot = m_lids == NibboLids::Open && m_skin == NibboSkin::Normal ? 0.85 : 0;
    for (std::size_t i = 0; i < 2; ++i) {
        const double x = NibboArt::kEyeX[i];
        const QPainterPath now = eyePath(x, m_lids);
        const QPainterPath shut = eyePath(x, NibboLids::Shut);
        m_eyes[i].addAnimation(QStringLiteral("blink"),
            atSmallMotionRate(KeyframeAnimation(LayerProperty::Path, {now, shut, shut, now}, keyTimes,
                {CubicBezier::easeIn(), CubicBezier::linear(), CubicBezier::easeOut()}, duration)));
        m_sparks[i].addAnimation(QStringLiteral("blink"),
            atSmallMotionRate(KeyframeAnimation(LayerProperty::Opacity, {1.0, 0.0, 0.0, 1.0}, keyTimes, {}, duration)));
        if (dot > 0)
            m_dots[i].addAnimation(QStringLiteral("blink"),
                atSmallMotionRate(
                    KeyframeAnimation(LayerProperty::Opacity, {dot, 0.0, 0.0, dot}, keyTimes, {}, duration)));
    }
}

// For 0.42 s the right eye (index 1) is hidden and its squeeze is shown. While m_winking is set,
// blinks and further winks are refused.
void NibboRig::wink()
{
    if (m_faceState != NibboFace::Open || m_winking)
        return;
    m_winking = true;
    applyFace();
    after(0.42, [this] {
        m_winking = false;
        applyFace();
    });
}

void NibboRig::setFaceState(NibboFace face)
{
    m_faceState = face;
    applyFace();
}

// Visibility comes only from m_faceState and m_winking. An eye, its spark and its dot are hidden
// together. A squeeze shows for the Squeeze face or on the winked eye of an open face.
void NibboRig::applyFace()
{
    const bool open = m_faceState == NibboFace::Open;
    for (std::size_t i = 0; i < 2; ++i) {
        const bool winked = i == 1 && m_winking;
        const bool eyeHidden = !open || winked;
        m_eyes[i].setHidden(eyeHidden);
        m_sparks[i].setHidden(eyeHidden);
        m_dots[i].setHidden(eyeHidden);
        m_squeeze[i].setHidden(!(m_faceState == NibboFace::Squeeze || (open && winked)));
    }
    m_stars.setHidden(m_faceState != NibboFace::Star);
}

// p is stored even with motion off, so a later setLift builds the cap from the current press.
void NibboRig::press(double p)
{
    m_pressed = p;
    if (!m_motion)
        return;
    const LayerTransform target = capTransform(p, m_lift);
    m_cap.addAnimation(QStringLiteral("press"),
        BasicAnimation(
            LayerProperty::Transform, m_cap.presentationNow().transform, target, 0.055, CubicBezier::easeOut()));
    m_cap.setTransform(target);
}

// Starts from the on-screen transform, so a spring that cuts into a press continues from where the
// cap is.
void NibboRig::springCap(const LayerTransform &target, double velocity)
{
    m_cap.addAnimation(QStringLiteral("press"),
        SpringAnimation(
            LayerProperty::Transform, m_cap.presentationNow().transform, target, Spring {1, 520, 13, velocity}));
    m_cap.setTransform(target);
}

// Sleepy and Shut lids are left alone. Otherwise a lift gives Happy lids and no lift gives Open.
void NibboRig::setLift(double l)
{
    m_lift = l;
    if (m_motion)
        springCap(capTransform(m_pressed, l), 0);
    if (m_lids != NibboLids::Sleepy && m_lids != NibboLids::Shut)
        setLids(l > 0 ? NibboLids::Happy : NibboLids::Open, 0.26);
    fade(m_cheeks, restingCheeks(l > 0), 0.3);
}

// The eyes move 10 units per unit x and the face 9, so the eyes lead the face slightly. Because y
// is negated, a positive y moves the features down on the y-up model. A positive x also leans the
// body 2.5° clockwise and shifts it 3 units.
void NibboRig::look(double x, double y, double duration)
{
    if (!m_motion)
        return;
    const double s = m_geo.scale();
    const std::array<std::pair<Layer *, LayerTransform>, 3> targets {{
        {&m_face, translation(9 * x * s, -7 * y * s)},
        {&m_eyesGroup, translation(10 * x * s, -8 * y * s)},
        {&m_lean, {1, 1, degrees(-2.5 * x), 3 * x * s, 0}},
    }};
    for (const auto &[layer, target] : targets) {
        if (duration > 0)
            layer->addAnimation(QStringLiteral("look"),
                BasicAnimation(
                    LayerProperty::Transform, layer->presentationNow().transform, target, duration, kSettle));
        layer->setTransform(target);
    }
}

void NibboRig::lookAround()
{
    if (!m_motion || m_faceState != NibboFace::Open)
        return;
    // x is either 0.8 or -0.8; y lies between -0.4 and 0.3.
    const double x = random() < 0.5 ? 0.8 : -0.8;
    const double y = -0.4 + 0.7 * random();
    look(x, y, 0.4);
    // The gaze holds for 0.7 s after the 0.4 s move, then returns to centre over 0.5 s.
    after(1.1, [this] { look(0, 0, 0.5); });
}

void NibboRig::twinkle()
{
    if (!m_motion)
        return;
    // Hidden sparks are skipped. Each visible one swells to 1.45 while turning 45° clockwise, then
    // ends at 90° and full size.
    for (ShapeLayer &spark : m_sparks) {
        if (spark.isHidden())
            continue;
        AnimationGroup turn = group(0.52, kSettle);
        turn.add(KeyframeAnimation(LayerProperty::Transform,
            {LayerTransform(), LayerTransform {1.45, 1.45, -std::numbers::pi / 4, 0, 0},
                LayerTransform {1, 1, -std::numbers::pi / 2, 0, 0}},
            {0, 0.4, 1}, {}, 0.52));
        spark.addAnimation(QStringLiteral("twinkle"), atSmallMotionRate(std::move(turn)));
    }
    // The min guards random() returning exactly 1. For three marks, 0.999 gives 2.997, which is
    // index 2; 1.0 would give 3 and is cut back to 2.
    const std::size_t pick
        = std::min<std::size_t>(std::size_t(random() * double(m_marksR.size())), m_marksR.size() - 1);
    m_marksR[pick].addAnimation(QStringLiteral("twinkle"),
        atSmallMotionRate(KeyframeAnimation(LayerProperty::Scale, {1.0, 1.3, 1.0}, {0, 0.35, 1}, {}, 0.48)));
}

void NibboRig::popMarks(bool both)
{
    if (!m_motion)
        return;
    const double s = m_geo.scale();
    // Right marks use m=1 and left marks m=-1, so every x offset mirrors for the left side.
    std::vector<std::pair<ShapeLayer *, double>> marks;
    for (ShapeLayer &mark : m_marksR)
        marks.emplace_back(&mark, 1);
    if (both)
        for (ShapeLayer &mark : m_marksL)
            marks.emplace_back(&mark, -1);
    for (std::size_t k = 0; k < marks.size(); ++k) {
        const auto [mark, m] = marks[k];
        AnimationGroup pop = group(0.44, kSettle);
        // Each mark grows from 0.3, offset inward and down, overshoots to 1.15, then drifts
        // outward and up at 0.8 while fading in and out.
        pop.add(KeyframeAnimation(LayerProperty::Transform,
            {scaledThenMoved(0.3, -16 * m * s, -16 * s), LayerTransform::scaled(1.15),
                scaledThenMoved(0.8, 12 * m * s, 12 * s)},
            {0, 0.35, 1}, {}, 0.44));
        pop.add(KeyframeAnimation(LayerProperty::Opacity, {0.0, 1.0, 0.0}, {0, 0.35, 1}, {}, 0.44));
        // The delay staggers in cycles of three: k=0, 1, 2 wait 0, 0.025 and 0.05 s, and k=3
        // starts again at 0.
        pop.delay = double(k % 3) * 0.025;
        // Holds the first frame during the delay, so a delayed mark stays transparent instead of
        // showing its model state.
        pop.fillBackwards = true;
        mark->addAnimation(QStringLiteral("pop"), std::move(pop));
    }
}

// Runs only with motion and rich effects. Each call adds a new stroked circle around the halo
// centre, owned by m_rings.
void NibboRig::ring(double endScale, double width, double duration, std::optional<QColor> color)
{
    if (!m_motion || !m_rich)
        return;
    const double sfx = m_fxGeo.scale();
    auto layer = std::make_unique<ShapeLayer>();
    ShapeLayer *ring = layer.get();
    pivot(*ring, m_fxGeo, NibboArt::haloCentre());
    QPainterPath circle;
    circle.addEllipse(m_fxGeo.designTransform().mapRect(QRectF(230, 246, 564, 564)));
    ring->setPath(circle);
    ring->setStrokeColor(
        color.value_or(m_skin == NibboSkin::Halloween ? NibboBitmaps::rgb(0xFF8A1F) : NibboBitmaps::rgb(0xFF4F66)));
    ring->setLineWidth(width * sfx);
    // The model opacity is 0, so the ring stays invisible after its animation until it is erased.
    ring->setOpacity(0);
    // Index 0 puts the ring first among the effects layer's sublayers.
    m_fx.insertSublayer(ring, 0);
    const auto it = m_rings.insert(m_rings.end(), std::move(layer));

    AnimationGroup grow = group(duration, kSettle);
    // Over the same duration the ring grows to endScale, fades from 0.9 to 0 and thins to 30% of
    // its width.
    grow.add(BasicAnimation(LayerProperty::Scale, 1.0, endScale, duration));
    grow.add(BasicAnimation(LayerProperty::Opacity, 0.9, 0.0, duration));
    grow.add(BasicAnimation(LayerProperty::LineWidth, width * sfx, 0.3 * width * sfx, duration));
    // The layer goes when its animation ends or is taken away; the rig owns it, so this never outlives it.
    grow.onCompletion = [this, it](bool) { m_rings.erase(it); };
    ring->addAnimation(QStringLiteral("ring"), std::move(grow));
}

void NibboRig::giddy(double seconds, std::function<void()> completion)
{
    // The Star face is not reset here; only the cheeks return on their own after `seconds`.
    setFaceState(NibboFace::Star);
    fade(m_cheeks, m_skin == NibboSkin::Halloween ? 0 : 1, 0.2);
    if (m_motion) {
        // The model rotation is never set, so the spin ends back at 0, one full clockwise turn
        // later.
        m_spin.addAnimation(QStringLiteral("spin"),
            BasicAnimation(LayerProperty::Rotation, 0.0, -2 * std::numbers::pi, 0.72, kSpinCurve));
        ring(2.3, 20, 0.82, NibboBitmaps::rgb(0xFFB23D));
        popMarks(true);
    }
    after(seconds, [this, completion = std::move(completion)] {
        // Cheeks return to the resting level for the lift at that moment, not the lift when giddy
        // began.
        fade(m_cheeks, restingCheeks(m_lift > 0), 0.3);
        if (completion)
            completion();
    });
}

void NibboRig::setLoops(bool on)
{
    m_loopsOn = on;
    // Every loop is removed first, so repeated calls never stack loops. A change of dozing or
    // recording rebuilds them from scratch.
    m_breathe.removeAnimation(QStringLiteral("breathe"));
    m_halo.removeAnimation(QStringLiteral("halo"));
    for (ShapeLayer &z : m_zs)
        z.removeAnimation(QStringLiteral("z"));
    m_recDot.removeAnimation(QStringLiteral("pulse"));
    const bool moving = m_motion && m_rich;
    // With motion, the letters start at 0 and their drift animation fades them in. Without it they
    // sit still at full opacity.
    if (on && m_dozing)
        for (ShapeLayer &z : m_zs)
            z.setOpacity(moving ? 0 : 1); // a dozing pet always shows its letters, floating or still
    if (!on || !moving)
        return;

    // Each loop asks for a rate of its own and shows the same frames every cycle: once they are drawn, the X
    // server shows them by itself at their moments, so an idle pet wakes the program about once a second.
    const double s = m_geo.scale();
    // Autoreverses between the identity and a slightly wider, flatter body raised 7.8 units. Each
    // half lasts 3 s when dozing and 1.9 s when awake.
    BasicAnimation breathe(LayerProperty::Transform, LayerTransform(), LayerTransform {1.012, 0.994, 0, 0, 7.8 * s},
        m_dozing ? 3.0 : 1.9, CubicBezier::easeInOut());
    breathe.autoreverses = true;
    breathe.repeatCount = kForever;
    breathe.preferredFrameRate = kBreathRate;
    m_breathe.addAnimation(QStringLiteral("breathe"), std::move(breathe));

    // An awake pet breathes its halo; a dozing pet drifts its z glyphs instead.
    if (!m_dozing) {
        AnimationGroup halo = group(1.9, CubicBezier::easeInOut());
        halo.add(BasicAnimation(LayerProperty::Scale, 1.0, 1.035, 1.9));
        halo.add(BasicAnimation(LayerProperty::Opacity, 0.32, 0.62, 1.9));
        halo.autoreverses = true;
        halo.repeatCount = kForever;
        halo.preferredFrameRate = kBreathRate;
        m_halo.addAnimation(QStringLiteral("halo"), std::move(halo));
    } else {
        const double sfx = m_fxGeo.scale();
        for (std::size_t k = 0; k < m_zs.size(); ++k) {
            AnimationGroup drift = group(3.2, CubicBezier::linear());
            drift.add(BasicAnimation(LayerProperty::Transform, scaledThenMoved(0.6, -30 * sfx, -40 * sfx),
                scaledThenMoved(1.1, 24 * sfx, 50 * sfx), 3.2));
            drift.add(KeyframeAnimation(LayerProperty::Opacity, {0.0, 1.0, 1.0, 0.0}, {0, 0.25, 0.7, 1}, {}, 3.2));
            drift.repeatCount = kForever;
            // Glyphs start 1.6 s apart in a 3.2 s cycle, so two glyphs run half a cycle apart.
            // fillBackwards keeps the later ones transparent until their turn.
            drift.delay = 1.6 * double(k);
            drift.fillBackwards = true;
            drift.preferredFrameRate = kGlyphRate;
            m_zs[k].addAnimation(QStringLiteral("z"), std::move(drift));
        }
    }

    // The record dot pulses only while recording.
    if (m_recording) {
        BasicAnimation pulse(LayerProperty::Opacity, 1.0, 0.3, 0.7);
        pulse.autoreverses = true;
        pulse.repeatCount = kForever;
        pulse.preferredFrameRate = kRecDotRate;
        m_recDot.addAnimation(QStringLiteral("pulse"), std::move(pulse));
    }
}

void NibboRig::setDozing(bool on)
{
    m_dozing = on;
    // The letters show still only when dozing without full motion. Otherwise they stay at 0 until
    // setLoops drifts them, or stay hidden when the pet is awake.
    const bool still = on && !(m_motion && m_rich);
    for (ShapeLayer &z : m_zs)
        z.setOpacity(still ? 1 : 0);
    if (on)
        setLids(NibboLids::Sleepy, m_motion ? 1.2 : 0);
    if (m_loopsOn)
        setLoops(true);
}

void NibboRig::setRecording(bool on)
{
    // Returns early on an unchanged value, so the pop does not replay.
    if (on == m_recording)
        return;
    m_recording = on;
    m_rec.setHidden(!on);
    if (on && m_motion)
        m_recBody.addAnimation(
            QStringLiteral("pop"), SpringAnimation(LayerProperty::Scale, 0.2, 1.0, Spring {1, 300, 12, 0}));
    if (m_loopsOn)
        setLoops(true);
}

void NibboRig::stopAll()
{
    // setLoops(false) clears m_loopsOn first, so later dozing or recording changes do not restart
    // the loops.
    setLoops(false);
    removeAll(m_stage);
    removeAll(m_fx);
}

void NibboRig::removeAll(Layer &layer)
{
    // A copy: a ring's completion takes its layer out of the effects tree while this walks it.
    const std::vector<Layer *> sublayers = layer.sublayers();
    // Children are cleared before their parent, depth first.
    for (Layer *sub : sublayers)
        removeAll(*sub);
    layer.removeAllAnimations();
}

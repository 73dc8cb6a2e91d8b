// RippleRenderer.cpp: the pool of ripple units and the press, hold, release and reduced-motion animations.
#include "feedback/RippleRenderer.h"

#include "base/Scheduler.h"
#include "feedback/RippleUnit.h"
#include "model/Runtime.h"

#include <algorithm>

namespace {

// Keys under which animations are added to layers; finishHold removes the dot's squash and appear
// animations by these keys.
const QString kPath = QStringLiteral("path");
const QString kWidth = QStringLiteral("width");
const QString kLineWidth = QStringLiteral("lineWidth");
const QString kOpacity = QStringLiteral("opacity");
const QString kGrow = QStringLiteral("grow");
const QString kSquash = QStringLiteral("squash");
const QString kAppear = QStringLiteral("appear");
const QString kSpring = QStringLiteral("spring");
const QString kFade = QStringLiteral("fade");

// A circle of `diameter` points around the origin, never below half a point across.
QPainterPath circle(double diameter)
{
    // Keeps a computed diameter such as d - w at 0.5 or more, even when the line is wider than a
    // small ripple.
    return ShapeLayer::circle(std::max(0.5, diameter));
}

BasicAnimation basic(
    LayerProperty property, LayerValue from, LayerValue to, double duration, CubicBezier timing, double delay = 0)
{
    BasicAnimation a(property, std::move(from), std::move(to), duration, timing);
    a.delay = delay;
    // Only a delayed animation fills backwards; without a delay there is no gap before its first
    // frame.
    a.fillBackwards = delay > 0;
    return a;
}

KeyframeAnimation keyframes(LayerProperty property, std::vector<LayerValue> values, std::vector<double> times,
    std::vector<CubicBezier> timings, double duration, double delay = 0)
{
    KeyframeAnimation a(property, std::move(values), std::move(times), std::move(timings), duration);
    a.delay = delay;
    a.fillBackwards = delay > 0;
    return a;
}

std::size_t index(Button button)
{
    // The button's enumerator value is the index into m_colors.
    return std::size_t(button);
}

// A ring's three lines, halo, edge and coloured line, each with how much wider than the coloured line it
// is drawn (m = max(0.6, base line width)).
using Lines = std::array<std::pair<ShapeLayer *, double>, 3>;
Lines lines(ShapeLayer &halo, ShapeLayer &edge, ShapeLayer &line, double m)
{
    return {{{&halo, 3.5 * m}, {&edge, 1.5 * m}, {&line, 0}}};
}

// The dot style's dot, 0.45 of the diameter and edged like the rings; the ring group stays hidden.
void showLargeDot(RippleUnit &unit)
{
    unit.ringGroup.setOpacity(0);
    unit.dot.setPath(circle(0.45 * unit.diameter));
    unit.dot.setStrokeColor(RippleUnit::edgeColor());
    // The large dot's edge is 0.75 of the ripple's stroke, never below 0.5.
    unit.dot.setLineWidth(std::max(0.5, 0.75 * unit.stroke));
}

} // namespace

RippleRenderer::RippleRenderer(Scheduler &scheduler, QObject *parent)
    : QObject(parent)
    , m_scheduler(scheduler)
{
}

RippleRenderer::~RippleRenderer()
{
    recycleAll();
}

// Multiplies every ripple duration: Snappy turns the 0.46 s press ring into about 0.33 s, Relaxed
// into about 0.64 s. Any other value counts as Normal.
double RippleRenderer::timeScaleFor(Settings::RippleSpeed speed)
{
    switch (speed) {
    case Settings::RippleSpeed::Snappy:
        return 0.72;
    case Settings::RippleSpeed::Normal:
        return 1.0;
    case Settings::RippleSpeed::Relaxed:
        return 1.4;
    }
    return 1.0;
}

// Multiplier on the base line width; any other value counts as Regular.
double RippleRenderer::thicknessFor(Settings::RippleThickness thickness)
{
    switch (thickness) {
    case Settings::RippleThickness::Hairline:
        return 0.4;
    case Settings::RippleThickness::Thin:
        return 0.65;
    case Settings::RippleThickness::Regular:
        return 1.0;
    case Settings::RippleThickness::Bold:
        return 1.6;
    }
    return 1.0;
}

double RippleRenderer::baseLineWidth(double diameter, double thickness)
{
    // The diameter over 48, held to 0.5...1, times the thickness: diameter 24 gives 0.5, 36 gives
    // 0.75, 48 or more gives 1; 36 with Bold (1.6) gives 1.2.
    return std::clamp(diameter / 48, 0.5, 1.0) * thickness;
}

QColor RippleRenderer::color(Button button) const
{
    // A button without its own colour uses kFallbackColor.
    return m_colors[index(button)].value_or(QColor(kFallbackColor));
}

void RippleRenderer::setOpacity(double opacity)
{
    m_opacity = std::clamp(opacity, 0.0, 1.0);
}

void RippleRenderer::setColor(Button button, const QColor &color)
{
    m_colors[index(button)] = color;
}

void RippleRenderer::clearColor(Button button)
{
    m_colors[index(button)].reset();
}

// Style, size, speed, echo and colours come from the given settings. Thickness and opacity come
// from Runtime::settings(), and are 1 when there is none.
void RippleRenderer::configure(const Settings &settings)
{
    setStyle(settings.rippleStyle());
    setDiameter(settings.rippleDiameter());
    setTimeScale(timeScaleFor(settings.rippleSpeed()));
    setEcho(settings.rippleEcho());
    for (Button button : {Button::Left, Button::Right, Button::Other}) {
        const HexColor::Rgb c = settings.rippleColor(button);
        setColor(button, QColor::fromRgbF(float(c.red), float(c.green), float(c.blue), float(c.alpha)));
    }
    const Settings *live = Runtime::settings();
    setThickness(live ? thicknessFor(live->rippleThickness()) : 1.0);
    setOpacity(live ? live->rippleOpacity() : 1.0);
}

double RippleRenderer::now() const
{
    return m_scheduler.now();
}

const RippleUnit *RippleRenderer::heldUnit(Button button) const
{
    const auto it = m_held.find(button);
    return it == m_held.end() ? nullptr : it->second.get();
}

void RippleRenderer::press(Button button, QPointF point, Layer *layer)
{
    if (!layer)
        return;
    // A second press of a held button ends the earlier hold without an echo, so each button holds
    // at most one unit.
    if (const auto it = m_held.find(button); it != m_held.end()) {
        const UnitPtr previous = it->second;
        m_held.erase(it);
        finishHold(previous, std::nullopt);
    }

    const UnitPtr unit = dequeue(layer);
    unit->button = button;
    unit->pressTime = now();
    unit->diameter = m_diameter;
    unit->timeScale = m_timeScale;
    unit->style = m_style;
    // The unit keeps the renderer's values from the moment of the press, so later configuration
    // does not change a ripple that is already running.
    unit->stroke = baseLineWidth(m_diameter, m_thickness);

    unit->container.setPosition(point);
    unit->container.setHidden(false);
    unit->container.setOpacity(m_opacity);
    const QColor c = color(button);

    // Under reduced motion nothing is held: the unit never enters m_held, so its release finds
    // nothing, and it is recycled once the fade is over.
    if (m_reduceMotion) {
        animateReducedPress(*unit, c);
        schedule(unit, 0.22 * unit->timeScale);
        return;
    }
    animatePress(*unit, c);
    m_held[button] = unit;

    // If no release comes within kSafetyTimeout, the hold is ended anyway. The weak pointer and
    // generation make the timer do nothing once the unit is gone or reused for a later press.
    const std::uint64_t generation = unit->generation;
    const std::weak_ptr<RippleUnit> weak = unit;
    m_scheduler.after(kSafetyTimeout, this, [this, weak, generation, button] {
        const UnitPtr u = weak.lock();
        if (!u || u->generation != generation)
            return;
        const auto it = m_held.find(button);
        // The button may meanwhile hold another unit; only this unit's hold is ended.
        if (it == m_held.end() || it->second != u)
            return;
        m_held.erase(it);
        finishHold(u, std::nullopt);
    });
}

void RippleRenderer::release(Button button, std::optional<QPointF> point, Layer *layer)
{
    const auto it = m_held.find(button);
    if (it == m_held.end())
        return;
    const UnitPtr unit = it->second;
    m_held.erase(it);
    std::optional<QPointF> releasePoint;
    // An echo needs echo on, a point, and the same panel the ripple was drawn on. The point
    // becomes relative to the unit: a press at (100, 100) released at (130, 90) gives (30, -10).
    if (m_echo && point && layer && unit->container.superlayer() == layer)
        releasePoint = *point - unit->container.position();
    finishHold(unit, releasePoint);
}

void RippleRenderer::recycleAll()
{
    // Active units are reset, detached and kept idle up to kPoolSize; the rest are dropped. Idle
    // units are detached too, so no unit stays in a panel. Pending timers find their unit missing
    // from m_active, or of a newer generation, and do nothing.
    m_held.clear();
    for (const UnitPtr &unit : m_active) {
        unit->reset();
        unit->container.removeFromSuperlayer();
        if (m_idle.size() < kPoolSize)
            m_idle.push_back(unit);
    }
    m_active.clear();
    for (const UnitPtr &unit : m_idle)
        unit->container.removeFromSuperlayer();
}

RippleRenderer::UnitPtr RippleRenderer::dequeue(Layer *layer)
{
    UnitPtr unit;
    // Order of choice: the last idle unit, else the oldest active one once the pool is full, else
    // a new unit.
    if (!m_idle.empty()) {
        unit = m_idle.back();
        m_idle.pop_back();
    } else if (m_active.size() >= kPoolSize) {
        // The pool is used up: cut off the oldest ripple rather than make another unit.
        unit = m_active.front();
        m_active.erase(m_active.begin());
        // The stolen unit may be held; forgetting it keeps a later release from animating a unit
        // that now draws another ripple.
        forgetHeld(unit);
    } else {
        unit = std::make_shared<RippleUnit>();
        ++m_created;
    }
    unit->reset();
    // A new generation makes every timer scheduled for the unit's previous ripple do nothing.
    ++unit->generation;
    // A unit is moved to another panel only when it is not already on this one.
    if (unit->container.superlayer() != layer)
        layer->addSublayer(&unit->container);
    m_active.push_back(unit);
    return unit;
}

void RippleRenderer::forgetHeld(const UnitPtr &unit)
{
    // A unit that has never been pressed has no button and so cannot be held.
    if (!unit->button)
        return;
    const auto it = m_held.find(*unit->button);
    if (it != m_held.end() && it->second == unit)
        m_held.erase(it);
}

void RippleRenderer::recycle(const UnitPtr &unit)
{
    // A unit missing from m_active has already been recycled; nothing is done twice.
    const auto it = std::find(m_active.begin(), m_active.end(), unit);
    if (it == m_active.end())
        return;
    m_active.erase(it);
    forgetHeld(unit);
    // Pending timers for this unit, such as the safety timeout, now see an old generation and skip
    // it.
    ++unit->generation;
    unit->reset();
    // The idle pool is bounded; a unit beyond it is detached and goes once its last owner releases
    // it.
    if (m_idle.size() < kPoolSize)
        m_idle.push_back(unit);
    else
        unit->container.removeFromSuperlayer();
}

void RippleRenderer::schedule(const UnitPtr &unit, double after)
{
    const std::uint64_t generation = unit->generation;
    const std::weak_ptr<RippleUnit> weak = unit;
    // The timer holds only a weak pointer and the generation, so it neither keeps the unit alive
    // nor recycles a reused unit.
    m_scheduler.after(after, this, [this, weak, generation] {
        const UnitPtr u = weak.lock();
        if (u && u->generation == generation)
            recycle(u);
    });
}

void RippleRenderer::animatePress(RippleUnit &unit, const QColor &color)
{
    unit.setColor(color);
    if (unit.style == Settings::RippleStyle::Dot) {
        animateDotPress(unit);
        return;
    }
    const double d = unit.diameter;
    const double s = unit.stroke;
    const double m = std::max(0.6, s);
    const double duration = 0.46 * unit.timeScale;
    const bool glow = unit.style == Settings::RippleStyle::Glow;

    // The coloured ring, with its halo and edge under it; the ring's outer edge ends at the diameter.
    const double w = glow ? s : 1.25 * s;
    // The line starts thicker (3 × s, or 1.5 × s for glow) and thins to w while its path grows
    // from 0.24 of the diameter.
    const double k = glow ? 1.5 : 3;
    // Each path is d - w across, so the stroke's outer edge lands on d: with d = 48 and s = 1 the
    // coloured line is 1.25 wide on a 46.75 circle, reaching 23.375 + 0.625 = 24.
    for (const auto &[line, x] : lines(unit.ringHalo, unit.ringEdge, unit.ring, m)) {
        line->setPath(circle(d - w));
        line->setLineWidth(w + x);
        line->addAnimation(kPath, basic(LayerProperty::Path, circle(0.24 * d), circle(d - w), duration, kExpoOut));
        line->addAnimation(kWidth, basic(LayerProperty::LineWidth, k * s + x, w + x, duration, kExpoOut));
    }
    unit.ring.setOpacity(glow ? 0.7 : 1);
    unit.ringEdge.setOpacity(glow ? 0.6 : 1);
    unit.ringHalo.setOpacity(glow ? 0.5 : 1);

    if (glow) {
        // The gradients grow with the ring; resetting the transform clears any left from the
        // unit's earlier use.
        for (GradientLayer *gradient : {&unit.glowHalo, &unit.glow}) {
            gradient->setHidden(false);
            gradient->setBounds(QRectF(0, 0, d, d));
            gradient->setTransform({});
            gradient->addAnimation(kGrow, basic(LayerProperty::Scale, 0.24, 1.0, duration, kExpoOut));
        }
    }

    // The model opacity is 0, so the group stays hidden once the keyframes end at 0.
    unit.ringGroup.setOpacity(0);
    // Opacity goes 0.95 to 0.9 linearly over the first quarter, then eases in to 0 at the end.
    unit.ringGroup.addAnimation(kOpacity,
        keyframes(LayerProperty::Opacity, {0.95, 0.9, 0.0}, {0, 0.25, 1}, {CubicBezier::linear(), kEaseIn}, duration));

    if (unit.style == Settings::RippleStyle::DoubleRing)
        animateInnerRing(unit);

    // The press dot squashes in and stays while the button is held.
    unit.dot.setStrokeColor(Qt::transparent);
    // The press dot's 0.09 s squash is not scaled by speed; finishHold waits for it before
    // releasing.
    unit.dot.setPath(circle(0.28 * d));
    unit.dot.setOpacity(0.45);
    unit.dot.setScale(0.82);
    unit.dot.addAnimation(kSquash, basic(LayerProperty::Scale, 1.0, 0.82, 0.09, CubicBezier::easeOut()));
    unit.dot.addAnimation(kAppear, basic(LayerProperty::Opacity, 0.0, 0.45, 0.05, CubicBezier::easeOut()));
}

void RippleRenderer::animateInnerRing(RippleUnit &unit)
{
    const double d = unit.diameter;
    const double s = unit.stroke;
    const double m = std::max(0.6, s);
    const double duration = 0.46 * unit.timeScale;
    // The inner ring starts 0.07 × timeScale late; finishHold adds the same amount to a double
    // ring's life.
    const double delay = 0.07 * unit.timeScale;
    for (const auto &[line, x] : lines(unit.innerHalo, unit.innerEdge, unit.inner, m)) {
        line->setPath(circle(0.62 * d));
        line->setLineWidth(s + x);
        line->addAnimation(
            kPath, basic(LayerProperty::Path, circle(0.12 * d), circle(0.62 * d), duration, kExpoOut, delay));
        line->addAnimation(kLineWidth, basic(LayerProperty::LineWidth, 2 * s + x, s + x, duration, kExpoOut, delay));
    }
    unit.innerGroup.setOpacity(0);
    unit.innerGroup.addAnimation(kOpacity,
        keyframes(
            LayerProperty::Opacity, {0.8, 0.75, 0.0}, {0, 0.3, 1}, {CubicBezier::linear(), kEaseIn}, duration, delay));
}

void RippleRenderer::animateDotPress(RippleUnit &unit)
{
    showLargeDot(unit);
    // Scale goes 0.3 to 1.1 at 55% and settles at 0.92 over 0.16 × timeScale, the dot style's life
    // in finishHold.
    unit.dot.setOpacity(0.55);
    unit.dot.setScale(0.92);
    unit.dot.addAnimation(kSquash,
        keyframes(LayerProperty::Scale, {0.3, 1.1, 0.92}, {0, 0.55, 1}, {kExpoOut, CubicBezier::easeInOut()},
            0.16 * unit.timeScale));
    unit.dot.addAnimation(
        kAppear, basic(LayerProperty::Opacity, 0.0, 0.55, 0.06 * unit.timeScale, CubicBezier::easeOut()));
}

void RippleRenderer::animateReducedPress(RippleUnit &unit, const QColor &color)
{
    unit.setColor(color);
    const double d = unit.diameter;
    const double s = unit.stroke;
    const double m = std::max(0.6, s);
    // The same 0.22 × timeScale is the delay press gives schedule, so the unit is recycled when
    // the fade ends.
    const double duration = 0.22 * unit.timeScale;

    if (unit.style == Settings::RippleStyle::Dot) {
        showLargeDot(unit);
        unit.dot.setScale(1);
        unit.dot.setOpacity(0);
        unit.dot.addAnimation(kFade, basic(LayerProperty::Opacity, 0.55, 0.0, duration, CubicBezier::easeOut()));
        return;
    }

    // A still ring that only fades.
    const bool glow = unit.style == Settings::RippleStyle::Glow;
    // A fixed ring at 0.7 of the diameter, with no growth or width animation.
    const double w = glow ? s : 2 * s;
    for (const auto &[line, x] : lines(unit.ringHalo, unit.ringEdge, unit.ring, m)) {
        line->setPath(circle(0.7 * d));
        line->setLineWidth(w + x);
    }
    if (glow) {
        for (GradientLayer *gradient : {&unit.glowHalo, &unit.glow}) {
            gradient->setHidden(false);
            gradient->setBounds(QRectF(0, 0, 0.7 * d, 0.7 * d));
            gradient->setTransform({});
        }
    }
    unit.ringGroup.setOpacity(0);
    unit.ringGroup.addAnimation(kOpacity, basic(LayerProperty::Opacity, 0.8, 0.0, duration, CubicBezier::easeOut()));
    unit.dot.setOpacity(0);
}

void RippleRenderer::finishHold(const UnitPtr &held, std::optional<QPointF> releasePoint)
{
    RippleUnit &unit = *held;
    const double d = unit.diameter;
    const double ts = unit.timeScale;
    const double s = unit.stroke;
    const double m = std::max(0.6, s);
    const bool dotStyle = unit.style == Settings::RippleStyle::Dot;

    // Never start the release before the press dot's squash is over.
    const double delay = std::max(0.0, unit.pressTime + 0.09 - now());

    // The release waits for the squash: released 0.03 s after the press, the delay is 0.06 s;
    // released later, it is 0.
    unit.dot.removeAnimation(kSquash);
    unit.dot.removeAnimation(kAppear);
    // The dot's model values are its end state, so it stays invisible after the spring and fade.
    unit.dot.setScale(0.001);
    unit.dot.setOpacity(0);
    const std::vector<double> times {0, 0.35, 1};
    // From the held scale the dot overshoots at 35% of the time, then shrinks to 0.5 in the dot
    // style and to 0 otherwise.
    unit.dot.addAnimation(kSpring,
        keyframes(LayerProperty::Scale,
            dotStyle ? std::vector<LayerValue> {0.92, 1.12, 0.5} : std::vector<LayerValue> {0.82, 1.08, 0.0}, times,
            {CubicBezier::easeOut(), kEaseIn}, 0.2 * ts, delay));
    unit.dot.addAnimation(kFade,
        keyframes(LayerProperty::Opacity,
            dotStyle ? std::vector<LayerValue> {0.55, 0.44, 0.0} : std::vector<LayerValue> {0.45, 0.4, 0.0}, times, {},
            0.2 * ts, delay));

    if (releasePoint) {
        // The echo is centred on the release point, already relative to the unit.
        unit.echoGroup.setPosition(*releasePoint);
        for (const auto &[line, x] : lines(unit.echoHalo, unit.echoEdge, unit.echo, m)) {
            line->setPath(circle(0.8 * d));
            line->setLineWidth(s + x);
            line->addAnimation(
                kPath, basic(LayerProperty::Path, circle(0.45 * d), circle(0.8 * d), 0.24 * ts, kSoftOut, delay));
        }
        unit.echoGroup.setOpacity(0);
        unit.echoGroup.addAnimation(kOpacity, basic(LayerProperty::Opacity, 0.5, 0.0, 0.24 * ts, kSoftOut, delay));
    }

    // When the release animations end, counted from now: timeScale 1, delay 0.06 and an echo give
    // 0.30 s.
    const double end = delay + (releasePoint ? 0.24 : 0.2) * ts;
    // How long the press animations run from the press; a double ring adds its inner ring's delay.
    const double life
        = dotStyle ? 0.16 * ts : (0.46 + (unit.style == Settings::RippleStyle::DoubleRing ? 0.07 : 0)) * ts;
    // Example: ring style, timeScale 1, released 0.1 s after the press: remaining is 0.36, end is
    // 0.2, so the unit is recycled after 0.38 s.
    const double remaining = life - (now() - unit.pressTime);
    // The unit is recycled 0.02 s after the last of its animations, whether press or release, has
    // ended.
    schedule(held, std::max({0.0, remaining, end}) + 0.02);
}

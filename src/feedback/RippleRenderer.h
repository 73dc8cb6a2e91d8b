// RippleRenderer.h: draws the animated ripple that answers a mouse press (a ring, a double ring, a glow or
// a dot), held while the button is down and finished with a short release animation and an optional echo
// ring. It draws into any layer it is given: the ripple overlay's panels, and the settings window's
// previews (each with a renderer of its own). Ripples are pooled units of layers, at most 12 per renderer;
// the main thread only starts animations and schedules recycling. Knows nothing of settings or screens:
// its owner sets its look. Main thread only.
#pragma once

#include "model/Button.h"
#include "model/Settings.h"
#include "motion/CubicBezier.h"

#include <QColor>
#include <QObject>
#include <QPointF>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class Layer;
class Scheduler;
struct RippleUnit;

class RippleRenderer : public QObject
{
public:
    static constexpr QRgb kLeftColor = 0xFF2F6BFF;
    static constexpr QRgb kRightColor = 0xFFFF7A45;
    static constexpr QRgb kOtherColor = 0xFFD4F53C;
    // For a button without a colour of its own.
    static constexpr QRgb kFallbackColor = kLeftColor;

    static constexpr CubicBezier kExpoOut {0.16, 1, 0.3, 1};
    static constexpr CubicBezier kSoftOut {0.22, 1, 0.36, 1};
    static constexpr CubicBezier kEaseIn {0.4, 0, 1, 1};

    // Units per renderer, idle ones included.
    static constexpr std::size_t kPoolSize = 12;
    // A held ripple ends by itself this long after its press.
    static constexpr double kSafetyTimeout = 1.6;

    // Times and timers come from `scheduler`, whose clock must be the one the layers animate on.
    explicit RippleRenderer(Scheduler &scheduler, QObject *parent = nullptr);
    ~RippleRenderer() override;

    // The duration factor of a ripple speed: snappy 0.72, normal 1.0, relaxed 1.4.
    static double timeScaleFor(Settings::RippleSpeed speed);
    // The line factor of a thickness: hairline 0.4, thin 0.65, regular 1.0, bold 1.6.
    static double thicknessFor(Settings::RippleThickness thickness);
    // The base line width of a ripple: clamp(diameter / 48, 0.5, 1) × thickness.
    static double baseLineWidth(double diameter, double thickness);

    double diameter() const { return m_diameter; }
    bool reduceMotion() const { return m_reduceMotion; }
    Settings::RippleStyle style() const { return m_style; }
    double timeScale() const { return m_timeScale; }
    bool echo() const { return m_echo; }
    double thickness() const { return m_thickness; }
    double opacity() const { return m_opacity; }
    // The button's colour, or the fallback colour when it has none.
    QColor color(Button button) const;

    // A change of echo applies from the next release, every other change from the next press: a running
    // ripple keeps the look it started with.
    void setDiameter(double points) { m_diameter = points; }
    void setReduceMotion(bool on) { m_reduceMotion = on; }
    void setStyle(Settings::RippleStyle style) { m_style = style; }
    void setTimeScale(double factor) { m_timeScale = factor; }
    void setEcho(bool on) { m_echo = on; }
    void setThickness(double factor) { m_thickness = factor; }
    // Held to 0...1.
    void setOpacity(double opacity);
    void setColor(Button button, const QColor &color);
    // The button then draws in the fallback colour.
    void clearColor(Button button);

    // Takes the whole look from the settings: style, diameter, echo and the colours from `settings`,
    // speed as a time scale, and thickness and opacity from the live settings (Runtime::settings(); 1.0
    // each without them).
    void configure(const Settings &settings);

    // Starts a ripple for `button` centred on `point` (in `layer`'s coordinates).
    void press(Button button, QPointF point, Layer *layer);
    // Finishes the held ripple of `button`; `point` and `layer` are what lies under the pointer at the
    // release (none outside every overlay). An echo ring is drawn when echo is on and the release is in
    // the layer of the press.
    void release(Button button, std::optional<QPointF> point, Layer *layer);
    // Stops every ripple at once and detaches all units from their layers.
    void recycleAll();

    // The pool, for tests and the overlay's bookkeeping.
    const std::vector<std::shared_ptr<RippleUnit>> &activeUnits() const { return m_active; }
    const std::vector<std::shared_ptr<RippleUnit>> &idleUnits() const { return m_idle; }
    const RippleUnit *heldUnit(Button button) const;
    // Units made so far (never more than kPoolSize).
    int unitsCreated() const { return m_created; }

private:
    using UnitPtr = std::shared_ptr<RippleUnit>;

    double now() const;
    UnitPtr dequeue(Layer *layer);
    void recycle(const UnitPtr &unit);
    void schedule(const UnitPtr &unit, double after);
    void forgetHeld(const UnitPtr &unit);
    void animatePress(RippleUnit &unit, const QColor &color);
    void animateInnerRing(RippleUnit &unit);
    void animateDotPress(RippleUnit &unit);
    void animateReducedPress(RippleUnit &unit, const QColor &color);
    void finishHold(const UnitPtr &held, std::optional<QPointF> releasePoint);

    Scheduler &m_scheduler;
    double m_diameter = 72;
    bool m_reduceMotion = false;
    Settings::RippleStyle m_style = Settings::RippleStyle::Ring;
    double m_timeScale = 1;
    bool m_echo = true;
    double m_thickness = 1;
    double m_opacity = 1;
    std::array<std::optional<QColor>, 3> m_colors {QColor(kLeftColor), QColor(kRightColor), QColor(kOtherColor)};
    std::vector<UnitPtr> m_idle;
    std::vector<UnitPtr> m_active; // oldest first
    std::map<Button, UnitPtr> m_held;
    int m_created = 0;
};

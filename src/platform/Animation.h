// Animation.h: explicit animations of one layer property: from one value to another along a timing
// curve (BasicAnimation), through several values (KeyframeAnimation), or moved by a damped spring
// (SpringAnimation). An animation is a plain description; Layer::addAnimation starts it and the layer
// works out its value from the time alone, so nothing runs per frame besides that arithmetic.
#pragma once

#include "platform/CubicBezier.h"
#include "platform/LayerValue.h"
#include "platform/Spring.h"

#include <optional>
#include <vector>

struct Animation
{
    virtual ~Animation() = default;

    LayerProperty property = LayerProperty::Opacity;
    double duration = 0.25; // seconds of one cycle
    double delay = 0; // seconds between being added and beginning
    bool fillBackwards = false; // shows its first value while it waits for its delay
    bool fillForwards = false; // keeps showing its last value after it ends (with removedOnCompletion false)
    bool removedOnCompletion = true; // the layer forgets it at the first frame after it ended
    double repeatCount = 1; // cycles; std::numeric_limits<double>::infinity() repeats forever
    bool autoreverses = false; // every cycle runs forwards and then backwards

    // Time from the beginning to the end of all cycles.
    double activeDuration() const;
    // The value `elapsed` seconds after the animation began (negative while it waits), or none when it
    // does not apply at that moment.
    std::optional<LayerValue> valueAt(double elapsed) const;

protected:
    // The value at `time` seconds into one forward cycle (0...duration).
    virtual LayerValue sample(double time) const = 0;
};

struct BasicAnimation : Animation
{
    BasicAnimation() = default;
    BasicAnimation(LayerProperty property, LayerValue from, LayerValue to, double duration,
        CubicBezier timing = CubicBezier::linear());

    LayerValue from = 0.0;
    LayerValue to = 0.0;
    CubicBezier timing = CubicBezier::linear();

protected:
    LayerValue sample(double time) const override;
};

struct KeyframeAnimation : Animation
{
    KeyframeAnimation() = default;
    KeyframeAnimation(LayerProperty property, std::vector<LayerValue> values, std::vector<double> keyTimes,
        std::vector<CubicBezier> timings, double duration);

    std::vector<LayerValue> values;
    // Progress (0...1) at which each value is reached, ascending; empty spaces the values evenly.
    std::vector<double> keyTimes;
    // One curve per segment between two values; empty means linear, a single curve serves every segment.
    std::vector<CubicBezier> timings;

protected:
    LayerValue sample(double time) const override;
};

struct SpringAnimation : Animation
{
    SpringAnimation() = default;
    // The duration becomes the spring's settling time.
    SpringAnimation(LayerProperty property, LayerValue from, LayerValue to, Spring spring);

    LayerValue from = 0.0;
    LayerValue to = 0.0;
    Spring spring;

protected:
    LayerValue sample(double time) const override;
};

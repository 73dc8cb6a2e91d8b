// Animation.h: explicit animations of one layer property: from one value to another along a timing
// curve (BasicAnimation), through several values (KeyframeAnimation), or moved by a damped spring
// (SpringAnimation); and groups of them that share one timing (AnimationGroup). An animation is a plain
// description; Layer::addAnimation starts it and the layer works out its value from the time alone, so
// nothing runs per frame besides that arithmetic.
#pragma once

#include "motion/CubicBezier.h"
#include "motion/LayerValue.h"
#include "motion/Spring.h"

#include <QtGlobal>

#include <functional>
#include <memory>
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
    // Frames a second the animation needs to look smooth (a slow loop asks for few); 0 asks for the
    // display's rate. The Animator runs at the highest rate a running animation asks for.
    double preferredFrameRate = 0;
    // With a step (a share, 0...1, of the way from the first value to the last), the animation asks for its
    // next frame only once its timed progress has moved that far, or at its next turn, and never faster
    // than preferredFrameRate: an eased loop then takes its frames where it moves and few where it slows
    // at its ends, for the same largest step between two frames as a steady rate with more frames. 0 paces
    // by preferredFrameRate alone.
    // Without a step, an endless loop that asks for a rate of its own shows only the values of its own frames,
    // counted from the start of each cycle (the frame nearest the moment): every cycle shows the same few
    // values, so what it draws repeats and can be kept (see LayerHost::frameKey).
    double progressStep = 0;
    // Called once when the animation ends (true) or is removed or replaced before it ends (false). It runs
    // after the frame or the call that removed it, so it may change the layer tree.
    std::function<void(bool finished)> onCompletion;

    // Time from the beginning to the end of all cycles.
    double activeDuration() const;
    // Whether the animation is an endless loop of frames that repeat (see above).
    bool repeatsFrames() const;
    // Which of its repeating frames the loop shows `elapsed` seconds after it began: 0 for the first frame
    // of a cycle, counting up within the cycle; while it waits, 0 when it fills backwards, else one past its
    // last frame (the layer shows its own look then). -1 for an animation that does not repeat its frames.
    long frameIndex(double elapsed) const;
    // What frame `index` of such a loop shows, as a number two frames share exactly when they show the same
    // value: an autoreversing loop shows most of its values twice a cycle, on the way out and back.
    qint64 frameLook(long index) const;
    // When (seconds after it began) the loop shows its next frame after the one it shows `elapsed` seconds
    // after it began: the moment frameIndex changes, or may (at a cycle's end). Infinity for an animation
    // that does not repeat its frames.
    double nextFrameAfter(double elapsed) const;
    // The value `elapsed` seconds after the animation began (negative while it waits), or none when it
    // does not apply at that moment.
    std::optional<LayerValue> valueAt(double elapsed) const;
    // Lays what the animation shows `elapsed` seconds after it began over `state` (nothing when it does not
    // apply at that moment).
    void apply(LayerState &state, double elapsed) const;
    // Lays the value at `time` seconds into one forward cycle over `state`.
    virtual void applyAt(LayerState &state, double time) const;
    // The frames a second the animation asks for `elapsed` seconds after it began: preferredFrameRate, or
    // with a progressStep the rate that brings the next frame when the progress has moved by a step.
    double frameRateAt(double elapsed) const;

protected:
    // The frames one cycle of an endless loop of repeating frames shows (the last may be short).
    long framesPerCycle() const;
    // The time into one forward cycle (0...duration) `elapsed` seconds after the beginning, or none when the
    // animation does not apply then (waiting without backwards fill, or over without forwards fill).
    std::optional<double> cycleTime(double elapsed) const;
    // The value at `time` seconds into one forward cycle (0...duration).
    virtual LayerValue sample(double time) const = 0;
    // The timed progress (0...1) at `time` seconds into one forward cycle: linear unless a curve shapes it.
    virtual double progressAt(double time) const;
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
    double progressAt(double time) const override;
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

// Several animations (of different properties) under one key, run on the group's timing: its begin, delay,
// duration, repeats, reversal, fills and curve. Each member spans the group's cycle whatever its own
// duration; the members' own repeats and fills are not used.
struct AnimationGroup : Animation
{
    AnimationGroup() = default;
    AnimationGroup(AnimationGroup &&) = default;
    AnimationGroup &operator=(AnimationGroup &&) = default;

    std::vector<std::unique_ptr<Animation>> animations;
    CubicBezier timing = CubicBezier::linear();

    template <class A> AnimationGroup &add(A animation)
    {
        animations.push_back(std::make_unique<A>(std::move(animation)));
        return *this;
    }
    void applyAt(LayerState &state, double time) const override;

protected:
    LayerValue sample(double) const override { return 0.0; }
    double progressAt(double time) const override;
};

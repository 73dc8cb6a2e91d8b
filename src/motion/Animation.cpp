// Animation.cpp: timing (delay, fill, repeat, reverse) and the three kinds of animation.
#include "motion/Animation.h"

#include <algorithm>
#include <cmath>
#include <limits>

double Animation::activeDuration() const
{
    return std::max(0.0, duration) * std::max(0.0, repeatCount) * (autoreverses ? 2 : 1);
}

bool Animation::repeatsFrames() const
{
    return std::isinf(repeatCount) && repeatCount > 0 && preferredFrameRate > 0 && progressStep <= 0 && duration > 0;
}

long Animation::frameIndex(double elapsed) const
{
    if (!repeatsFrames())
        return -1;
    const double cycle = duration * (autoreverses ? 2 : 1);
    if (elapsed < 0) {
        // Waiting: the first frame when it fills backwards, else the layer's own look, a frame of its own.
        return fillBackwards ? 0 : framesPerCycle();
    }
    const double u = elapsed - std::floor(elapsed / cycle) * cycle;
    const long index = std::lround(u * preferredFrameRate);
    // The last frame of a cycle may be shorter; rounded up to the cycle's end, it is the next cycle's first.
    return double(index) / preferredFrameRate >= cycle - 1e-9 ? 0 : index;
}

long Animation::framesPerCycle() const
{
    return std::lround(std::ceil(duration * (autoreverses ? 2 : 1) * preferredFrameRate - 1e-9));
}

qint64 Animation::frameLook(long index) const
{
    if (index < 0 || !repeatsFrames())
        return -1;
    if (index >= framesPerCycle())
        return -2; // waiting: the layer's own look
    // The moment of one forward pass the frame shows, as cycleTime works it out, in microseconds.
    const double u = double(index) / preferredFrameRate;
    return std::llround((u <= duration ? u : 2 * duration - u) * 1e6);
}

double Animation::nextFrameAfter(double elapsed) const
{
    if (!repeatsFrames())
        return std::numeric_limits<double>::infinity();
    if (elapsed < 0)
        return 0;
    // Frame k shows from (k - 1/2) / rate to (k + 1/2) / rate into its cycle, the last one until the cycle ends.
    const double cycle = duration * (autoreverses ? 2 : 1);
    const double start = std::floor(elapsed / cycle) * cycle;
    const double u = elapsed - start;
    const double next = (std::floor(u * preferredFrameRate + 0.5) + 0.5) / preferredFrameRate;
    return start + std::min(next, cycle);
}

std::optional<LayerValue> Animation::valueAt(double elapsed) const
{
    const std::optional<double> time = cycleTime(elapsed);
    return time ? std::optional<LayerValue>(sample(*time)) : std::nullopt;
}

void Animation::apply(LayerState &state, double elapsed) const
{
    if (const std::optional<double> time = cycleTime(elapsed))
        applyAt(state, *time);
}

void Animation::applyAt(LayerState &state, double time) const
{
    state.set(property, sample(time));
}

std::optional<double> Animation::cycleTime(double elapsed) const
{
    if (elapsed < 0)
        return fillBackwards ? std::optional<double>(0.0) : std::nullopt;
    const double total = activeDuration();
    const bool ended = elapsed >= total;
    if (ended && !fillForwards)
        return std::nullopt;
    if (duration <= 0)
        return 0.0;

    const double cycle = duration * (autoreverses ? 2 : 1);
    if (repeatsFrames()) {
        const double u = double(frameIndex(elapsed)) / preferredFrameRate;
        return u <= duration ? u : 2 * duration - u;
    }
    double e = elapsed;
    double n = std::floor(e / cycle);
    if (ended) {
        e = total;
        n = std::max(0.0, std::ceil(total / cycle) - 1);
    }
    const double u = std::clamp(e - n * cycle, 0.0, cycle);
    return u <= duration ? u : 2 * duration - u;
}

double Animation::progressAt(double time) const
{
    return duration > 0 ? std::clamp(time / duration, 0.0, 1.0) : 1.0;
}

double Animation::frameRateAt(double elapsed) const
{
    if (progressStep <= 0 || duration <= 0 || elapsed < 0)
        return preferredFrameRate;
    const double shortest = preferredFrameRate > 0 ? 1 / preferredFrameRate : 0.001;
    // Up to the next turn (or a repeat's jump back) the progress moves one way. A turn just ahead, closer
    // than half the shortest wait, counts as shown by this frame.
    double turn = duration - std::fmod(elapsed, duration);
    if (turn < shortest / 2)
        turn += duration;
    if (turn >= activeDuration() - elapsed)
        return preferredFrameRate; // the last stretch: ended by its own frame
    const auto progress = [this, elapsed](double ahead) {
        const std::optional<double> time = cycleTime(elapsed + ahead);
        return time ? progressAt(*time) : 1.0;
    };
    const double shown = progress(0);
    const auto moved = [&](double ahead) { return std::abs(progress(ahead) - shown); };
    double wait = turn;
    if (moved(turn) > progressStep) {
        // Between here and the turn the progress moves one way (bar a few milliseconds before a turn just
        // passed), so the moment it has moved by a step is found by halving.
        double low = 0, high = turn;
        for (int i = 0; i < 24; ++i) {
            const double middle = (low + high) / 2;
            (moved(middle) < progressStep ? low : high) = middle;
        }
        wait = high;
    }
    return 1 / std::max(wait, shortest);
}

void AnimationGroup::applyAt(LayerState &state, double time) const
{
    const double progress = progressAt(time);
    for (const std::unique_ptr<Animation> &member : animations)
        if (member)
            member->applyAt(state, progress * member->duration);
}

BasicAnimation::BasicAnimation(
    LayerProperty property, LayerValue from, LayerValue to, double duration, CubicBezier timing)
    : from(std::move(from))
    , to(std::move(to))
    , timing(timing)
{
    this->property = property;
    this->duration = duration;
}

LayerValue BasicAnimation::sample(double time) const
{
    return interpolate(from, to, progressAt(time));
}

double BasicAnimation::progressAt(double time) const
{
    return timing(duration > 0 ? time / duration : 1);
}

double AnimationGroup::progressAt(double time) const
{
    return duration > 0 ? timing(time / duration) : 1.0;
}

KeyframeAnimation::KeyframeAnimation(LayerProperty property, std::vector<LayerValue> values,
    std::vector<double> keyTimes, std::vector<CubicBezier> timings, double duration)
    : values(std::move(values))
    , keyTimes(std::move(keyTimes))
    , timings(std::move(timings))
{
    this->property = property;
    this->duration = duration;
}

LayerValue KeyframeAnimation::sample(double time) const
{
    if (values.empty())
        return 0.0;
    const std::size_t count = values.size();
    if (count == 1)
        return values.front();
    const double progress = std::clamp(duration > 0 ? time / duration : 1.0, 0.0, 1.0);
    const auto keyTime = [this, count](std::size_t i) {
        return keyTimes.size() == count ? keyTimes[i] : double(i) / double(count - 1);
    };

    std::size_t segment = 0;
    while (segment + 2 < count && progress >= keyTime(segment + 1))
        ++segment;
    const double start = keyTime(segment);
    const double end = keyTime(segment + 1);
    const double local = end > start ? std::clamp((progress - start) / (end - start), 0.0, 1.0) : 1.0;
    CubicBezier curve = CubicBezier::linear();
    if (timings.size() == 1)
        curve = timings.front();
    else if (segment < timings.size())
        curve = timings[segment];
    return interpolate(values[segment], values[segment + 1], curve(local));
}

SpringAnimation::SpringAnimation(LayerProperty property, LayerValue from, LayerValue to, Spring spring)
    : from(std::move(from))
    , to(std::move(to))
    , spring(spring)
{
    this->property = property;
    this->duration = spring.settlingDuration();
}

LayerValue SpringAnimation::sample(double time) const
{
    return interpolate(from, to, time >= duration ? 1.0 : spring.value(time));
}

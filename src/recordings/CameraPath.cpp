// CameraPath.cpp: the track's conversion to video pixels, the target rule, the smoothed path and its
// interpolation.
#include "recordings/CameraPath.h"

#include <algorithm>
#include <cmath>

namespace {

// One path entry's span, 1/30 s; each call to smooth advances the spring by exactly this much, so
// path entry i belongs to time i times kStep.
constexpr double kStep = 1.0 / CameraPath::kRate;
// Floor for the smoothing times, so omega = 2 / time stays finite when a style sets a time of 0
// (it then becomes 20000).
constexpr double kMinSmoothing = 0.0001;

// One step of a critically damped spring towards `goal` (the usual game-engine form).
void smooth(double &value, double &velocity, double goal, double omega)
{
    // The factor e approximates exp(-x), the spring's decay over one step, and stays between 0 and
    // 1 for any x of 0 or more.
    const double x = omega * kStep;
    const double e = 1.0 / (1.0 + x + 0.48 * x * x + 0.235 * x * x * x);
    // Velocity and value both use temp, which is built from the old velocity and offset, so the
    // two updates must stay in this order. Example: value 100, goal 0, velocity 0, omega 5.714
    // gives e ≈ 0.827, temp ≈ 19.05, new velocity ≈ -90 and new value ≈ 98.4.
    const double change = value - goal;
    const double temp = (velocity + omega * change) * kStep;
    velocity = (velocity - omega * temp) * e;
    value = goal + (change + temp) * e;
}

} // namespace

// Zooms to `level` from 0.7 s before each click and holds it for 1.5 s while following the
// pointer. It then rests at zoom 1 on the last click instead of following the pointer.
CameraPath::Style CameraPath::Style::clicks(double level)
{
    return {std::nullopt, level, 1.0, 0.7, 1.5, true, false, 0.35, 0.3, 0.55, 0.45};
}

// Zooms to `level` all the time, with no look-ahead or hold, and follows the pointer throughout
// with a smaller dead zone.
CameraPath::Style CameraPath::Style::follow(double level)
{
    return {std::nullopt, level, level, 0, 0, true, true, 0.45, 0.5, 0.5, 0.35};
}

// A 9:16 portrait crop, zoom 1.25 at clicks and 1 at rest, held 2 s after a click; at rest it
// follows the pointer.
CameraPath::Style CameraPath::Style::verticalClip()
{
    return {0.5625, 1.25, 1.0, 0.5, 2.0, false, true, 0.32, 0.55, 0.55, 0.4};
}

Error CameraPath::noVideoError()
{
    return Error {QStringLiteral("The recording has no video track.")};
}

CameraPath::CameraPath(
    QSizeF videoSize, double duration, const std::optional<RecordingTrack> &track, const Style &style)
    : m_videoSize(videoSize)
    , m_duration(std::isfinite(duration) ? std::clamp(duration, 0.0, kMaxDuration) : 0.0)
    , m_style(style)
{
    // The negated comparisons also turn away a NaN width or height.
    if (!track || !(track->capture.rect.width() > 0) || !(track->capture.rect.height() > 0))
        return;
    const double rw = track->capture.rect.width();
    const double rh = track->capture.rect.height();
    const double w = videoSize.width();
    const double h = videoSize.height();
    // Track points are in capture-area units and are scaled into video pixels. Example: a 1440×900
    // area filmed into 2880×1800 gives sx = sy = 2, so (720, 450) becomes (1440, 900).
    const double sx = w / rw;
    const double sy = h / rh;
    // A damaged track can make any of these unbounded; such a track moves nothing.
    if (!std::isfinite(sx) || !std::isfinite(sy))
        return;
    const auto scaled = [&](const RecordingTrack::Event &e) {
        return QPointF(std::min(std::max(sx * e.x, 0.0), w), std::min(std::max(sy * e.y, 0.0), h));
    };
    m_moves.reserve(track->events.size());
    for (const RecordingTrack::Event &e : track->events) {
        // Releases and unusable samples are dropped; moves and presses both feed the pointer.
        // Events are kept in track order, which lastIndex's binary search needs to be ascending.
        if (e.kind == RecordingTrack::Kind::Up || !std::isfinite(e.t) || !std::isfinite(e.x) || !std::isfinite(e.y))
            continue;
        m_moves.push_back({e.t, scaled(e)});
        // A press outside the filmed area moves the pointer but is no click.
        if (e.kind == RecordingTrack::Kind::Down && e.x >= 0 && e.x <= rw && e.y >= 0 && e.y <= rh)
            m_clicks.push_back({e.t, scaled(e)});
    }
}

// Upper-bound search: lo ends at the first entry later than t. Example: times [0, 1, 2] give index
// 1 for t = 1 or 1.5, and none for t = -1.
std::optional<std::size_t> CameraPath::lastIndex(double t, const std::vector<Sample> &list)
{
    std::size_t lo = 0;
    std::size_t hi = list.size();
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        if (list[mid].t <= t)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo == 0)
        return std::nullopt;
    return lo - 1;
}

CameraPath::Target CameraPath::target(double t) const
{
    if (!std::isfinite(t))
        t = 0;
    std::optional<QPointF> pointer;
    if (const std::optional<std::size_t> p = lastIndex(t, m_moves))
        pointer = m_moves[*p].pt;
    else if (!m_moves.empty())
        pointer = m_moves.front().pt; // before the first sample the first one counts

    const std::optional<std::size_t> c = lastIndex(t, m_clicks);
    // Before any click, the first click becomes the aim once it is within lookAhead.
    if (!c) {
        if (!m_clicks.empty() && m_clicks.front().t - t <= m_style.lookAhead)
            return {m_clicks.front().pt, m_style.clickZoom};
        return {pointer.value_or(QPointF(m_videoSize.width() / 2, m_videoSize.height() / 2)), m_style.restZoom};
    }
    // A coming click wins over the hold. Example with the clicks style: clicks at 2 s and 3 s; at
    // 2.4 s the second is 0.6 s away, within 0.7, so the camera aims there.
    if (*c + 1 < m_clicks.size() && m_clicks[*c + 1].t - t <= m_style.lookAhead)
        return {m_clicks[*c + 1].pt, m_style.clickZoom}; // leave early for the coming click
    const QPointF clicked = m_clicks[*c].pt;
    if (t - m_clicks[*c].t <= m_style.holdAfterClick)
        return {m_style.followPointerWhileHeld && pointer ? *pointer : clicked, m_style.clickZoom};
    return {m_style.idleFollowsPointer && pointer ? *pointer : clicked, m_style.restZoom};
}

QSizeF CameraPath::baseSize() const
{
    const double w = m_videoSize.width();
    const double h = m_videoSize.height();
    if (!m_style.aspect)
        return {w, h};
    const double a = *m_style.aspect;
    // std::max guards a zero height. Example: 1920×1080 with aspect 0.5625 gives 607.5×1080.
    if (w / std::max(h, 1.0) >= a)
        return {h * a, h}; // full height, narrower
    return {w, w / a}; // full width, lower
}

CameraPath::Path CameraPath::path() const
{
    // Example: 10 s gives 300 + 2 = 302 rects, the last at about 10.03 s; a zero duration still
    // gives 2.
    const std::size_t n = std::max<std::size_t>(2, std::size_t(std::ceil(m_duration * kRate)) + 2);
    const QSizeF base = baseSize();
    const double w = m_videoSize.width();
    const double h = m_videoSize.height();

    // The camera starts on its first target, at rest, so the path does not glide in from
    // elsewhere.
    const Target start = target(0);
    double x = start.focus.x();
    double y = start.focus.y();
    double zoom = start.zoom;
    QPointF goal = start.focus;
    double vx = 0, vy = 0, vz = 0;
    const double positionOmega = 2.0 / std::max(m_style.positionSmoothing, kMinSmoothing);

    Path path;
    path.rects.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Target aim = target(double(i) * kStep);
        const double zt = std::max(aim.zoom, 1.0);
        // The dead zone is deadZone times half the crop at the target zoom. Example: base 1920
        // wide, zoom 1.75, 0.45 gives about 247 px; a target that close on both axes keeps the old
        // goal.
        const double dzX = m_style.deadZone * (base.width() / zt) * 0.5;
        const double dzY = m_style.deadZone * (base.height() / zt) * 0.5;
        if (!(std::abs(aim.focus.x() - goal.x()) <= dzX && std::abs(aim.focus.y() - goal.y()) <= dzY))
            goal = aim.focus;
        smooth(x, vx, goal.x(), positionOmega);
        smooth(y, vy, goal.y(), positionOmega);
        // Zooming in and zooming out each take their own smoothing time, picked by the direction
        // of the change.
        const double zoomTime = zoom < aim.zoom ? m_style.zoomInSmoothing : m_style.zoomOutSmoothing;
        smooth(zoom, vz, aim.zoom, 2.0 / std::max(zoomTime, kMinSmoothing));

        // A zoom below 1 is read as 1, so the crop never outgrows the base size and the clamp
        // below keeps it inside the video.
        const double z = std::max(zoom, 1.0);
        const double cw = base.width() / z;
        const double ch = base.height() / z;
        const QRectF rect(
            std::min(std::max(x - cw / 2, 0.0), w - cw), std::min(std::max(y - ch / 2, 0.0), h - ch), cw, ch);
        // Whatever went in, no crop that isn't a rectangle comes out: the camera stays where it was.
        if (isFinite(rect))
            path.rects.push_back(rect);
        else
            path.rects.push_back(path.rects.empty() ? QRectF(QPointF(0, 0), base) : path.rects.back());
    }
    return path;
}

bool CameraPath::isFinite(const QRectF &rect)
{
    return std::isfinite(rect.x()) && std::isfinite(rect.y()) && std::isfinite(rect.width())
        && std::isfinite(rect.height());
}

QRectF CameraPath::Path::crop(double t) const
{
    if (rects.empty())
        return {};
    if (rects.size() == 1 || std::isnan(t))
        return rects.front();
    if (std::isinf(t))
        return t > 0 ? rects.back() : rects.front();
    // Negative times map to entry 0. Because i stops at size - 2, i + 1 is always valid and the
    // clamped k pins later times to the last rect. Example: t = 0.05 gives f = 1.5, halfway
    // between rects 1 and 2.
    const double f = std::max(t * kRate, 0.0);
    const std::size_t last = rects.size() - 2;
    const std::size_t i = f >= double(last) ? last : std::size_t(f);
    const double k = std::clamp(f - double(i), 0.0, 1.0);
    const QRectF &a = rects[i];
    const QRectF &b = rects[i + 1];
    const auto mix = [k](double from, double to) { return from + k * (to - from); };
    return {mix(a.x(), b.x()), mix(a.y(), b.y()), mix(a.width(), b.width()), mix(a.height(), b.height())};
}

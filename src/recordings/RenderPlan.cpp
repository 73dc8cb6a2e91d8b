// RenderPlan.cpp: the makers' output-size and frame-rate rules and the path each plan holds.
#include "recordings/RenderPlan.h"

#include <algorithm>
#include <cmath>

// Stores the sizes and rate as given and keeps only the path that CameraPath builds from the
// source size, duration, track and style; crop(t) reads that path, so a plan holds no link back to
// the movie.
RenderPlan::RenderPlan(const Source &source, const std::optional<RecordingTrack> &track, const CameraPath::Style &style,
    QSize outputSize, int frameRate)
    : m_sourceSize(source.videoSize)
    , m_outputSize(outputSize)
    , m_frameRate(frameRate)
    , m_path(CameraPath(QSizeF(source.videoSize), source.duration, track, style).path())
{
}

RenderPlan RenderPlan::zoom(
    const Source &source, const std::optional<RecordingTrack> &track, const CameraPath::Style &style)
{
    return RenderPlan(source, track, style, outputSize(source.videoSize, kZoomMaxWidth, kZoomMaxHeight),
        frameRate(source.nominalRate));
}

RenderPlan RenderPlan::preview(
    const Source &source, const std::optional<RecordingTrack> &track, const CameraPath::Style &style)
{
    return RenderPlan(source, track, style, outputSize(source.videoSize, kPreviewMaxSide, kPreviewMaxSide),
        frameRate(source.nominalRate));
}

RenderPlan RenderPlan::clip(const Source &source, const std::optional<RecordingTrack> &track)
{
    return RenderPlan(source, track, CameraPath::Style::verticalClip(), kClipSize, kClipRate);
}

QSize RenderPlan::outputSize(QSize size, int maxWidth, int maxHeight)
{
    const double w = size.width();
    const double h = size.height();
    const bool upright = h > w;
    const double widthLimit = upright ? maxHeight : maxWidth;
    const double heightLimit = upright ? maxWidth : maxHeight;
    // The scale never exceeds 1, and max(…, 1.0) keeps a zero side from dividing by zero; 1920 ×
    // 1080 within 1280 × 1280 gives min(1, 0.667, 1.185) = 0.667, and an upright 1080 × 1920 under
    // 3840 × 2160 checks 2160 across and 3840 down, so s = 1.
    const double s = std::min({1.0, widthLimit / std::max(w, 1.0), heightLimit / std::max(h, 1.0)});
    // std::round rounds halves away from zero.
    const auto even = [s](double side) { return std::max(2, 2 * int(std::round(side * s / 2))); };
    return {even(w), even(h)};
}

int RenderPlan::frameRate(double nominalRate)
{
    // NaN or an infinite rate gives 24; otherwise 29.97 gives 30, 120 gives 60 and 0 gives 24.
    if (!std::isfinite(nominalRate))
        return 24;
    return int(std::clamp(std::round(nominalRate), 24.0, 60.0));
}

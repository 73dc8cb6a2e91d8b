// RenderPlan.h: how a movie is shown or saved through the camera: the output size, the frame rate and,
// for each output time, the crop of the source frame (in source pixels, top-left origin) that is scaled
// to fill the output. Made for a zoomed copy, for the preview's live zoom and for the vertical clip from
// the first video stream's size and nominal rate, the movie's duration and its pointer track. Pure value;
// immutable once made, so any thread may read it.
#pragma once

#include "recordings/CameraPath.h"

#include <QRectF>
#include <QSize>

#include <optional>

class RenderPlan
{
public:
    // What a plan needs of the movie: its first video stream's size and nominal frame rate, and its
    // duration in seconds.
    struct Source
    {
        QSize videoSize;
        double nominalRate = 0;
        double duration = 0;
    };

    static constexpr int kZoomMaxWidth = 3840;
    static constexpr int kZoomMaxHeight = 2160;
    static constexpr int kPreviewMaxSide = 1280;
    static constexpr QSize kClipSize {1080, 1920};
    static constexpr int kClipRate = 30;

    // A zoomed copy to save: within 3840 × 2160 (or 2160 × 3840 upright), the nominal rate held to 24…60.
    static RenderPlan zoom(const Source &source, const std::optional<RecordingTrack> &track,
        const CameraPath::Style &style = CameraPath::Style::clicks(CameraPath::Style::kDefaultLevel));
    // The preview's live zoom: within 1280 × 1280.
    static RenderPlan preview(
        const Source &source, const std::optional<RecordingTrack> &track, const CameraPath::Style &style);
    // The vertical clip: 1080 × 1920 at 30 frames a second, in the vertical clip style.
    static RenderPlan clip(const Source &source, const std::optional<RecordingTrack> &track);

    // The size of a source of `size` scaled down (never up) within the limits, each side even and at least
    // 2; an upright source swaps the limits.
    static QSize outputSize(QSize size, int maxWidth, int maxHeight);
    // The nominal rate rounded (halves away from zero) and held to 24…60.
    static int frameRate(double nominalRate);

    QSize outputSize() const { return m_outputSize; }
    int frameRate() const { return m_frameRate; }
    QSize sourceSize() const { return m_sourceSize; }
    // The part of the source frame shown at output time t.
    QRectF crop(double t) const { return m_path.crop(t); }

private:
    RenderPlan(const Source &source, const std::optional<RecordingTrack> &track, const CameraPath::Style &style,
        QSize outputSize, int frameRate);

    QSize m_sourceSize;
    QSize m_outputSize;
    int m_frameRate = kClipRate;
    CameraPath::Path m_path;
};

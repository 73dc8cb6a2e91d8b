// CameraPath.h: the automatic zoom of a recording. From the pointer track it works out a virtual camera
// over the movie, one crop rectangle every 1/30 s, that zooms in towards clicks, follows the pointer,
// holds and zooms back out with critically damped smoothing. The zoomed copy, the preview's live zoom
// and the vertical clip crop each frame to the rectangle of its time. Pure computation on values, in
// video pixels with the origin at the top left; immutable once built, so any thread may read it.
#pragma once

#include "base/Expected.h"
#include "recorder/RecordingTrack.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <cstddef>
#include <optional>
#include <vector>

class CameraPath
{
public:
    // The character of the camera: how far it zooms, how long it holds, what it follows, how soft it moves.
    struct Style
    {
        std::optional<double> aspect; // crop width / height; none keeps the movie's proportions
        double clickZoom = 1;
        double restZoom = 1;
        double lookAhead = 0; // seconds: a click this soon becomes the target before it happens
        double holdAfterClick = 0; // seconds at the click zoom after a click
        bool followPointerWhileHeld = false;
        bool idleFollowsPointer = false;
        double positionSmoothing = 0.35; // seconds
        double zoomInSmoothing = 0.3;
        double zoomOutSmoothing = 0.55;
        double deadZone = 0.45; // fraction of half the crop within which a new target doesn't move the goal

        bool operator==(const Style &) const = default;

        static constexpr double kDefaultLevel = 1.75; // a zoomed copy made without a style
        static Style clicks(double level);
        static Style follow(double level);
        static Style verticalClip();
    };

    struct Sample
    {
        double t;
        QPointF pt;
    };

    struct Target
    {
        QPointF focus;
        double zoom;
    };

    // Entry i belongs to the time i/30 s.
    struct Path
    {
        std::vector<QRectF> rects;
        // Interpolated between samples; the first before 0 (or for a time that isn't finite), the last
        // after the end, the zero rectangle for an empty path.
        QRectF crop(double t) const;
    };

    static constexpr double kRate = 30;
    static constexpr double kMaxDuration = 24 * 3600; // a corrupt header can't make the path huge

    // "The recording has no video track."
    static Error noVideoError();
    // Whether every side and corner of `rect` is a finite number.
    static bool isFinite(const QRectF &rect);

    // Never fails: a missing track (or one with an empty capture area) gives no clicks or moves; a
    // duration that is negative or not finite counts as 0, one over 24 hours as 24 hours.
    CameraPath(QSizeF videoSize, double duration, const std::optional<RecordingTrack> &track, const Style &style);

    QSizeF videoSize() const { return m_videoSize; }
    double duration() const { return m_duration; }
    const Style &style() const { return m_style; }
    const std::vector<Sample> &clicks() const { return m_clicks; }
    const std::vector<Sample> &moves() const { return m_moves; }

    // Where and how far the camera should aim at time t, before smoothing.
    Target target(double t) const;
    // The crop at zoom 1.
    QSizeF baseSize() const;
    // The whole path, 30 rectangles a second and one beyond the end.
    Path path() const;

    // The index of the last entry at or before t in a list ascending by time, or none.
    static std::optional<std::size_t> lastIndex(double t, const std::vector<Sample> &list);

private:
    QSizeF m_videoSize;
    double m_duration = 0;
    Style m_style;
    std::vector<Sample> m_clicks;
    std::vector<Sample> m_moves;
};

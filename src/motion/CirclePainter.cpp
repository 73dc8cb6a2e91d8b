// CirclePainter.cpp: rows of the circle's box, each walked only where the disc or the ring covers pixels.
#include "motion/CirclePainter.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace {

// A colour at an opacity as a premultiplied ARGB pixel; none when it is fully transparent.
std::optional<std::uint32_t> pixelOf(const QColor &color, double opacity)
{
    const QColor rgb = color.toRgb();
    const double alpha = rgb.alphaF() * opacity;
    if (alpha <= 0)
        return std::nullopt;
    const auto channel = [](double c) { return std::uint32_t(std::clamp(c * 255 + 0.5, 0.0, 255.0)); };
    return channel(alpha) << 24 | channel(rgb.redF() * alpha) << 16 | channel(rgb.greenF() * alpha) << 8
        | channel(rgb.blueF() * alpha);
}

// Each channel of a pixel times a / 255, rounded, two channels at a time.
inline std::uint32_t scaled(std::uint32_t pixel, std::uint32_t a)
{
    std::uint32_t redBlue = (pixel & 0xff00ff) * a;
    redBlue = ((redBlue + ((redBlue >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    std::uint32_t alphaGreen = ((pixel >> 8) & 0xff00ff) * a;
    alphaGreen = (alphaGreen + ((alphaGreen >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    return alphaGreen | redBlue;
}

// Lays `source` at `coverage` (0…1) over a premultiplied pixel.
inline void blend(std::uint32_t &pixel, std::uint32_t source, double coverage)
{
    const auto a = std::uint32_t(coverage * 255 + 0.5);
    if (a == 0)
        return;
    const std::uint32_t src = a == 255 ? source : scaled(source, a);
    pixel = src + scaled(pixel, 255 - (src >> 24));
}

// How much of a pixel lies inside a circle of `radius`, in 0…1, from the distance `d` of its centre to the
// circle's centre: a ramp one pixel wide across the edge. It lays down the circle's area to within a
// fraction of a percent (QPainter's flattened outlines fall a little short of it).
inline double inside(double radius, double d)
{
    return std::clamp(radius - d + 0.5, 0.0, 1.0);
}

// No pixel whose centre is further than this beyond an edge is touched by it.
constexpr double kReach = 0.5;

} // namespace

namespace CirclePainter {

bool paint(QPainter &painter, QPointF centre, double radius, const QColor &fill, double lineWidth, const QColor &stroke)
{
    QPaintDevice *device = painter.device();
    if (!device || device->devType() != QInternal::Image
        || painter.compositionMode() != QPainter::CompositionMode_SourceOver
        || !painter.testRenderHint(QPainter::Antialiasing))
        return false;
    auto *image = static_cast<QImage *>(device);
    // A shared image would be copied by the first write, away from the painter drawing into it.
    if (image->format() != QImage::Format_ARGB32_Premultiplied || !image->isDetached())
        return false;
    // A uniform scale, mirrored or not (a circle looks the same either way round), and a move.
    const QTransform transform = painter.deviceTransform();
    const double scale = std::abs(transform.m11());
    if (transform.type() > QTransform::TxScale || scale == 0
        || std::abs(scale - std::abs(transform.m22())) > 1e-9 * scale)
        return false;

    QRect bounds = image->rect();
    if (painter.hasClipping()) {
        const QRegion clip = painter.clipRegion();
        if (clip.rectCount() > 1)
            return false;
        // A clip of whole logical pixels lands on whole device pixels at any integer scale.
        bounds &= transform.mapRect(painter.clipBoundingRect()).toAlignedRect();
    }

    const double r = radius * scale;
    // A ramp one pixel wide overstates the smallest circles (by a tenth at two pixels across): those few
    // dots go to the path filler.
    if (r < 2)
        return false;

    const double opacity = painter.opacity();
    const std::optional<std::uint32_t> inner = pixelOf(fill, opacity);
    const bool lined = lineWidth > 0;
    const std::optional<std::uint32_t> line = lined ? pixelOf(stroke, opacity) : std::nullopt;
    if (!inner && !line)
        return true;

    const QPointF c = transform.map(centre);
    const double half = lined ? lineWidth * scale / 2 : 0;
    const double outer = r + (line ? half : 0);
    const double hole = line && !inner ? r - half : -1; // no pixel within it is touched

    const int top = std::max(bounds.top(), int(std::floor(c.y() - outer - 1)));
    const int bottom = std::min(bounds.bottom(), int(std::ceil(c.y() + outer + 1)));
    for (int y = top; y <= bottom; ++y) {
        const double dy = y + 0.5 - c.y();
        const double reach2 = (outer + kReach) * (outer + kReach) - dy * dy;
        if (reach2 <= 0)
            continue;
        const double reach = std::sqrt(reach2);
        const int left = std::max(bounds.left(), int(std::floor(c.x() - reach - 0.5)));
        const int right = std::min(bounds.right(), int(std::ceil(c.x() + reach - 0.5)));
        // Pixels wholly inside the hole: their centres lie within hole − kReach of the centre.
        int skipFrom = right + 1;
        int skipTo = right;
        if (const double empty2 = (hole - kReach) * (hole - kReach) - dy * dy; hole > kReach && empty2 > 0) {
            const double empty = std::sqrt(empty2);
            skipFrom = int(std::ceil(c.x() - empty - 0.5));
            skipTo = int(std::floor(c.x() + empty - 0.5));
        }
        auto *row = reinterpret_cast<std::uint32_t *>(image->scanLine(y));
        for (int x = left; x <= right; ++x) {
            if (x == skipFrom && skipTo >= skipFrom) {
                x = skipTo;
                continue;
            }
            const double dx = x + 0.5 - c.x();
            const double d = std::sqrt(dx * dx + dy * dy);
            if (inner)
                blend(row[x], *inner, inside(r, d));
            if (line)
                blend(row[x], *line, inside(r + half, d) - inside(r - half, d));
        }
    }
    return true;
}

} // namespace CirclePainter

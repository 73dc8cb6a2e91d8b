// SoftShadow.cpp: the shape is filled into an 8-bit coverage image, blurred by three box passes each way
// (close to a Gaussian), tinted and drawn at the shadow's offset.
#include "theme/SoftShadow.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// Box widths whose three passes approximate a Gaussian of `sigma` (the usual "boxes for Gauss" rule).
std::array<int, 3> boxesFor(qreal sigma)
{
    // Uses the ideal box width sqrt(12σ²/3 + 1), rounded down to an odd width, and counts the
    // passes that take it. For σ = 2: ideal 4.12 becomes 3, upper is 5, and m = round(-24 / -16) =
    // 2, giving widths {3, 3, 5}.
    const qreal ideal = std::sqrt(12 * sigma * sigma / 3 + 1);
    int lower = int(std::floor(ideal));
    // An odd width has a centre pixel, so each pass has the whole radius (box - 1) / 2.
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    const qreal m = std::round((12 * sigma * sigma - 3 * lower * lower - 12 * lower - 9) / (-4.0 * lower - 4));
    std::array<int, 3> sizes {};
    for (int i = 0; i < 3; ++i)
        sizes[i] = i < m ? lower : upper;
    return sizes;
}

// One box pass along rows (or columns) of an 8-bit image, in place.
void boxPass(QImage &image, int radius, bool horizontal)
{
    if (radius <= 0)
        return;
    const int lines = horizontal ? image.height() : image.width();
    const int length = horizontal ? image.width() : image.height();
    // A row may be padded past its width, so a vertical pass steps by bytesPerLine, not by the
    // width.
    const qsizetype stride = image.bytesPerLine();
    // The line is copied first because the pass writes in place; reading back blurred values would
    // feed them into the running sum.
    std::vector<uchar> line(static_cast<std::size_t>(length));
    const int window = 2 * radius + 1;
    for (int l = 0; l < lines; ++l) {
        uchar *base = horizontal ? image.scanLine(l) : image.bits() + l;
        const qsizetype step = horizontal ? 1 : stride;
        for (int i = 0; i < length; ++i)
            line[std::size_t(i)] = base[i * step];
        // Primes the sum over window positions -radius-1 to radius-1. The first step then adds
        // `radius` and drops -radius-1, leaving [-radius, radius] around pixel 0. Pixels outside
        // the line count as 0, so edges fade to clear.
        int sum = 0;
        for (int i = -radius - 1; i < radius; ++i)
            sum += (i >= 0 && i < length) ? line[std::size_t(i)] : 0;
        for (int i = 0; i < length; ++i) {
            const int enter = i + radius;
            const int leave = i - radius - 1;
            sum += enter < length ? line[std::size_t(enter)] : 0;
            sum -= leave >= 0 ? line[std::size_t(leave)] : 0;
            // Rounded division: with a window of 5, a sum of 12 gives (12 + 2) / 5 = 2.
            base[i * step] = uchar((sum + window / 2) / window);
        }
    }
}

} // namespace

SoftShadow::SoftShadow(std::function<Params()> params, QObject *parent)
    : QGraphicsEffect(parent)
    , m_params(std::move(params))
{
}

void SoftShadow::setReach(qreal reach)
{
    m_reach = reach;
    // Makes the effect report its grown area again, so it is repainted with the new reach.
    updateBoundingRect();
}

QRectF SoftShadow::boundingRectFor(const QRectF &rect) const
{
    return rect.adjusted(-m_reach, -m_reach, m_reach, m_reach);
}

void SoftShadow::draw(QPainter *painter)
{
    // The shadow is painted first so that the widget draws over it.
    if (m_params)
        paint(*painter, m_params());
    drawSource(painter);
}

void SoftShadow::paint(QPainter &painter, const Params &params)
{
    if (params.shape.isEmpty() || params.color.alpha() == 0)
        return;
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const qreal sigma = params.radius / 2;
    // The margin leaves room for the blur's tail: radius 4 gives σ 2 and a margin of 7 on each
    // side.
    const int margin = int(std::ceil(3 * sigma)) + 1;
    const QRectF bounds = params.shape.boundingRect().adjusted(-margin, -margin, margin, margin);
    const QSize pixels(int(std::ceil(bounds.width() * ratio)), int(std::ceil(bounds.height() * ratio)));
    if (pixels.isEmpty())
        return;

    // A single alpha channel is all the coverage needs, and the box passes work on one byte per
    // pixel.
    QImage coverage(pixels, QImage::Format_Alpha8);
    coverage.fill(0);
    {
        QPainter fill(&coverage);
        fill.setRenderHint(QPainter::Antialiasing);
        fill.scale(ratio, ratio);
        fill.translate(-bounds.topLeft());
        fill.fillPath(params.shape, Qt::black);
    }
    if (sigma > 0) {
        // σ is scaled by the pixel ratio because the blur runs in device pixels. Each box does one
        // horizontal pass and then one vertical pass.
        for (const int box : boxesFor(sigma * ratio)) {
            boxPass(coverage, (box - 1) / 2, true);
            boxPass(coverage, (box - 1) / 2, false);
        }
    }

    QImage tinted(pixels, QImage::Format_ARGB32_Premultiplied);
    tinted.fill(Qt::transparent);
    {
        QPainter tint(&tinted);
        tint.drawImage(0, 0, coverage);
        // SourceIn keeps the colour only where the coverage has alpha, scaled by it.
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(tinted.rect(), params.color);
    }
    // With the ratio set, drawImage scales the device-resolution image back to logical size at the
    // shadow's offset.
    tinted.setDevicePixelRatio(ratio);
    painter.drawImage(bounds.topLeft() + params.offset, tinted);
}

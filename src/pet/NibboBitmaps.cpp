// NibboBitmaps.cpp: painting the tile and cap bitmaps. QPainter has no shadows, so each shadowed group is
// painted into an image of its own, its blurred and tinted alpha laid down offset, then the group over it.
// Shadow offsets and blurs are design units times the design scale: they follow the picture at any pixel
// density.
#include "pet/NibboBitmaps.h"

#include "pet/NibboArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPathStroker>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The largest width or height in device pixels that blankImage accepts; anything larger gives a
// null image, which tile() and cap() return unpainted.
constexpr double kMaxPixels = 4096;

QImage blankImage(const NibboGeometry &geo, double scale)
{
    const QSize pixels = NibboBitmaps::pixelSize(geo, scale);
    // An empty size, from a stage with zero or negative width or height, is refused too.
    if (pixels.isEmpty() || pixels.width() > kMaxPixels || pixels.height() > kMaxPixels)
        return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // Allocation can fail even for an accepted size; the null image is then returned instead of
    // being painted.
    if (image.isNull())
        return {};
    // With the ratio set, painters on this image work in logical pixels, so the design transform
    // applies over logical pixels and the ratio supplies the density.
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    return image;
}

// A painter in design units, y down, on `image`.
void beginDesign(QPainter &painter, const NibboGeometry &geo)
{
    painter.setRenderHint(QPainter::Antialiasing);
    // setTransform replaces any earlier transform rather than combining with it.
    painter.setTransform(geo.designTransformDown());
}

QLinearGradient vertical(double from, double to, const QGradientStops &stops)
{
    QLinearGradient g(QPointF(0, from), QPointF(0, to));
    g.setStops(stops);
    // PadSpread keeps the end colours beyond the gradient's ends, and fillAll's oversized
    // rectangle depends on that.
    g.setSpread(QGradient::PadSpread);
    return g;
}

QRadialGradient radial(QPointF centre, double radius, const QGradientStops &stops)
{
    QRadialGradient g(centre, radius);
    g.setStops(stops);
    g.setSpread(QGradient::PadSpread);
    return g;
}

// Fills everything the clip lets through with `brush` (a gradient drawn before its start and after its end).
void fillAll(QPainter &painter, const QBrush &brush)
{
    // The rectangle reaches 200 units beyond each side of the 1024 design square, so it covers any
    // clip inside that square.
    painter.fillRect(QRectF(-200, -200, 1424, 1424), brush);
}

// Paints `group` (in design units) with a drop shadow: offset `offset` and blur `blur` in design units,
// downwards positive.
template <class Paint>
void withShadow(QPainter &painter, const NibboGeometry &geo, double scale, double offset, double blur,
    const QColor &color, Paint paint)
{
    // The group image takes the target's pixel size and ratio, so the two line up pixel for pixel
    // when the group is drawn back.
    QImage group(painter.device()->width(), painter.device()->height(), QImage::Format_ARGB32_Premultiplied);
    // If allocation fails, both the group and its shadow are left out.
    if (group.isNull())
        return;
    group.setDevicePixelRatio(scale);
    group.fill(Qt::transparent);
    {
        // The inner painter has to end, by leaving this scope, before group is read below.
        QPainter inner(&group);
        beginDesign(inner, geo);
        paint(inner);
    }
    const double s = geo.scale();
    // blur is treated as twice the standard deviation and converted to device pixels with both the
    // design scale and the density: blur 32, geo.scale() 0.1 and scale 2 give sigma 3.2.
    const QImage shadow = NibboBitmaps::shadowOf(group, blur * s * scale / 2, color);
    painter.save();
    // From here drawing is in logical pixels, so the offset needs only the design scale. The outer
    // clip stays active, so the socket's shadow in step 2 is cut at the tile's edge.
    painter.resetTransform();
    painter.drawImage(QPointF(0, offset * s), shadow);
    painter.drawImage(QPointF(0, 0), group);
    painter.restore();
}

void boxBlurLine(const float *in, float *out, int count, int stride, int radius)
{
    // A running sum over [i - radius, i + radius], with nothing beyond the edges.
    const float norm = 1.0f / float(2 * radius + 1);
    float sum = 0;
    // The window for i = 0 is [-radius, radius], and its negative half is empty, so only indices
    // 0..radius start the sum.
    for (int i = 0; i <= std::min(radius, count - 1); ++i)
        sum += in[i * stride];
    for (int i = 0; i < count; ++i) {
        // The sum is always divided by the full window width, so near the ends the missing samples
        // count as zero and alpha fades: radius 1 over 1, 1, 1 gives 2/3, 1, 2/3.
        out[i * stride] = sum * norm;
        // The window slides by adding the sample that enters at i + radius + 1 and dropping the
        // one that leaves at i - radius.
        const int add = i + radius + 1;
        const int drop = i - radius;
        if (add < count)
            sum += in[add * stride];
        if (drop >= 0)
            sum -= in[drop * stride];
    }
}

void boxBlur(std::vector<float> &alpha, std::vector<float> &scratch, int width, int height, int radius)
{
    // Rows (stride 1) go into scratch, then columns (stride width) go back into alpha, so each
    // call leaves its result in alpha.
    for (int y = 0; y < height; ++y)
        boxBlurLine(alpha.data() + std::size_t(y) * width, scratch.data() + std::size_t(y) * width, width, 1, radius);
    for (int x = 0; x < width; ++x)
        boxBlurLine(scratch.data() + x, alpha.data() + x, height, width, radius);
}

} // namespace

// The size is rounded up so the image covers the whole stage; a stage with zero or negative size
// gives an empty QSize.
QSize NibboBitmaps::pixelSize(const NibboGeometry &geo, double scale)
{
    // A hair below the next integer still counts as that integer: 110 * 2 must not become 221.
    return {int(std::ceil(scale * geo.stage.width() - 1e-9)), int(std::ceil(scale * geo.stage.height() - 1e-9))};
}

QGradientStops NibboBitmaps::gradient(std::initializer_list<std::pair<double, QColor>> stops)
{
    // The stops are appended in the order given; nothing here sorts them.
    QGradientStops out;
    for (const auto &[location, color] : stops)
        out.append({location, color});
    return out;
}

QColor NibboBitmaps::rgb(QRgb value, double opacity)
{
    QColor c = QColor::fromRgb(value);
    c.setAlphaF(float(opacity));
    return c;
}

QImage NibboBitmaps::shadowOf(const QImage &shape, double sigma, const QColor &color)
{
    const int width = shape.width();
    const int height = shape.height();
    QImage out(width, height, QImage::Format_ARGB32_Premultiplied);
    // A null output, or a shape with no pixels, is returned without any blur.
    if (out.isNull() || width == 0 || height == 0)
        return out;
    out.setDevicePixelRatio(shape.devicePixelRatio());
    // The conversion lets every scan line be read as 32-bit QRgb values, whatever format the shape
    // arrived in.
    const QImage in = shape.convertToFormat(QImage::Format_ARGB32_Premultiplied);

    std::vector<float> alpha(std::size_t(width) * std::size_t(height));
    std::vector<float> scratch(alpha.size());
    for (int y = 0; y < height; ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(in.constScanLine(y));
        for (int x = 0; x < width; ++x)
            alpha[std::size_t(y) * width + x] = float(qAlpha(row[x])) / 255.0f;
    }
    // Three box passes of width w come close to a Gaussian when 3 (w^2 - 1) / 12 = sigma^2.
    const int radius = int(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2));
    // With w = 2r + 1 the relation reduces to r² + r = sigma²: sigma 3.2 gives r ≈ 2.74, rounded
    // to 3. Below sigma ≈ 0.87, r rounds to 0 and the alpha stays unblurred.
    if (radius > 0)
        for (int pass = 0; pass < 3; ++pass)
            boxBlur(alpha, scratch, width, height, radius);

    const float r = color.redF(), g = color.greenF(), b = color.blueF(), a = color.alphaF();
    for (int y = 0; y < height; ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // The clamp catches float drift from the running sums; multiplying every channel by k
            // gives the premultiplied pixels that the format expects.
            const float k = std::clamp(alpha[std::size_t(y) * width + x], 0.0f, 1.0f) * a;
            row[x] = qRgba(int(std::lround(r * k * 255)), int(std::lround(g * k * 255)), int(std::lround(b * k * 255)),
                int(std::lround(k * 255)));
        }
    }
    return out;
}

QImage NibboBitmaps::tile(const NibboGeometry &geo, NibboSkin skin, double scale)
{
    QImage image = blankImage(geo, scale);
    if (image.isNull())
        return image;
    // Every skin other than Normal takes the second palette here.
    const bool normal = skin == NibboSkin::Normal;
    const QPainterPath outline = NibboArt::tileOutline();
    QPainter painter(&image);
    beginDesign(painter, geo);

    // 1. The body, casting its shadow as one shape.
    withShadow(painter, geo, scale, 16, 32, normal ? rgb(0x5A2A00, 0.26) : rgb(0x10061E, 0.4), [&](QPainter &p) {
        // The lambda paints into its own group image, so this clip never reaches the outer
        // painter.
        p.setClipPath(outline);
        fillAll(p,
            vertical(100, 924,
                normal ? gradient({{0, rgb(0xFFEC95)}, {0.55, rgb(0xFFCB5A)}, {1, rgb(0xFFA633)}})
                       : gradient({{0, rgb(0x6A4596)}, {0.55, rgb(0x3E2566)}, {1, rgb(0x241440)}})));
    });

    // 2. Inside the tile.
    painter.save();
    painter.setClipPath(outline);
    const QColor edge = normal ? rgb(0xB85A00) : rgb(0x10061E);
    QColor edgeClear = edge;
    edgeClear.setAlphaF(0);
    QColor edgeDark = edge;
    edgeDark.setAlphaF(normal ? 0.32f : 0.45f);
    // The gradient is clear within 0.62 of the 560 radius, about 347 units from (512,430), and
    // darkens toward the corners.
    fillAll(painter, radial({512, 430}, 560, gradient({{0.62, edgeClear}, {1, edgeDark}})));
    fillAll(
        painter, radial({300, 180}, 620, gradient({{0, rgb(0xFFFFFF, normal ? 0.42 : 0.22)}, {1, rgb(0xFFFFFF, 0)}})));

    // A 564-unit circle centred at (512,528), the same centre as NibboArt::haloCentre().
    const QRectF socket(230, 246, 564, 564);
    withShadow(painter, geo, scale, 18, 32, normal ? rgb(0x2A1A40, 0.22) : rgb(0x0A0314, 0.45), [&](QPainter &p) {
        QPainterPath circle;
        circle.addEllipse(socket);
        p.setClipPath(circle);
        fillAll(p,
            radial({512, 470}, 300,
                normal ? gradient({{0.7, rgb(0xFFF8EC)}, {1, rgb(0xF1E2CC)}})
                       : gradient({{0.7, rgb(0x4A2E6A)}, {1, rgb(0x341D52)}})));
    });
    painter.setBrush(Qt::NoBrush);
    // The 8-unit ring is drawn after the socket's shadow and fill, so it covers their edge.
    painter.setPen(QPen(normal ? rgb(0xE9D9C0) : rgb(0x654489), 8));
    painter.drawEllipse(socket);

    painter.setPen(Qt::NoPen);
    painter.setBrush(normal ? rgb(0xC92F4B) : rgb(0xB4410C));
    // An ellipse centred at (512,570), painted over the socket.
    painter.drawEllipse(QRectF(298, 370, 428, 400));

    // In the non-normal palette the gloss strokes are drawn at half their listed opacity.
    const double strength = normal ? 1 : 0.5;
    painter.setBrush(Qt::NoBrush);
    for (const NibboArt::Gloss &gloss : NibboArt::glossStrokes()) {
        QPen pen(rgb(0xFFFFFF, gloss.opacity * strength), gloss.width);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        painter.drawPath(gloss.path);
    }
    painter.restore();

    // 3. Rim light in the band 5 units inside the edge.
    painter.save();
    painter.setClipPath(outline);
    QPainterPathStroker stroker;
    stroker.setWidth(10);
    // The 10-unit stroke straddles the outline by 5 units on each side; intersecting it with the
    // outline clip keeps only the inner 5.
    painter.setClipPath(stroker.createStroke(outline), Qt::IntersectClip);
    const QColor rim = normal ? rgb(0x7A3A00) : rgb(0x000000);
    QColor rimClear = rim;
    rimClear.setAlphaF(0);
    QColor rimDark = rim;
    rimDark.setAlphaF(0.3f);
    // 0.2 and 0.8 of the 100..924 span fall at y 264.8 and 759.2: the white fades out over the top
    // fifth, and the dark tint builds over the bottom fifth.
    fillAll(painter,
        vertical(100, 924,
            gradient(
                {{0, rgb(0xFFFFFF, normal ? 0.85 : 0.5)}, {0.2, rgb(0xFFFFFF, 0)}, {0.8, rimClear}, {1, rimDark}})));
    painter.restore();
    return image;
}

QImage NibboBitmaps::cap(const NibboGeometry &geo, NibboSkin skin, double scale)
{
    QImage image = blankImage(geo, scale);
    if (image.isNull())
        return image;
    const bool normal = skin == NibboSkin::Normal;
    QPainter painter(&image);
    beginDesign(painter, geo);

    // The cap casts no drop shadow, and only the non-normal cap has a stem.
    if (!normal) {
        // The stem first, so that the cap covers its foot.
        QPen pen(rgb(0x3B5E1C), 6);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        painter.setBrush(rgb(0x5E8C31));
        painter.drawPath(NibboArt::pumpkinStem());
    }

    // Centred at (512,536), 436 by 412 units.
    const QRectF capRect(294, 330, 436, 412);
    painter.save();
    QPainterPath ellipse;
    ellipse.addEllipse(capRect);
    painter.setClipPath(ellipse);
    fillAll(painter,
        vertical(330, 742,
            normal ? gradient({{0, rgb(0xFF9296)}, {1, rgb(0xFF4A62)}})
                   : gradient({{0, rgb(0xFFB54A)}, {1, rgb(0xF26B15)}})));
    if (!normal) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(rgb(0xD9570C, 0.5), 9));
        // Both rib ellipses are centred on x = 512 and clipped to the cap's ellipse.
        painter.drawEllipse(QRectF(394, 332, 236, 408));
        painter.drawEllipse(QRectF(470, 332, 84, 408));
    }
    const QColor shade = normal ? rgb(0xA0103A) : rgb(0x8A2E00);
    QColor shadeClear = shade;
    shadeClear.setAlphaF(0);
    QColor shadeDark = shade;
    shadeDark.setAlphaF(0.28f);
    fillAll(painter, radial({512, 480}, 250, gradient({{0.75, shadeClear}, {1, shadeDark}})));
    fillAll(
        painter, radial({440, 400}, 300, gradient({{0, rgb(0xFFFFFF, normal ? 0.38 : 0.3)}, {0.6, rgb(0xFFFFFF, 0)}})));
    // The gloss spot below is painted after this restore, so the cap's clip no longer limits it.
    painter.restore();

    // The gloss spot, tilted so that its right end rises.
    painter.save();
    painter.translate(420, 410);
    painter.rotate(-26);
    painter.setPen(Qt::NoPen);
    painter.setBrush(rgb(0xFFFFFF, 0.42));
    // A 140 by 64 ellipse centred on the translated origin (420,410), so it turns about its own
    // centre.
    painter.drawEllipse(QRectF(-70, -32, 140, 64));
    painter.restore();
    return image;
}

// HeroIcon.cpp: the loop's formulas, the masked grid and rings at any scale, the pressed icon and its frames.
#include "tour/HeroIcon.h"

#include "motion/CirclePainter.h"
#include "motion/CubicBezier.h"
#include "platform/Appearance.h"
#include "theme/AccessibleRole.h"
#include "theme/DotGrid.h"
#include "theme/Theme.h"
#include "theme/WindowSight.h"
#include "tour/FrozenTime.h"

#include <QApplication>
#include <QDateTime>
#include <QIcon>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr CubicBezier kSnappy {0.22, 1, 0.36, 1};
constexpr CubicBezier kSpread {0.16, 1, 0.3, 1};
constexpr double kRingSpan = 250;
constexpr double kFrame = 1.0 / 60;

// The grid shows at 90 % near the icon and fades out by 190 px from the middle.
qreal gridStrength(qreal distance)
{
    if (distance <= 30)
        return 0.9;
    if (distance >= 190)
        return 0;
    return 0.9 * (190 - distance) / 160;
}

// Three box blurs of the alpha channel, close to a Gaussian of that standard deviation.
void blurAlpha(QImage &image, double sigma)
{
    const int radius = std::max(1, int(std::lround(sigma * 0.87)));
    const int w = image.width(), h = image.height();
    std::vector<int> line(std::max(w, h));
    auto pass = [&](bool horizontal) {
        const int n = horizontal ? w : h, lines = horizontal ? h : w;
        for (int l = 0; l < lines; ++l) {
            auto at = [&](int i) -> uchar & {
                const int x = horizontal ? i : l, y = horizontal ? l : i;
                return reinterpret_cast<uchar *>(image.scanLine(y))[x * 4 + 3];
            };
            for (int i = 0; i < n; ++i)
                line[i] = at(i);
            int sum = 0;
            for (int i = -radius; i <= radius; ++i)
                sum += line[std::clamp(i, 0, n - 1)];
            for (int i = 0; i < n; ++i) {
                at(i) = uchar(sum / (2 * radius + 1));
                sum += line[std::min(i + radius + 1, n - 1)] - line[std::max(i - radius, 0)];
            }
        }
    };
    for (int k = 0; k < 3; ++k) {
        pass(true);
        pass(false);
    }
}

// How much of a ring at `radius` shows: the canvas fades its rings out from 74.25 px to 135 px off the middle.
double canvasFade(double radius)
{
    constexpr double kOuter = 135, kInner = 0.55 * kOuter;
    if (radius <= kInner)
        return 1;
    return radius >= kOuter ? 0 : (kOuter - radius) / (kOuter - kInner);
}

// Strokes a ring shown `fade` of its opacity.
void strokeRing(QPainter &painter, const QPointF &centre, const HeroIcon::Ring &ring, const QColor &accent, double fade)
{
    // The fade is taken at the ring's line: across a stroke a few pixels wide it changes by a few hundredths
    // of the opacity at most, and a plain pen costs a fraction of a gradient one.
    const double r = ring.diameter / 2;
    if (fade <= 0)
        return;
    const auto stroke = [&](QColor colour, double opacity, double width) {
        colour.setAlphaF(float(opacity * fade));
        // Rings drawn from their distance cost a fraction of Qt's stroker; it is the fallback.
        if (CirclePainter::paint(painter, centre, r, Qt::transparent, width, colour))
            return;
        painter.setPen(QPen(colour, width));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(centre, r, r);
    };
    stroke(Qt::black, ring.underOpacity(), ring.underWidth());
    stroke(accent, ring.opacity, ring.lineWidth);
}

// What moves in a frame, in pixels of the picture as drawn: the icon's edge off the middle, and each ring's
// radius and strength (0 to 255), the ripple first.
struct Pose
{
    double iconEdge = 0;
    std::vector<std::pair<double, double>> rings;
};

Pose poseAt(double t, double scale, std::optional<double> fadeRadius)
{
    Pose pose {HeroIcon::kIconSide / 2 * scale * HeroIcon::pressScale(t), {}};
    for (const HeroIcon::Ring &ring : HeroIcon::rings(t)) {
        const double r = ring.diameter / 2, shown = r * scale;
        const double fade = canvasFade(r) * (fadeRadius ? HeroIcon::edgeFade(shown, *fadeRadius) : 1.0);
        pose.rings.emplace_back(shown, 255 * ring.opacity * fade);
    }
    return pose;
}

// How visibly two poses differ: 1 is a quarter of a pixel of the icon's edge, half a pixel of a ring's radius
// or two steps of its strength; a ring in only one of them counts with its strength.
double difference(const Pose &a, const Pose &b)
{
    double most = std::abs(a.iconEdge - b.iconEdge) / 0.25;
    for (std::size_t i = 0; i < std::max(a.rings.size(), b.rings.size()); ++i) {
        if (i < a.rings.size() && i < b.rings.size()) {
            most = std::max({most, std::abs(a.rings[i].first - b.rings[i].first) / 0.5,
                std::abs(a.rings[i].second - b.rings[i].second) / 2});
        } else {
            most = std::max(most, (i < a.rings.size() ? a : b).rings[i].second / 2);
        }
    }
    return most;
}

} // namespace

HeroIcon::HeroIcon(QWidget *parent)
    : QWidget(parent)
{
    static const bool registered = (AccessibleRole::set("HeroIcon", QAccessible::Graphic, true), true);
    Q_UNUSED(registered);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_frame.setSingleShot(true);
    m_frame.setTimerType(Qt::PreciseTimer);
    connect(&m_frame, &QTimer::timeout, this, [this] {
        // A frame is drawn at once, for the time it is due, and only where it or the frame before it draw
        // over the grid: a square around the middle, a part of the picture early in a press, and never the
        // faded grid around it.
        m_frameTime = currentTime();
        repaint(m_shown.united(frameRect(*m_frameTime)));
        m_frameTime.reset();
        scheduleFrame();
    });
    // Reduce Motion turned on stills the picture at once; turned off, the loop comes back.
    connect(&Appearance::shared(), &Appearance::reduceMotionChanged, this, [this] {
        update();
        scheduleFrame();
    });
}

QSize HeroIcon::sizeHint() const
{
    const int side = int(std::ceil(kCanvas * m_scale));
    return {side, side};
}

void HeroIcon::setScale(double scale, std::optional<double> fadeRadius)
{
    m_scale = scale;
    m_fadeRadius = fadeRadius;
    m_icon = QPixmap();
    m_layer = QImage();
    m_grid = QImage();
    updateGeometry();
    update();
}

double HeroIcon::edgeFade(double distance, double radius)
{
    const double inner = 0.72 * radius;
    if (distance <= inner)
        return 1;
    return distance >= radius ? 0 : (radius - distance) / (radius - inner);
}

double HeroIcon::fadeAt(double distance) const
{
    return m_fadeRadius ? edgeFade(distance, *m_fadeRadius) : 1.0;
}

std::vector<HeroIcon::Ring> HeroIcon::rings(double t)
{
    std::vector<Ring> out;
    if (t >= 0 && t < 0.46) {
        const double p = t / 0.46;
        const double e = kSpread(p);
        const double opacity = p < 0.25 ? 0.95 - 0.2 * p : 0.9 * (1 - std::pow((p - 0.25) / 0.75, 1.7));
        out.push_back({(0.24 + 0.76 * e) * kRingSpan, (3 - 1.75 * e) * 1.6, opacity});
    }
    const double since = t - 0.14;
    if (since > 0 && since < 0.24) {
        const double e2 = kSnappy(since / 0.24);
        out.push_back({(0.45 + 0.35 * e2) * kRingSpan, 1.6, 0.5 * (1 - e2)});
    }
    return out;
}

std::vector<HeroIcon::Ring> HeroIcon::stillRings()
{
    return {{155, 1.5, 0.35}, {215, 1.25, 0.18}};
}

double HeroIcon::pressScale(double t)
{
    if (t < 0.09)
        return 1 - 0.06 * kSnappy(t / 0.09);
    if (t < 0.14)
        return 0.94;
    const double since = t - 0.14;
    return 1 - 0.06 * std::exp(-13 * since) * std::cos(22 * since);
}

double HeroIcon::loopTime(double unixSeconds)
{
    const double t = std::fmod(unixSeconds, kLoop);
    return t < 0 ? t + kLoop : t;
}

double HeroIcon::stillAfter(double scale)
{
    // The ripple is gone at 0.46; the spring swings the icon's edge by at most 0.06 e^(-13 s) of its half side
    // s seconds after 0.14.
    constexpr double kRingsGone = 0.46, kRest = 0.05;
    const double swing = 0.06 * kIconSide / 2 * scale;
    return std::max(kRingsGone, swing > kRest ? 0.14 + std::log(swing / kRest) / 13 : 0.0);
}

double HeroIcon::nextFrameDelay(double t, double scale, std::optional<double> fadeRadius)
{
    const double still = stillAfter(scale);
    if (t >= still)
        return kLoop - t;
    // A smaller picture moves fewer pixels a second and needs fewer frames for the same smoothness. Towards
    // the end of a press the rings spread and fade by less than a pixel or a shade a frame and the icon
    // settles: a frame then waits until there is something to see.
    constexpr double kStep = 0.001;
    const double least = kFrame / std::min(scale, 1.0);
    const Pose shown = poseAt(t, scale, fadeRadius);
    for (double next = t + least; next < still; next += kStep) {
        if (difference(shown, poseAt(next, scale, fadeRadius)) >= 1)
            return next - t;
    }
    return std::max(still - t, least);
}

void HeroIcon::drawRipple(QPainter &painter, const QPointF &centre, double t)
{
    const QColor accent = Theme::accentNS();
    for (const Ring &ring : rings(t))
        strokeRing(painter, centre, ring, accent, canvasFade(ring.diameter / 2));
}

double HeroIcon::currentTime() const
{
    if (const std::optional<double> frozen = FrozenTime::of(this))
        return *frozen;
    return loopTime(double(QDateTime::currentMSecsSinceEpoch()) / 1000.0);
}

void HeroIcon::scheduleFrame()
{
    if (Theme::reduceMotion() || FrozenTime::of(this) || !WindowSight::canSee(this)) {
        m_frame.stop();
        return;
    }
    // Aim at the frame, or at the start of the next loop while the picture rests.
    m_frame.start(std::max(1, int(std::ceil(nextFrameDelay(currentTime(), m_scale, m_fadeRadius) * 1000))));
}

void HeroIcon::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    connect(WindowSight::of(this), &WindowSight::changed, this, &HeroIcon::scheduleFrame, Qt::UniqueConnection);
    scheduleFrame();
}

void HeroIcon::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_frame.stop();
}

const QPixmap &HeroIcon::iconPixmap(qreal devicePixelRatio)
{
    // The application's icon: the seasonal one while that look is on, since the application sets it.
    const QIcon icon = QApplication::windowIcon();
    const int pixels = int(std::lround(kIconSide * m_scale * devicePixelRatio));
    if (m_icon.isNull() || m_iconKey != icon.cacheKey() || m_icon.width() != pixels) {
        m_iconKey = icon.cacheKey();
        QImage image = icon.pixmap(QSize(pixels, pixels))
                           .toImage()
                           .scaled(pixels, pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (image.isNull()) {
            image = QImage(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
        }
        m_icon = QPixmap::fromImage(image);
        m_icon.setDevicePixelRatio(devicePixelRatio);
        m_layer = QImage();
    }
    return m_icon;
}

const QImage &HeroIcon::gridImage(qreal devicePixelRatio)
{
    // The grid never moves: it is drawn once per size, pixel ratio and appearance.
    const QColor colour = Theme::padDot().resolve(this);
    const QSize pixels = size() * devicePixelRatio;
    if (m_grid.size() != pixels || m_gridColour != colour) {
        m_grid = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        m_grid.setDevicePixelRatio(devicePixelRatio);
        m_grid.fill(Qt::transparent);
        m_gridColour = colour;
        QPainter painter(&m_grid);
        // The band is centred on the widget, as the icon is; the grid's rows start at its top. Laid out at
        // full size and drawn at the picture's scale.
        const int band = m_gridHeight > 0 ? std::min(m_gridHeight, height()) : height();
        const qreal top = (height() - band) / 2.0;
        painter.translate(0, top);
        painter.scale(m_scale, m_scale);
        painter.setClipRect(QRectF(0, 0, width() / m_scale, band / m_scale));
        const QPointF middle(width() / 2.0 / m_scale, (height() / 2.0 - top) / m_scale);
        DotGrid::paint(painter, QSizeF(width(), band) / m_scale, 0, colour, [this, middle](const QPointF &at) {
            const double distance = std::hypot(at.x() - middle.x(), at.y() - middle.y());
            return gridStrength(distance) * fadeAt(distance * m_scale);
        });
    }
    return m_grid;
}

void HeroIcon::setGridHeight(int height)
{
    if (height == m_gridHeight)
        return;
    m_gridHeight = height;
    m_grid = QImage();
    update();
}

QImage HeroIcon::shadowImage(const QPixmap &icon, qreal devicePixelRatio) const
{
    // Black at 16 % in the icon's shape, blurred with a radius of 10 (a Gaussian of sigma 5), with a margin
    // for the blur (all at full size).
    const int margin = int(std::ceil(15 * m_scale * devicePixelRatio));
    QImage shadow(icon.width() + 2 * margin, icon.height() + 2 * margin, QImage::Format_ARGB32);
    shadow.fill(Qt::transparent);
    {
        QPainter painter(&shadow);
        QPixmap plain = icon;
        plain.setDevicePixelRatio(1);
        painter.drawPixmap(margin, margin, plain);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(shadow.rect(), QColor(0, 0, 0, 41));
    }
    blurAlpha(shadow, 5 * m_scale * devicePixelRatio);
    shadow = shadow.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    shadow.setDevicePixelRatio(devicePixelRatio);
    return shadow;
}

const QImage &HeroIcon::iconLayer(qreal devicePixelRatio)
{
    // The icon over its shadow, which lies 5 px lower (at full size), in one picture centred on the icon: a
    // frame scales one picture for the press instead of two.
    const QPixmap &icon = iconPixmap(devicePixelRatio);
    if (m_layer.isNull()) {
        const QImage shadow = shadowImage(icon, devicePixelRatio);
        const double drop = 5 * m_scale;
        m_layer = QImage(shadow.width(), shadow.height() + 2 * int(std::ceil(drop * devicePixelRatio)),
            QImage::Format_ARGB32_Premultiplied);
        m_layer.setDevicePixelRatio(devicePixelRatio);
        m_layer.fill(Qt::transparent);
        QPainter painter(&m_layer);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.translate(QSizeF(m_layer.size()).width() / devicePixelRatio / 2,
            QSizeF(m_layer.size()).height() / devicePixelRatio / 2);
        const QSizeF shadowSize = QSizeF(shadow.size()) / devicePixelRatio;
        painter.drawImage(
            QRectF(QPointF(-shadowSize.width() / 2, -shadowSize.height() / 2 + drop), shadowSize), shadow);
        const double side = kIconSide * m_scale;
        painter.drawPixmap(QRectF(-side / 2, -side / 2, side, side), icon, QRectF(QPointF(0, 0), QSizeF(icon.size())));
    }
    return m_layer;
}

QRect HeroIcon::frameRect(double t) const
{
    // The icon over its shadow (at full size 73 px off the middle across, 78 px down), pressed at most 1 %
    // larger; each ring with its under-stroke, unless faded out.
    double reach = (kIconSide / 2 + 15 + 5) * 1.01;
    const bool still = Theme::reduceMotion() && !FrozenTime::of(this);
    for (const Ring &ring : still ? stillRings() : rings(t)) {
        const double r = ring.diameter / 2;
        if (canvasFade(r) * fadeAt(r * m_scale) > 0)
            reach = std::max(reach, r + ring.underWidth() / 2);
    }
    reach = reach * m_scale + 1;
    const QPointF middle(width() / 2.0, height() / 2.0);
    return QRectF(middle - QPointF(reach, reach), QSizeF(2 * reach, 2 * reach)).toAlignedRect() & rect();
}

void HeroIcon::paintEvent(QPaintEvent *event)
{
    const qreal dpr = devicePixelRatioF();
    const QPointF middle(width() / 2.0, height() / 2.0);
    const bool still = Theme::reduceMotion() && !FrozenTime::of(this);
    const double t = m_frameTime.value_or(currentTime());

    // The frame is put together in an image of its own and drawn in one piece: the grid copied in, the rings
    // drawn from their distance (the widget's painter may be clipped or transformed in ways that leave only
    // Qt's much slower stroker), the pressed icon over them. Qt hands every drawing taller than a few dozen
    // lines to its thread pool, which for a picture this small costs more than the drawing itself.
    const QImage &grid = gridImage(dpr);
    if (m_picture.size() != grid.size() || m_picture.devicePixelRatio() != dpr) {
        m_picture = QImage(grid.size(), grid.format());
        m_picture.setDevicePixelRatio(dpr);
    }
    // Only the lines being repainted are put together; the rest of the picture is not drawn this time.
    const QRect dirty = event->rect();
    const int top = std::clamp(int(std::floor(dirty.top() * dpr)), 0, grid.height());
    const int bottom = std::clamp(int(std::ceil((dirty.bottom() + 1) * dpr)), top, grid.height());
    if (bottom > top) {
        std::memcpy(m_picture.scanLine(top), grid.constScanLine(top),
            std::size_t(grid.bytesPerLine()) * std::size_t(bottom - top));
    }
    {
        QPainter picture(&m_picture);
        picture.setRenderHint(QPainter::Antialiasing);
        picture.setRenderHint(QPainter::SmoothPixmapTransform);
        picture.translate(middle);
        picture.save();
        picture.scale(m_scale, m_scale);
        const QColor accent = Theme::accentNS();
        for (const Ring &ring : still ? stillRings() : rings(t)) {
            const double r = ring.diameter / 2;
            strokeRing(picture, QPointF(0, 0), ring, accent, canvasFade(r) * fadeAt(r * m_scale));
        }
        picture.restore();

        const double press = still ? 1.0 : pressScale(t);
        picture.scale(press, press);
        // The layer's edge is clear, so its outline needs no antialiasing; without it Qt blends a small layer
        // a line at a time here instead of handing a few lines each to its thread pool.
        picture.setRenderHint(QPainter::Antialiasing, false);
        const QImage &layer = iconLayer(dpr);
        const QSizeF layerSize = QSizeF(layer.size()) / dpr;
        picture.drawImage(QRectF(QPointF(-layerSize.width() / 2, -layerSize.height() / 2), layerSize), layer);
    }
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), m_picture);
    // A paint of a part of the widget (an expose, a scroll) at another moment than the frame on screen leaves
    // the rest of what changed showing that frame: a whole frame follows at once.
    const QRect drawn = frameRect(t);
    if (!m_frameTime && t != m_shownTime
        && !((QRegion(m_shown.united(drawn)) & visibleRegion()) - event->region()).isEmpty()) {
        m_frame.start(0);
    }
    m_shown = drawn;
    m_shownTime = t;
}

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
        update();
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
    m_shadow = QImage();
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

double HeroIcon::nextFrameDelay(double t, double scale)
{
    // A smaller picture moves fewer pixels a second and needs fewer frames for the same smoothness.
    return t < kStillAfter ? kFrame / std::min(scale, 1.0) : kLoop - t;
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
    m_frame.start(std::max(1, int(std::ceil(nextFrameDelay(currentTime(), m_scale) * 1000))));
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
        m_shadow = QImage();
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

const QImage &HeroIcon::shadowImage(qreal devicePixelRatio)
{
    // Black at 16 % in the icon's shape, blurred with a radius of 10 (a Gaussian of sigma 5), with a margin
    // for the blur; drawn 5 px lower than the icon (all at full size).
    const QPixmap &icon = iconPixmap(devicePixelRatio);
    if (m_shadow.isNull()) {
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
        m_shadow = shadow.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        m_shadow.setDevicePixelRatio(devicePixelRatio);
    }
    return m_shadow;
}

void HeroIcon::paintEvent(QPaintEvent *)
{
    const qreal dpr = devicePixelRatioF();
    const QPointF middle(width() / 2.0, height() / 2.0);
    const bool still = Theme::reduceMotion() && !FrozenTime::of(this);
    const double t = currentTime();

    // The frame is put together in an image of its own and drawn in one piece: the grid copied in, the rings
    // drawn from their distance (the widget's painter may be clipped or transformed in ways that leave only
    // Qt's much slower stroker), the pressed icon over them. Qt hands every drawing taller than a few dozen
    // lines to its thread pool, which for a picture this small costs more than the drawing itself.
    const QImage &grid = gridImage(dpr);
    if (m_picture.size() != grid.size() || m_picture.devicePixelRatio() != dpr) {
        m_picture = QImage(grid.size(), grid.format());
        m_picture.setDevicePixelRatio(dpr);
    }
    std::memcpy(m_picture.bits(), grid.constBits(), std::size_t(grid.sizeInBytes()));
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
        const double iconSide = kIconSide * m_scale;
        picture.scale(press, press);
        const QImage &shadow = shadowImage(dpr);
        const QSizeF shadowSize = QSizeF(shadow.size()) / dpr;
        picture.drawImage(
            QRectF(QPointF(-shadowSize.width() / 2, -shadowSize.height() / 2 + 5 * m_scale), shadowSize), shadow);
        const QPixmap &icon = iconPixmap(dpr);
        picture.drawPixmap(QRectF(-iconSide / 2, -iconSide / 2, iconSide, iconSide), icon,
            QRectF(QPointF(0, 0), QSizeF(icon.size())));
    }
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), m_picture);
}

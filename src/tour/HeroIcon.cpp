// HeroIcon.cpp: the loop's formulas, the masked grid and rings, the pressed icon and its frames.
#include "tour/HeroIcon.h"

#include "motion/CirclePainter.h"
#include "motion/CubicBezier.h"
#include "theme/AccessibleRole.h"
#include "theme/DotGrid.h"
#include "theme/Theme.h"
#include "tour/FrozenTime.h"

#include <QApplication>
#include <QDateTime>
#include <QIcon>
#include <QPainter>

#include <algorithm>
#include <cmath>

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

void strokeRing(QPainter &painter, const QPointF &centre, const HeroIcon::Ring &ring, const QColor &accent)
{
    // The fade is taken at the ring's line: across a stroke a few pixels wide it changes by a few hundredths
    // of the opacity at most, and a plain pen costs a fraction of a gradient one.
    const double r = ring.diameter / 2;
    const double fade = canvasFade(r);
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

double HeroIcon::nextFrameDelay(double t)
{
    return t < kStillAfter ? kFrame : kLoop - t;
}

void HeroIcon::drawRipple(QPainter &painter, const QPointF &centre, double t)
{
    const QColor accent = Theme::accentNS();
    for (const Ring &ring : rings(t))
        strokeRing(painter, centre, ring, accent);
}

double HeroIcon::currentTime() const
{
    if (const std::optional<double> frozen = FrozenTime::of(this))
        return *frozen;
    return loopTime(double(QDateTime::currentMSecsSinceEpoch()) / 1000.0);
}

void HeroIcon::scheduleFrame()
{
    if (!isVisible() || Theme::reduceMotion() || FrozenTime::of(this)) {
        m_frame.stop();
        return;
    }
    // Aim at the frame, or at the start of the next loop while the picture rests.
    m_frame.start(std::max(1, int(std::ceil(nextFrameDelay(currentTime()) * 1000))));
}

void HeroIcon::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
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
    const int pixels = int(std::lround(kIconSide * devicePixelRatio));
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
        // The band is centred on the widget, as the icon is; the grid's rows start at its top.
        const int band = m_gridHeight > 0 ? std::min(m_gridHeight, height()) : height();
        const qreal top = (height() - band) / 2.0;
        painter.translate(0, top);
        painter.setClipRect(QRectF(0, 0, width(), band));
        const QPointF middle(width() / 2.0, height() / 2.0 - top);
        DotGrid::paint(painter, QSizeF(width(), band), 0, colour,
            [middle](const QPointF &at) { return gridStrength(std::hypot(at.x() - middle.x(), at.y() - middle.y())); });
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
    // for the blur; drawn 5 px lower than the icon.
    const QPixmap &icon = iconPixmap(devicePixelRatio);
    if (m_shadow.isNull()) {
        const int margin = int(std::ceil(15 * devicePixelRatio));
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
        blurAlpha(shadow, 5 * devicePixelRatio);
        m_shadow = shadow.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        m_shadow.setDevicePixelRatio(devicePixelRatio);
    }
    return m_shadow;
}

void HeroIcon::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPointF middle(width() / 2.0, height() / 2.0);
    const bool still = Theme::reduceMotion() && !FrozenTime::of(this);
    const double t = currentTime();

    painter.drawImage(QPointF(0, 0), gridImage(devicePixelRatioF()));

    // The rings are drawn into a canvas of their own, where they can be drawn from their distance (the
    // widget's painter may be clipped or transformed in ways that leave only Qt's much slower stroker).
    const qreal canvasDpr = devicePixelRatioF();
    const QSize canvasPixels = QSize(int(kCanvas), int(kCanvas)) * canvasDpr;
    if (m_canvas.size() != canvasPixels) {
        m_canvas = QImage(canvasPixels, QImage::Format_ARGB32_Premultiplied);
        m_canvas.setDevicePixelRatio(canvasDpr);
    }
    m_canvas.fill(Qt::transparent);
    {
        QPainter canvas(&m_canvas);
        canvas.setRenderHint(QPainter::Antialiasing);
        const QPointF canvasMiddle(kCanvas / 2, kCanvas / 2);
        if (still) {
            const QColor accent = Theme::accentNS();
            for (const Ring &ring : stillRings())
                strokeRing(canvas, canvasMiddle, ring, accent);
        } else {
            drawRipple(canvas, canvasMiddle, t);
        }
    }
    painter.drawImage(QRectF(middle.x() - kCanvas / 2, middle.y() - kCanvas / 2, kCanvas, kCanvas), m_canvas);

    const qreal dpr = devicePixelRatioF();
    const double scale = still ? 1.0 : pressScale(t);
    painter.save();
    painter.translate(middle);
    painter.scale(scale, scale);
    const QImage &shadow = shadowImage(dpr);
    const QSizeF shadowSize = QSizeF(shadow.size()) / dpr;
    painter.drawImage(QRectF(QPointF(-shadowSize.width() / 2, -shadowSize.height() / 2 + 5), shadowSize), shadow);
    painter.drawPixmap(QRectF(-kIconSide / 2, -kIconSide / 2, kIconSide, kIconSide), iconPixmap(dpr),
        QRectF(QPointF(0, 0), QSizeF(iconPixmap(dpr).size())));
    painter.restore();
}

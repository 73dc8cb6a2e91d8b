// AppGlyph.cpp: the icon in colour and in grey, blended by the fade.
#include "settings-ui/AppGlyph.h"

#include "theme/AccessibleRole.h"
#include "theme/AnimatedValue.h"
#include "theme/Theme.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QPainter>

namespace {

const Motion &fade()
{
    // Every glyph shares one 0.2 s ease-out, built on first use.
    static const Motion m = Motion::easeOut(0.2);
    return m;
}

// The image without colour, keeping its alpha: Rec. 709 luma of each pixel.
QImage desaturated(const QImage &source)
{
    // Converting to ARGB32 makes each scan line an array of QRgb, which the cast below relies on;
    // a null source gives a null image, and the loops then do nothing.
    QImage grey = source.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const QRgb p = line[x];
            // The weighted sum is rounded by adding 0.5: pure red (255, 0, 0) gives int(54.213 +
            // 0.5) = 54.
            const int luma = int(0.2126 * qRed(p) + 0.7152 * qGreen(p) + 0.0722 * qBlue(p) + 0.5);
            line[x] = qRgba(luma, luma, luma, qAlpha(p));
        }
    }
    return grey;
}

} // namespace

AppGlyph::AppGlyph(QWidget *parent)
    : QWidget(parent)
    , m_colour(new AnimatedValue(1, this))
{
    AccessibleRole::set("AppGlyph", QAccessible::Graphic, true);
    setFixedSize(kSide, kSide);
    // Every animation step repaints, so the cross-fade is drawn frame by frame.
    m_colour->onChange = [this] { update(); };
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(QColor::fromRgbF(0, 0, 0, 0.12f));
    shadow->setBlurRadius(6); // a blur radius of 3 points as the desktop's shadows measure it
    shadow->setOffset(0, 1.5);
    setGraphicsEffect(shadow);
}

void AppGlyph::setOn(bool on, bool animated)
{
    m_on = on;
    // A hidden glyph jumps to the end value, so it shows the right state when next shown instead
    // of resuming a fade.
    if (animated && isVisible())
        m_colour->animateTo(on ? 1 : 0, fade());
    else
        m_colour->setValue(on ? 1 : 0);
}

double AppGlyph::colourAmount() const
{
    return m_colour->value();
}

void AppGlyph::showEvent(QShowEvent *event)
{
    // The application icon changes with the seasonal look; its windows hear of it.
    window()->installEventFilter(this);
    QWidget::showEvent(event);
}

bool AppGlyph::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ApplicationWindowIconChange) {
        // Clearing the colour image makes the next paint reload both images from the new icon.
        m_colourImage = {};
        update();
    }
    return QWidget::eventFilter(watched, event);
}

void AppGlyph::loadImages()
{
    const qreal ratio = devicePixelRatioF();
    // The side in device pixels: 46 at a ratio of 1.5 gives lround(69.0) = 69.
    const int pixels = int(std::lround(kSide * ratio));
    m_colourImage = QApplication::windowIcon().pixmap(QSize(kSide, kSide), ratio).toImage();
    // pixmap() may return a size other than the one asked for, so the image is rescaled to exactly
    // `pixels` square.
    if (!m_colourImage.isNull() && m_colourImage.width() != pixels)
        m_colourImage = m_colourImage.scaled(pixels, pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_colourImage.setDevicePixelRatio(ratio);
    // The grey copy is made from the image that is already scaled, so the two match pixel for
    // pixel.
    m_greyImage = desaturated(m_colourImage);
    m_greyImage.setDevicePixelRatio(ratio);
}

void AppGlyph::paintEvent(QPaintEvent *)
{
    // Images are reloaded when none is cached or the pixel ratio changed, as after a move to a
    // screen of another density.
    if (m_colourImage.isNull() || !qFuzzyCompare(m_colourImage.devicePixelRatio(), devicePixelRatioF()))
        loadImages();
    if (m_colourImage.isNull())
        return;
    const double t = std::clamp(colourAmount(), 0.0, 1.0);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box(0, 0, kSide, kSide);
    // Overall opacity runs from kOffOpacity at t = 0 to 1 at t = 1; at t = 0.5 it is 0.6 + 0.4 ×
    // 0.5 = 0.8.
    const double opacity = kOffOpacity + (1 - kOffOpacity) * t;
    if (t < 1) {
        // Grey is weighted by 1 − t and colour by t, so at t = 0.5 each layer is drawn at 0.4; at
        // either end only one layer is drawn.
        painter.setOpacity(opacity * (1 - t));
        painter.drawImage(box, m_greyImage);
    }
    if (t > 0) {
        painter.setOpacity(opacity * t);
        painter.drawImage(box, m_colourImage);
    }
}

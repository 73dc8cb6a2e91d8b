// MenuBarIllustration.cpp: the bar, its items and the halo's pulse.
#include "tour/MenuBarIllustration.h"

#include "motion/CubicBezier.h"
#include "theme/AccessibleRole.h"
#include "theme/BrandImages.h"
#include "theme/Icons.h"
#include "theme/Seasonal.h"
#include "theme/SoftShadow.h"
#include "theme/Theme.h"
#include "tour/FrozenTime.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// Inset of the menus from the bar's left edge and of the clock from its right edge.
constexpr qreal kPadding = 16;
// The widest gap allowed between the right-hand items.
constexpr qreal kSpacing = 13;
constexpr qreal kMenuSpacing = 10;
constexpr qreal kMenuWidths[] = {26, 34, 30, 22};

// Scales the colour's own alpha, so an already translucent theme colour stays proportionally
// faint.
QColor withAlpha(QColor colour, qreal alpha)
{
    colour.setAlphaF(float(colour.alphaF() * alpha));
    return colour;
}

// Renders at device pixels and then tags the ratio, so the image paints at `side` logical pixels:
// a 16 px glyph at a ratio of 1.5 is a 24 px image. Without a Seasonal instance, the plain look is
// used.
QImage brandGlyph(qreal side, const QColor &colour, qreal dpr)
{
    const Seasonal *seasonal = Seasonal::shared();
    const BrandImages::Glyph glyph = BrandImages::glyphForLook(seasonal && seasonal->isHalloween());
    QImage image = BrandImages::glyph(glyph, int(std::lround(side * dpr)), colour);
    image.setDevicePixelRatio(dpr);
    return image;
}

} // namespace

MenuBarIllustration::MenuBarIllustration(bool iconVisible, QWidget *parent)
    : QWidget(parent)
    , m_iconVisible(iconVisible)
{
    // The function-local static runs the registration once per process, however many illustrations
    // are made.
    static const bool registered = (AccessibleRole::set("MenuBarIllustration", QAccessible::Graphic, true), true);
    Q_UNUSED(registered);
    setFixedSize(kWidth, kHeight);
    m_pulse.setInterval(16);
    // The timer only starts in showEvent, so no frames are asked for before the widget shows.
    connect(&m_pulse, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

QStringList MenuBarIllustration::others()
{
    return {QStringLiteral("wifi"), QStringLiteral("battery.75"), QStringLiteral("magnifyingglass"),
        QStringLiteral("switch.2")};
}

QStringList MenuBarIllustration::crowd()
{
    return {QStringLiteral("music.note"), QStringLiteral("cloud"), QStringLiteral("bolt.horizontal"),
        QStringLiteral("keyboard"), QStringLiteral("timer"), QStringLiteral("paperplane"), QStringLiteral("calendar"),
        QStringLiteral("wifi"), QStringLiteral("battery.75")};
}

QList<qreal> MenuBarIllustration::slotDashes()
{
    return {3 / 1.2, 2.5 / 1.2};
}

void MenuBarIllustration::setIconVisible(bool visible)
{
    if (visible == m_iconVisible)
        return;
    m_iconVisible = visible;
    update();
}

double MenuBarIllustration::pulse() const
{
    // When stopped (hidden, Reduce Motion or a frozen time), the halo rests at scale 1.
    if (!m_pulse.isActive())
        return 0;
    // Ease in and out to full size over 1.1 s and back, for as long as it shows.
    const double half = double(m_since.elapsed()) / 1000.0 / kPulseHalf;
    const double within = std::fmod(half, 2.0);
    const double progress = within < 1 ? within : 2 - within;
    return CubicBezier::easeInOut()(progress);
}

void MenuBarIllustration::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Reduce Motion is read only here, so the halo stays as it was until the next show.
    if (Theme::reduceMotion() || FrozenTime::of(this))
        return;
    m_since.start();
    m_pulse.start();
}

void MenuBarIllustration::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // m_since restarts on the next show, so the pulse begins again from rest.
    m_pulse.stop();
}

void MenuBarIllustration::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal dpr = devicePixelRatioF();
    // The half-pixel inset puts the 1 px rim on pixel centres. The bar is centred vertically: (56
    // - 34) / 2 = 11.
    const QRectF bar(0.5, (height() - kBarHeight) / 2.0, width() - 1.0, kBarHeight);
    QPainterPath barShape;
    barShape.addRoundedRect(bar, 10, 10);
    SoftShadow::paint(painter, {barShape, QColor(0, 0, 0, 13), 6, QPointF(0, 2)});
    painter.fillPath(barShape, Theme::box().resolve(this));
    QPainterPath rim;
    // The inset and the 9.5 radius keep the 1 px stroke inside the fill's outline.
    rim.addRoundedRect(bar.adjusted(0.5, 0.5, -0.5, -0.5), 9.5, 9.5);
    painter.strokePath(rim, QPen(Theme::boxStroke().resolve(this), 1));

    const qreal middle = bar.center().y();
    const QColor primary = Theme::primary().resolve(this);
    // The fake menus on the left.
    qreal x = bar.left() + kPadding;
    for (const qreal w : kMenuWidths) {
        QPainterPath capsule;
        capsule.addRoundedRect(QRectF(x, middle - 3, w, 6), 3, 3);
        painter.fillPath(capsule, withAlpha(primary, 0.12));
        x += w + kMenuSpacing;
    }

    // The right side, laid out from the right edge: the clock, the other icons, then Zinnet's place. A full
    // tray has more icons than the bar holds at the usual spacing, so they close up (to no less than 6 px).
    const QFont clockFont = Theme::font(11, QFont::DemiBold);
    painter.setFont(clockFont);
    const qreal clockWidth = QFontMetricsF(clockFont).horizontalAdvance(clock());
    const QStringList glyphs = m_iconVisible ? others() : crowd();
    const qreal side = Icons::sideForFontSize(11);
    const qreal place = m_iconVisible ? 22 : 26;
    const qreal fixed = clockWidth + glyphs.size() * side + place;
    // The gaps are: one after the clock, one between each pair of glyphs, one before the place,
    // and one between the place and the menus. That makes the glyph count + 2.
    const int gaps = int(glyphs.size()) + 2; // between the right-hand items, and before them
    const qreal room = bar.right() - kPadding - (x - kMenuSpacing) - fixed;
    // With four glyphs, if the clock, glyphs and place fill 180 px, room is 439.5 - 16 - 158.5 -
    // 180 = 85. Over 6 gaps that gives 14.2, which is clamped to 13. The floor of 6 holds even if
    // the items then reach into the menus.
    const qreal spacing = std::clamp(room / gaps, 6.0, kSpacing);
    qreal right = bar.right() - kPadding;
    painter.setPen(Theme::text(Theme::TextRole::Secondary).resolve(this));
    painter.drawText(QRectF(right - clockWidth, bar.top(), clockWidth, bar.height()), Qt::AlignCenter, clock());
    right -= clockWidth + spacing;

    // Walking the list backwards from the right edge makes it read left to right in its own order.
    for (auto it = glyphs.crbegin(); it != glyphs.crend(); ++it) {
        Icons::paint(painter, QRectF(right - side, middle - side / 2, side, side), *it, withAlpha(primary, 0.45));
        right -= side + spacing;
    }

    if (m_iconVisible) {
        // The middle of the 22 px place left for the icon.
        const QPointF centre(right - 11, middle);
        const QColor accent = Theme::accent().resolve(this);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withAlpha(accent, 0.14));
        painter.drawEllipse(centre, 15, 15);
        const double p = pulse();
        // At p = 1 the ring reaches 1.45 times its size, a wider line, and alpha 0. At rest, a
        // radius of 14.25 with a 1.5 px pen puts its outer edge on the 15 px disc.
        const qreal haloScale = 1 + 0.45 * p;
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(withAlpha(accent, 0.5 * (1 - p)), 1.5 * haloScale));
        painter.drawEllipse(centre, (15 - 0.75) * haloScale, (15 - 0.75) * haloScale);
        // The glyph is rendered again on every paint, including each pulse frame.
        const QImage glyph = brandGlyph(16, accent, dpr);
        painter.drawImage(QRectF(centre.x() - 8, centre.y() - 8, 16, 16), glyph);
    } else {
        const QRectF slot(right - 26, middle - 11, 26, 22);
        const QColor orange = Theme::orange().resolve(this);
        QPen dashed(withAlpha(orange, 0.8), 1.2);
        dashed.setDashPattern(slotDashes());
        painter.setPen(dashed);
        painter.setBrush(Qt::NoBrush);
        // Inset by half the 1.2 px pen with a radius of 5.4, so the dashes stay inside the 26 by
        // 22 slot.
        painter.drawRoundedRect(slot.adjusted(0.6, 0.6, -0.6, -0.6), 5.4, 5.4);
        const QImage glyph = brandGlyph(13, withAlpha(orange, 0.6), dpr);
        painter.drawImage(QRectF(slot.center().x() - 6.5, slot.center().y() - 6.5, 13, 13), glyph);
    }
}

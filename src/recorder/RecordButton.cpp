// RecordButton.cpp: the label's layout (dot, 7 apart, "Record" at 13 semibold, 16 each side, 38 high).
#include "recorder/RecordButton.h"

#include "recorder/ButtonMotion.h"
#include "recorder/RecorderStyle.h"
#include "theme/HudMaterial.h"
#include "theme/Theme.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

// Fixed height of the capsule; sizeHint works out the width, and the constructor freezes both with
// setFixedSize.
constexpr qreal kHeight = 38;
constexpr qreal kPadding = 16;
constexpr qreal kDot = 10;
constexpr qreal kSpacing = 7;

// sizeHint and paintEvent both measure with this font and title, so the painted row always fits
// the fixed width.
QFont titleFont()
{
    return Theme::font(13, QFont::DemiBold);
}

QString title()
{
    return QStringLiteral("Record");
}

} // namespace

RecordButton::RecordButton(QWidget *parent)
    : QAbstractButton(parent)
{
    // Made in the body: adding its values as children sends this button events, which read m_motion.
    m_motion = std::make_unique<ButtonMotion>(*this, Theme::selectSpring());
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    setFixedSize(sizeHint());
}

RecordButton::~RecordButton() = default;

QSize RecordButton::sizeHint() const
{
    const qreal text = QFontMetricsF(titleFont()).horizontalAdvance(title());
    // The row of dot, gap and text, with 16 on each side: a title measuring 45.3 gives ceil(16 +
    // 10 + 7 + 45.3 + 16) = ceil(94.3) = 95 wide, 38 high.
    return {int(std::ceil(kPadding + kDot + kSpacing + text + kPadding)), int(kHeight)};
}

QPainterPath RecordButton::capsule() const
{
    return HudMaterial::capsule(QRectF(rect()));
}

QColor RecordButton::capsuleColor() const
{
    QColor red = RecorderStyle::red();
    // A disabled button keeps the same red at 0.4 alpha, so it stays in place but reads as
    // unavailable.
    red.setAlphaF(isEnabled() ? 1.0f : 0.4f);
    return red;
}

double RecordButton::currentScale() const
{
    const double press = m_motion->press();
    const double hover = m_motion->hover();
    // Hover and press mix linearly: hover 1 and press 0 give 1.03; press 1 gives 0.93 whatever the
    // hover; hover 1 and press 0.5 give 1.03 × 0.5 + 0.465 = 0.98.
    return (1.0 + 0.03 * hover) * (1.0 - press) + 0.93 * press;
}

void RecordButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF box(rect());
    // The scale is set on the painter before anything is drawn, so capsule, dot, title and hover
    // highlight all grow and shrink together.
    ButtonMotion::scaleAbout(painter, box, currentScale());
    painter.fillPath(capsule(), capsuleColor());

    const QFont font = titleFont();
    const QFontMetricsF metrics(font);
    const qreal rowWidth = kDot + kSpacing + metrics.horizontalAdvance(title());
    // Centres dot, gap and text as one row: in a 95-wide button with a 62.3-wide row, the dot
    // starts at 47.5 − 31.15 = 16.35.
    const qreal left = box.center().x() - rowWidth / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(left, box.center().y() - kDot / 2, kDot, kDot));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(
        QRectF(left + kDot + kSpacing, 0, rowWidth, box.height()), Qt::AlignLeft | Qt::AlignVCenter, title());

    // The highlight is filled last and over the whole capsule, so it lightens the dot and title as
    // well.
    if (const double hover = m_motion->hover(); hover > 0) {
        QColor highlight(Qt::white);
        highlight.setAlphaF(float(0.08 * hover));
        painter.fillPath(capsule(), highlight);
    }
}

bool RecordButton::event(QEvent *event)
{
    // The base class handles the event first, so the motion follows the state that event has just
    // left.
    const bool handled = QAbstractButton::event(event);
    if (m_motion) // events arrive while the base class is still being built
        m_motion->follow();
    return handled;
}

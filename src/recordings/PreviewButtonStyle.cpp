// PreviewButtonStyle.cpp: the plate, the label and the pressed scale.
#include "recordings/PreviewButtonStyle.h"

#include "recorder/ButtonMotion.h"
#include "theme/Icons.h"
#include "theme/Theme.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// The space between symbol and title, added only when both are present.
constexpr qreal kSymbolGap = 5;

QFont labelFont()
{
    return Theme::font(PreviewButtonStyle::kFontSize, QFont::DemiBold);
}

} // namespace

PreviewButtonStyle::PreviewButtonStyle(const QString &title, const QString &symbol, bool prominent, QWidget *parent)
    : QAbstractButton(parent)
    , m_symbol(symbol)
    , m_prominent(prominent)
{
    setText(title);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    // Built after the setters: event() follows the motion only once m_motion exists.
    m_motion = std::make_unique<ButtonMotion>(*this, Theme::press());
}

PreviewButtonStyle::~PreviewButtonStyle() = default;

qreal PreviewButtonStyle::labelWidth(const QString &symbol, const QString &title, const QFont &font, qreal fontSize)
{
    // The width is symbol side plus text width plus the gap when both are present. If the side
    // were 14 and the text 40, that gives 59. A symbol alone gives 14, and nothing at all gives 0.
    const qreal side = symbol.isEmpty() ? 0 : Icons::sideForFontSize(fontSize);
    const qreal text = title.isEmpty() ? 0 : QFontMetricsF(font).horizontalAdvance(title);
    return side + text + (side > 0 && text > 0 ? kSymbolGap : 0);
}

void PreviewButtonStyle::paintLabel(QPainter &painter, const QRectF &rect, const QString &symbol, const QString &title,
    const QFont &font, qreal fontSize, const QColor &color)
{
    const qreal side = symbol.isEmpty() ? 0 : Icons::sideForFontSize(fontSize);
    // Capped at the rect's width, so centring never starts left of the rect.
    const qreal width = std::min(rect.width(), labelWidth(symbol, title, font, fontSize));
    qreal x = rect.center().x() - width / 2;
    if (side > 0) {
        Icons::paint(painter, QRectF(x, rect.center().y() - side / 2, side, side), symbol, color);
        // x moves past the gap only when a title follows the symbol.
        x += side + (title.isEmpty() ? 0 : kSymbolGap);
    }
    if (!title.isEmpty()) {
        painter.setFont(font);
        painter.setPen(color);
        // The text box reaches the rect's right edge, and a title too long for it ends in an
        // ellipsis.
        const QRectF textRect(x, rect.top(), rect.right() - x, rect.height());
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetricsF(font).elidedText(title, Qt::ElideRight, textRect.width()));
    }
}

QColor PreviewButtonStyle::plateColor() const
{
    const double hover = m_motion->hover();
    // The prominent plate's accent runs from 0.9 alpha at rest to 1.0 at full hover. Other plates
    // use white, running from 0.10 to 0.16.
    if (m_prominent) {
        QColor accent = Theme::accentNS();
        accent.setAlphaF(float(0.9 + 0.1 * hover));
        return accent;
    }
    return QColor::fromRgbF(1, 1, 1, float(0.10 + 0.06 * hover));
}

double PreviewButtonStyle::currentScale() const
{
    // Full press gives 1 − 0.04 = 0.96; no press gives 1.
    return 1.0 - (1.0 - kPressedScale) * m_motion->press();
}

QSize PreviewButtonStyle::sizeHint() const
{
    // Label plus 12 each side, rounded up. A 59-wide label gives 83 × 30.
    return QSize(int(std::ceil(labelWidth(m_symbol, text(), labelFont(), kFontSize) + 2 * kPadding)), int(kHeight));
}

void PreviewButtonStyle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    // Scaling comes before the plate, so the plate and the label shrink together.
    ButtonMotion::scaleAbout(painter, box, currentScale());
    QPainterPath plate;
    plate.addRoundedRect(box, kRadius, kRadius);
    painter.fillPath(plate, plateColor());
    // The label is laid out inside the padding, in white at contentOpacity: 1, or 0.4 when
    // disabled.
    paintLabel(painter, box.adjusted(kPadding, 0, -kPadding, 0), m_symbol, text(), labelFont(), kFontSize,
        QColor::fromRgbF(1, 1, 1, float(contentOpacity())));
}

bool PreviewButtonStyle::event(QEvent *event)
{
    const bool handled = QAbstractButton::event(event);
    if (m_motion)
        m_motion->follow();
    // contentOpacity depends on isEnabled, so enabling or disabling needs a repaint.
    if (event->type() == QEvent::EnabledChange)
        update();
    return handled;
}

// SharePreview.cpp: the card painted through the same function as the image, scaled down.
#include "stats-ui/SharePreview.h"

#include "stats-ui/StatsShareCard.h"
#include "theme/Shapes.h"
#include "theme/SoftShadow.h"

#include <QPainter>

namespace {

// Applied to the card's rectangle in widget coordinates, after scaling, so the corners stay 10
// points on screen whatever the layout.
constexpr qreal kCornerRadius = 10;

} // namespace

SharePreview::SharePreview(QWidget *parent)
    : QWidget(parent)
{
    // The width is fixed and the height expands, so cardRect can centre the card vertically in
    // whatever height the column gives.
    setAccessibleName(QStringLiteral("Preview of the image"));
    setFixedWidth(int(kWidth));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

// m_shown makes the first call always take effect, even when the model equals the default one.
void SharePreview::setCard(const ShareCardModel &model, ShareLayout layout)
{
    // Equality leaves the chart title and the chip's direction out, but those follow from what it compares.
    if (m_shown && model == m_model && layout == m_layout)
        return;
    m_model = model;
    m_layout = layout;
    m_shown = true;
    update();
}

QRectF SharePreview::cardRect() const
{
    const QSizeF points = ShareLayouts::points(m_layout);
    // The scale is 300/540 for portrait, giving 300 × 375, and 300/600 for landscape, giving 300 ×
    // 168.75. A widget shorter than the card gives a negative top.
    const qreal scale = kWidth / points.width();
    const QSizeF size = points * scale;
    return QRectF(QPointF(0, (height() - size.height()) / 2), size);
}

// 375 is the height of the scaled portrait card.
QSize SharePreview::sizeHint() const
{
    return QSize(int(kWidth), 375);
}

void SharePreview::paintEvent(QPaintEvent *)
{
    // Nothing is painted until the first setCard.
    if (!m_shown)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = cardRect();
    const QPainterPath outline = Shapes::roundedRect(card, kCornerRadius);
    // The shadow is painted before the clip so it can fall outside the outline. The clip then
    // rounds the card's corners.
    SoftShadow::paint(painter, {outline, QColor::fromRgbF(0, 0, 0, 0.25f), 10, QPointF(0, 4)});
    painter.setClipPath(outline);
    // Translating and then scaling lets paintShareCard draw in the card's own points, the same as
    // for the full-size image.
    painter.translate(card.topLeft());
    const qreal scale = kWidth / ShareLayouts::points(m_layout).width();
    painter.scale(scale, scale);
    paintShareCard(painter, m_model, m_layout);
}

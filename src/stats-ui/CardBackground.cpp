// CardBackground.cpp: the card's fill, wash and rim.
#include "stats-ui/CardBackground.h"

#include "theme/Shapes.h"
#include "theme/Theme.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPen>

namespace CardBackground {

void paint(QPainter &painter, const QRectF &box, const QWidget *widget, const std::optional<DynamicColor> &wash,
    qreal opacity)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = Shapes::roundedRect(box, kCornerRadius);
    painter.fillPath(shape, Theme::box().resolve(widget));
    if (wash) {
        QLinearGradient gradient(box.topRight(), box.center());
        gradient.setColorAt(0, wash->withOpacity(opacity).resolve(widget));
        gradient.setColorAt(1, wash->withOpacity(0).resolve(widget));
        painter.fillPath(shape, gradient);
    }
    // The rim is a line along the inset edge: stroked, since filling its path would cover the whole box.
    painter.strokePath(Shapes::insetStroke(box, kCornerRadius, 1), QPen(Theme::boxStroke().resolve(widget), 1));
    painter.restore();
}

} // namespace CardBackground

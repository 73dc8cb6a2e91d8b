// EdgeFade.cpp: the gradient, in the pane background of the current appearance.
#include "settings-ui/EdgeFade.h"

#include "theme/AccessibleRole.h"
#include "theme/Theme.h"

#include <QLinearGradient>
#include <QPainter>

EdgeFade::EdgeFade(QWidget *parent)
    : QWidget(parent)
{
    // The static registers the graphic role only once per process, on the first strip built.
    static const bool hidden = (AccessibleRole::set("EdgeFade", QAccessible::Graphic, true), true);
    Q_UNUSED(hidden);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Besides letting mouse input through, the strip never takes keyboard focus.
    setFocusPolicy(Qt::NoFocus);
}

void EdgeFade::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The background is resolved at each paint, so the fade keeps matching the pane after an
    // appearance change.
    QColor background = Theme::paneBackground().resolve(this);
    QColor clear = background;
    clear.setAlphaF(0);
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    // The gradient runs from the leading edge to the trailing edge, so in a right-to-left layout
    // the opaque end lies on the left, where that layout's trailing edge is.
    QLinearGradient gradient(QPointF(rightToLeft ? width() : 0, 0), QPointF(rightToLeft ? 0 : width(), 0));
    gradient.setColorAt(0, clear);
    gradient.setColorAt(1, background);
    painter.fillRect(rect(), gradient);
}

// PreviewToast.cpp: the capsule and its way in and out.
#include "recordings/PreviewToast.h"

#include "recorder/RecorderStyle.h"
#include "theme/AnimatedValue.h"
#include "theme/HudMaterial.h"
#include "theme/Theme.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

PreviewToast::PreviewToast(QWidget *parent)
    : QWidget(parent)
    , m_presence(new AnimatedValue(0, this))
{
    // The capsule only shows text, so clicks pass through to the video beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The hide waits until the fade-out reaches 0. If a new message set m_showing again during the
    // fade, the toast stays visible and simply animates back in.
    m_presence->onChange = [this] {
        if (!m_showing && m_presence->value() <= 0)
            hide();
        update();
    };
    // Starts hidden; the first message from setText shows it.
    hide();
}

double PreviewToast::presence() const
{
    return m_presence->value();
}

void PreviewToast::setText(const std::optional<QString> &text)
{
    // A new text while already showing only resizes and repaints in place, with no second
    // entrance.
    if (text) {
        m_text = *text;
        // The size is only applied under a parent; the parent places the capsule, and this gives
        // it the width its text needs.
        if (parentWidget())
            resize(sizeHint());
        updateGeometry();
        if (!m_showing) {
            m_showing = true;
            show();
            m_presence->animateTo(1, RecorderStyle::spring());
        }
        update();
        return;
    }
    // Clearing twice, or before any message, does nothing.
    if (!m_showing)
        return;
    m_showing = false;
    m_presence->animateTo(0, Motion::easeOut(0.25));
}

QSize PreviewToast::sizeHint() const
{
    const qreal text = QFontMetricsF(Theme::font(kFontSize, QFont::DemiBold)).horizontalAdvance(m_text);
    return QSize(int(std::ceil(text + 2 * kPadding)), kHeight);
}

void PreviewToast::paintEvent(QPaintEvent *)
{
    // Clamped so a spring overshoot never sets the opacity above 1.
    const double presence = std::clamp(m_presence->value(), 0.0, 1.0);
    if (presence <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(presence);
    // Comes down from above the top edge as it fades in.
    painter.translate(0, -(1 - m_presence->value()) * (height() + 10));
    const QRectF box(rect());
    const QPainterPath capsule = HudMaterial::capsule(box);
    painter.fillPath(capsule, QColor::fromRgbF(0, 0, 0, 0.72f));
    painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.16f), 1));
    painter.setBrush(Qt::NoBrush);
    // The border is stroked half a pixel inside so the 1-wide line falls on whole pixels and isn't
    // cut by the widget's edge.
    painter.drawPath(HudMaterial::capsule(box.adjusted(0.5, 0.5, -0.5, -0.5)));
    painter.setPen(Qt::white);
    painter.setFont(Theme::font(kFontSize, QFont::DemiBold));
    painter.drawText(box, Qt::AlignCenter, m_text);
}

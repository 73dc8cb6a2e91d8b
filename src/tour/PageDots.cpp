// PageDots.cpp: the dots, their sliding widths and colours, and the accessible label.
#include "tour/PageDots.h"

#include "theme/AnimatedValue.h"
#include "theme/Theme.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

PageDots::PageDots(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

qreal PageDots::dotWidth(int i) const
{
    return kDotWidth + (kCurrentWidth - kDotWidth) * m_current.at(i)->value();
}

void PageDots::set(int count, int index)
{
    // updateDots calls this on every index or list change, so an unchanged pair must not restart
    // the animations.
    if (count == this->count() && index == m_index)
        return;
    // Only the very first fill snaps each dot to its target, so the window does not open with a
    // slide.
    const bool first = m_current.isEmpty();
    // Surplus values are deleted here, because the list owns its entries as well as parenting
    // them. New ones start at 0 and repaint on every change.
    while (m_current.size() > count)
        delete m_current.takeLast();
    while (m_current.size() < count) {
        auto *value = new AnimatedValue(0, this);
        value->onChange = [this] { update(); };
        m_current.append(value);
    }
    m_index = index;
    const Motion &motion = Theme::reduceMotion() ? Motion::easeOut(0.15) : Theme::stepSpring();
    for (int i = 0; i < count; ++i) {
        const double target = i == index ? 1.0 : 0.0;
        if (first)
            m_current[i]->setValue(target);
        else
            m_current[i]->animateTo(target, motion);
    }
    // The label is 1-based: index 1 of 4 reads "Step 2 of 4".
    setAccessibleName(QStringLiteral("Step %1 of %2").arg(index + 1).arg(count));
    updateGeometry();
    update();
}

QSize PageDots::sizeHint() const
{
    const int n = count();
    // The hint counts one wide capsule plus the narrow dots and gaps: 4 pages give 18 + 3·6 + 3·6
    // = 54 px. No pages give 0.
    const qreal width = n > 0 ? kCurrentWidth + (n - 1) * kDotWidth + (n - 1) * kSpacing : 0;
    return QSize(int(std::ceil(width)), int(kHeight));
}

void PageDots::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QColor accent = Theme::accent().resolve(this);
    QColor grey = Theme::primary().resolve(this);
    // The inactive colour is the primary colour at 16% of its own alpha.
    grey.setAlphaF(0.16f * grey.alphaF());
    // The row keeps its total width while the wide dot moves, so it is laid out from its centre.
    qreal total = 0;
    for (int i = 0; i < count(); ++i)
        total += dotWidth(i) + (i > 0 ? kSpacing : 0);
    qreal x = (width() - total) / 2;
    for (int i = 0; i < count(); ++i) {
        // Only the colour blend is clamped. dotWidth reads the raw value, so a value outside 0..1
        // changes the width but not the colour.
        const double t = std::clamp(m_current[i]->value(), 0.0, 1.0);
        const QColor fill = QColor::fromRgbF(grey.redF() + (accent.redF() - grey.redF()) * t,
            grey.greenF() + (accent.greenF() - grey.greenF()) * t, grey.blueF() + (accent.blueF() - grey.blueF()) * t,
            grey.alphaF() + (accent.alphaF() - grey.alphaF()) * t);
        QPainterPath capsule;
        const QRectF dot(x, (height() - kHeight) / 2, dotWidth(i), kHeight);
        // A radius of half the height rounds the ends fully, so a 6 × 6 dot is drawn as a circle.
        capsule.addRoundedRect(dot, kHeight / 2, kHeight / 2);
        painter.fillPath(capsule, fill);
        x += dot.width() + kSpacing;
    }
}

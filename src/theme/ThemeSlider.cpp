// ThemeSlider.cpp: the slider's input, painting and accessible value.
#include "theme/ThemeSlider.h"

#include "theme/FocusRing.h"
#include "theme/Shapes.h"
#include "theme/SoftShadow.h"
#include "theme/Theme.h"

#include <QAccessibleWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The slider's value for assistive technology, in its own units and words.
class AccessibleThemeSlider : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    // The widget is exposed with the Slider role.
    explicit AccessibleThemeSlider(ThemeSlider *slider)
        : QAccessibleWidget(slider, QAccessible::Slider)
    {
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // Exposing the value interface lets assistive technology read, bound and set the value,
        // not just the text.
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value) {
            const double v = slider()->doubleValue();
            // Uses the valueText callback when one is set; otherwise the plain number.
            return slider()->valueText ? slider()->valueText(v) : QString::number(v);
        }
        return QAccessibleWidget::text(t);
    }

    QVariant currentValue() const override { return slider()->doubleValue(); }
    void setCurrentValue(const QVariant &value) override
    {
        // A value set by assistive technology is the user's own move.
        slider()->setDoubleValue(value.toDouble());
        // setDoubleValue is silent, so both signals are emitted here. moved carries the value
        // after clamping and rounding to a step.
        Q_EMIT slider()->moved(slider()->doubleValue());
        Q_EMIT slider()->letGo();
    }
    QVariant maximumValue() const override { return slider()->upper(); }
    QVariant minimumValue() const override { return slider()->lower(); }
    // One step is 1/1000 of a unit.
    QVariant minimumStepSize() const override { return 1.0 / ThemeSlider::kStepsPerUnit; }

private:
    // The static_cast holds because sliderFactory creates this interface only for ThemeSlider
    // objects.
    ThemeSlider *slider() const { return static_cast<ThemeSlider *>(widget()); }
};

QAccessibleInterface *sliderFactory(const QString &className, QObject *object)
{
    // The match is on the meta-object class name. Other classes get null, which leaves them to
    // other factories.
    if (className == QLatin1String("ThemeSlider") && object && object->isWidgetType())
        return new AccessibleThemeSlider(static_cast<ThemeSlider *>(object));
    return nullptr;
}

} // namespace

ThemeSlider::ThemeSlider(double lower, double upper, int trackWidth, QWidget *parent)
    : QSlider(Qt::Horizontal, parent)
    , m_lower(lower)
    , m_upper(upper)
{
    // The comma expression installs the factory once per process, at the first construction.
    static const bool factoryInstalled = (QAccessible::installFactory(sliderFactory), true);
    Q_UNUSED(factoryInstalled);
    // The range is in integer steps. For lower 0.5 and upper 2: 1.5 × 1000 = 1500 steps, a single
    // step of 15 and a page step of 150. Below 100 steps the single step is held at 1.
    const int steps = int(std::lround((upper - lower) * kStepsPerUnit));
    setRange(0, steps);
    setSingleStep(std::max(1, steps / 100));
    setPageStep(std::max(1, steps / 10));
    setFixedSize(trackWidth, kHeight);
    setFocusPolicy(Qt::StrongFocus);
    // With hover events off, pointer movement over the slider causes no repaints; its look does
    // not depend on hover.
    setAttribute(Qt::WA_Hover, false);
}

double ThemeSlider::doubleValue() const
{
    // Counted in steps from zero and divided once, so a value is the nearest double to its step (0.509, not
    // -1 + 1.509 = 0.5089999999999999), and that is what the settings file stores.
    return double(std::lround(m_lower * kStepsPerUnit) + value()) / kStepsPerUnit;
}

void ThemeSlider::setDoubleValue(double v)
{
    const QSignalBlocker blocker(this);
    // The value is clamped to the range, then converted to steps. The blocker silences QSlider's
    // valueChanged, so values loaded from settings report nothing.
    setValue(int(std::lround((std::clamp(v, m_lower, m_upper) - m_lower) * kStepsPerUnit)));
    update();
}

QPointF ThemeSlider::knobCentre(double v) const
{
    // r is the knob's radius plus one pixel. The knob's centre travels from r to width − r. For
    // width 200: r = 8 and travel is 184, so the midpoint value sits at x = 100.
    const qreal r = kKnobDiameter / 2 + 1;
    // An empty or inverted range puts the knob at the left end.
    const double fraction = m_upper > m_lower ? (std::clamp(v, m_lower, m_upper) - m_lower) / (m_upper - m_lower) : 0;
    return QPointF(r + (width() - 2 * r) * fraction, height() / 2.0);
}

int ThemeSlider::stepsAt(qreal x) const
{
    const qreal r = kKnobDiameter / 2 + 1;
    // This is the inverse of knobCentre. The max(1, …) avoids dividing by zero or a negative width
    // when the widget is narrower than the knob. Presses outside the travel clamp to either end.
    const double fraction = std::clamp((x - r) / std::max<qreal>(1, width() - 2 * r), 0.0, 1.0);
    return int(std::lround(fraction * maximum()));
}

void ThemeSlider::moveTo(int steps)
{
    steps = std::clamp(steps, minimum(), maximum());
    // No change means no `moved` signal: a press right at the knob yields only the letGo of its
    // release.
    if (steps == value())
        return;
    {
        // The scoped blocker is gone before `moved` is emitted. Emitting inside the scope would be
        // swallowed.
        const QSignalBlocker blocker(this);
        setValue(steps);
    }
    update();
    Q_EMIT moved(doubleValue());
}

void ThemeSlider::mousePressEvent(QMouseEvent *event)
{
    // Other buttons are ignored, so the event goes on to the parent.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_dragging = true;
    // setSliderDown drives isSliderDown, which paintEvent uses for the pressed knob colour.
    setSliderDown(true);
    moveTo(stepsAt(event->position().x()));
    event->accept();
}

void ThemeSlider::mouseMoveEvent(QMouseEvent *event)
{
    // Move events without a drag in progress are passed on unhandled.
    if (!m_dragging) {
        event->ignore();
        return;
    }
    moveTo(stepsAt(event->position().x()));
}

void ThemeSlider::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_dragging) {
        event->ignore();
        return;
    }
    // letGo is emitted even when the press never moved the knob.
    m_dragging = false;
    setSliderDown(false);
    update();
    Q_EMIT letGo();
}

void ThemeSlider::keyPressEvent(QKeyEvent *event)
{
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    int target = value();
    switch (event->key()) {
    case Qt::Key_Left:
        // In a right-to-left layout, Left raises the value and Right lowers it.
        target += rtl ? singleStep() : -singleStep();
        break;
    case Qt::Key_Right:
        target += rtl ? -singleStep() : singleStep();
        break;
    case Qt::Key_Down:
        target -= singleStep();
        break;
    case Qt::Key_Up:
        target += singleStep();
        break;
    case Qt::Key_PageDown:
        target -= pageStep();
        break;
    case Qt::Key_PageUp:
        target += pageStep();
        break;
    case Qt::Key_Home:
        target = minimum();
        break;
    case Qt::Key_End:
        target = maximum();
        break;
    default:
        event->ignore();
        return;
    }
    // Only the first key of a keyboard interaction is recorded, and none during a drag. Only that
    // key's release emits letGo, even if the value hit a limit and never moved.
    if (!m_dragging && m_keyHeld == 0)
        m_keyHeld = event->key();
    // moveTo clamps, so Page Up near the top stops at the maximum.
    moveTo(target);
    event->accept();
}

void ThemeSlider::keyReleaseEvent(QKeyEvent *event)
{
    // Auto-repeat sends releases too; the interaction ends only at the key's real release.
    if (event->isAutoRepeat() || event->key() != m_keyHeld) {
        event->ignore();
        return;
    }
    m_keyHeld = 0;
    Q_EMIT letGo();
    event->accept();
}

void ThemeSlider::wheelEvent(QWheelEvent *event)
{
    event->ignore(); // the pane scrolls; a slider passing under the pointer never changes a setting
}

void ThemeSlider::focusInEvent(QFocusEvent *event)
{
    // paintEvent draws the focus ring only when focus arrived by keyboard.
    m_keyboardFocus = FocusRing::byKeyboard(event);
    QSlider::focusInEvent(event);
}

void ThemeSlider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal r = kKnobDiameter / 2 + 1;
    // The track runs between the knob centre's two extremes and reaches half its height past each,
    // so the capsule's round ends are centred on them.
    const QRectF track(r - kTrackHeight / 2, (height() - kTrackHeight) / 2, width() - 2 * r + kTrackHeight, kTrackHeight);
    // The track colour is built on each paint and resolved for this widget's appearance.
    painter.fillPath(Shapes::capsule(track), Theme::dynamic(QColor::fromRgbF(0, 0, 0, 0.12f), QColor::fromRgbF(1, 1, 1, 0.18f)).resolve(this));

    const QPointF centre = knobCentre(doubleValue());
    QRectF fill = track;
    fill.setRight(centre.x());
    if (fill.width() > 0)
        painter.fillPath(Shapes::capsule(fill), Theme::accent().resolve(this));

    QPainterPath knob;
    knob.addEllipse(centre, kKnobDiameter / 2, kKnobDiameter / 2);
    // The shadow is painted before the knob's fill, so the fill covers its inner part.
    SoftShadow::paint(painter, {knob, QColor::fromRgbF(0, 0, 0, 0.25f), 2, QPointF(0, 0.5)});
    painter.fillPath(knob, isSliderDown() ? QColor(242, 242, 242) : QColor(Qt::white));
    painter.strokePath(knob, QPen(QColor::fromRgbF(0, 0, 0, 0.12f), 0.5));

    // The focus ring circles the knob with radius r.
    if (hasFocus() && m_keyboardFocus)
        FocusRing::paint(painter, this, QRectF(centre - QPointF(r, r), QSizeF(2 * r, 2 * r)), r, 1.5);
}

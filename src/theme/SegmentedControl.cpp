// SegmentedControl.cpp: segment geometry, the sliding pill and input.
#include "theme/SegmentedControl.h"

#include "theme/AnimatedValue.h"
#include "theme/FocusRing.h"
#include "theme/Shapes.h"
#include "theme/SoftShadow.h"
#include "theme/Theme.h"

#include <QAccessibleWidget>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

const Motion &reducedSlide()
{
    // The short ease-out that replaces the spring under Reduce Motion; as a function-local static
    // it is built once.
    static const Motion m = Motion::easeOut(0.12);
    return m;
}

// Opacity of the primary colour used for the track fill behind the segments.
constexpr qreal kTrackOpacity = 0.06;
constexpr qreal kPillShadowOpacity = 0.12;
constexpr qreal kPillShadowRadius = 1.5;
constexpr qreal kPillShadowDrop = 0.5;

} // namespace

// One segment as assistive technology sees it: a tab of the header (or a radio button of a picker) with its
// name and whether it is chosen; pressing it chooses it.
class AccessibleSegment : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    // Holds a guarded pointer to the control and a segment index; it does not own the control.
    AccessibleSegment(SegmentedControl *control, int index)
        : m_control(control)
        , m_index(index)
    {
    }

    // Valid only while the control exists and the index is below its current segment count.
    bool isValid() const override { return m_control && m_index < m_control->count(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_control ? m_control->window()->windowHandle() : nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_control); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        // Only the Name text is answered, through segmentAccessibleName; any other text is empty,
        // as is everything once the control is gone.
        return t == QAccessible::Name && m_control ? m_control->segmentAccessibleName(m_index) : QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        if (!m_control)
            return {};
        // segmentRect is in widget coordinates, but assistive technology expects screen
        // coordinates, so the top-left corner is mapped to global and the size kept.
        const QRect local = m_control->segmentRect(m_index).toAlignedRect();
        return QRect(m_control->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override
    {
        // The role follows the control's look: PageTab for Tabs, RadioButton for Picker.
        return m_control && m_control->look() == SegmentedControl::Look::Tabs ? QAccessible::PageTab
                                                                               : QAccessible::RadioButton;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!m_control)
            return s;
        const bool chosen = m_control->currentIndex() == m_index;
        s.selectable = true;
        s.selected = chosen;
        // Only radio buttons are checkable; a tab reports being chosen through selected alone.
        s.checkable = role() == QAccessible::RadioButton;
        s.checked = s.checkable && chosen;
        s.disabled = !m_control->isEnabled();
        s.invisible = !m_control->isVisible();
        return s;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The action interface is the only extra interface offered; any other type yields null.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override
    {
        // Pressing goes through choose(), so it slides the pill and emits activated exactly as a
        // click does; nothing happens while the control is disabled or destroyed.
        if (name == pressAction() && m_control && m_control->isEnabled())
            m_control->choose(m_index);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QPointer<SegmentedControl> m_control;
    int m_index;
};

namespace {

// The control holds one accessible child per segment, made on first use and dropped with the control.
class AccessibleSegmentedControl : public QAccessibleWidget
{
public:
    // The control's own role is fixed when the interface is created: a tab list for Tabs, a
    // grouping for Picker.
    explicit AccessibleSegmentedControl(SegmentedControl *control)
        : QAccessibleWidget(control,
              control->look() == SegmentedControl::Look::Tabs ? QAccessible::PageTabList : QAccessible::Grouping)
    {
    }
    ~AccessibleSegmentedControl() override
    {
        // Every segment interface registered by child() is deleted here, so none outlives the
        // control's interface.
        for (const QAccessible::Id id : std::as_const(m_ids))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return control()->count(); }
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        // m_ids grows on demand, with 0 marking an index whose interface is not made yet; each
        // index is registered once and then reused, so a segment keeps one identity.
        if (m_ids.size() <= index)
            m_ids.resize(index + 1, 0);
        if (m_ids[index] == 0)
            m_ids[index] = QAccessible::registerAccessibleInterface(new AccessibleSegment(control(), index));
        return QAccessible::accessibleInterface(m_ids[index]);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // Only the interfaces already made are searched; an interface never handed out cannot be
        // the argument.
        for (int i = 0; i < m_ids.size(); ++i)
            if (m_ids[i] != 0 && QAccessible::accessibleInterface(m_ids[i]) == child)
                return i;
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        // Probing screen rectangles creates the interface of every segment up to the one hit.
        for (int i = 0; i < childCount(); ++i)
            if (child(i)->rect().contains(x, y))
                return child(i);
        return nullptr;
    }

private:
    SegmentedControl *control() const { return static_cast<SegmentedControl *>(widget()); }

    mutable QList<QAccessible::Id> m_ids;
};

QAccessibleInterface *segmentedFactory(const QString &className, QObject *object)
{
    // Answers only for widgets whose class name is SegmentedControl; anything else gets null and
    // is left to other factories.
    if (className == QLatin1String("SegmentedControl") && object && object->isWidgetType())
        return new AccessibleSegmentedControl(static_cast<SegmentedControl *>(object));
    return nullptr;
}

} // namespace

QString SegmentedControl::segmentAccessibleName(int index) const
{
    // value() gives an empty string past the end of the list, so segments without a set name fall
    // back to their title.
    const QString set = m_accessibleNames.value(index);
    return set.isEmpty() ? title(index) : set;
}

void SegmentedControl::setSegmentAccessibleName(int index, const QString &name)
{
    // Out-of-range indices are ignored.
    if (index < 0 || index >= count())
        return;
    // Pads the list with empty strings up to count() so the indexed assignment is in range; empty
    // still means "use the title".
    while (m_accessibleNames.size() < count())
        m_accessibleNames.append(QString());
    m_accessibleNames[index] = name;
}

SegmentedControl::SegmentedControl(const QStringList &titles, Look look, QWidget *parent)
    : QWidget(parent)
    , m_look(look)
    , m_titles(titles)
    , m_pill(new AnimatedValue(0, this))
{
    // The accessibility factory is installed once per process, on the first construction.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(segmentedFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    // Every step of the pill animation repaints the control.
    m_pill->onChange = [this] { update(); };
    setFocusPolicy(Qt::StrongFocus);
    // A picker may widen with its row; tab headers keep their hint width horizontally.
    setSizePolicy(look == Look::Picker ? QSizePolicy::Preferred : QSizePolicy::Fixed, QSizePolicy::Fixed);
    // With titles the first segment starts chosen; with none, m_current stays -1 and no pill is
    // drawn.
    if (!titles.isEmpty())
        setCurrentIndex(0);
}

SegmentedControl::Metrics SegmentedControl::metrics() const
{
    // Values follow the Metrics order: height, inset, spacing, padding, track radius, font size.
    // Small changes only the tab look; pickers are always 20 high with no spacing and a 7-point
    // track radius, while -1 makes the tab track a capsule.
    if (m_look == Look::Tabs) {
        if (m_controlSize == ControlSize::Small)
            return {22, 2, 2, 12, -1, 11.5};
        return {24, 2, 2, 14, -1, 12};
    }
    return {20, 2, 0, 12, 7, 12};
}

void SegmentedControl::setControlSize(ControlSize size)
{
    if (size == m_controlSize)
        return;
    m_controlSize = size;
    updateGeometry();
    update();
}

QFont SegmentedControl::titleFont(bool chosen) const
{
    // Tabs weigh the chosen title demi-bold and others medium; pickers use medium and normal.
    if (m_look == Look::Tabs)
        return Theme::font(metrics().fontSize, chosen ? QFont::DemiBold : QFont::Medium);
    return Theme::font(metrics().fontSize, chosen ? QFont::Medium : QFont::Normal);
}

qreal SegmentedControl::naturalSegmentWidth(int index) const
{
    // The wider of the two weights, so a title never shifts when it is chosen.
    const QString title = m_titles.value(index);
    const qreal text = std::max(QFontMetricsF(titleFont(true)).horizontalAdvance(title),
        QFontMetricsF(titleFont(false)).horizontalAdvance(title));
    return std::ceil(text) + 2 * metrics().padding;
}

QSize SegmentedControl::sizeHint() const
{
    const Metrics m = metrics();
    // Insets on both sides plus spacing between neighbours; tabs add each natural width, pickers
    // give every segment the widest one. Example picker: three titles, widest 60, gives 4 + 0 +
    // 180 = 184 wide and 20 + 4 = 24 high.
    qreal width = 2 * m.inset + m.spacing * std::max(0, count() - 1);
    if (m_look == Look::Tabs) {
        for (int i = 0; i < count(); ++i)
            width += naturalSegmentWidth(i);
    } else {
        qreal widest = 0;
        for (int i = 0; i < count(); ++i)
            widest = std::max(widest, naturalSegmentWidth(i));
        width += widest * count();
    }
    return QSize(int(std::ceil(width)), int(m.height + 2 * m.inset));
}

QSize SegmentedControl::minimumSizeHint() const
{
    const QSize hint = sizeHint();
    if (m_look == Look::Tabs)
        return hint;
    // A picker may lose floor(padding) per segment, half of both sides' padding. Example: 184 - 12
    // * 3 = 148.
    return QSize(hint.width() - int(std::floor(metrics().padding)) * count(), hint.height());
}

QRectF SegmentedControl::segmentRect(int index) const
{
    if (index < 0 || index >= count())
        return {};
    const Metrics m = metrics();
    const qreal top = m.inset;
    qreal x = m.inset;
    if (m_look == Look::Tabs) {
        // Centred in whatever width the control is given.
        x += (width() - sizeHint().width()) / 2.0;
        for (int i = 0; i < index; ++i)
            x += naturalSegmentWidth(i) + m.spacing;
        return QRectF(x, top, naturalSegmentWidth(index), m.height);
    }
    // Pickers share the width left after insets and spacing equally; the index check above ensures
    // count() is not zero. Example: width 184 gives (184 - 4) / 3 = 60 per segment.
    const qreal each = (width() - 2 * m.inset - m.spacing * (count() - 1)) / count();
    return QRectF(x + index * (each + m.spacing), top, each, m.height);
}

double SegmentedControl::pillPosition() const
{
    return m_pill->value();
}

QRectF SegmentedControl::pillRect() const
{
    // Between two segments the pill's edges move from one segment's edges to the other's; beyond the ends
    // (a spring's overshoot) they carry on at the last segments' pace.
    const double position = pillPosition();
    const int last = count() - 1;
    // lower is clamped so that lower + 1 stays a real segment; positions past either end give t
    // above 1 or below 0 and extrapolate the edges. Example, three segments: 1.5 gives lower 1, t
    // 0.5, halfway; 2.1 gives lower 1, t 1.1. With one segment both ends are that segment.
    const int lower = std::clamp(int(std::floor(position)), 0, std::max(0, last - 1));
    const int upper = std::min(last, lower + 1);
    const QRectF a = segmentRect(lower);
    const QRectF b = segmentRect(upper);
    const qreal t = position - lower;
    return QRectF(QPointF(a.left() + (b.left() - a.left()) * t, a.top()),
        QSizeF(a.width() + (b.width() - a.width()) * t, a.height()));
}

void SegmentedControl::setCurrentIndex(int index, bool animated)
{
    if (index < -1 || index >= count())
        return;
    // The pill animates only when both the old and the new choice exist and the control is
    // visible, else it jumps; -1 leaves it where it is. This runs before the equality check, so
    // passing the current index still settles the pill there.
    if (animated && index >= 0 && m_current >= 0 && isVisible())
        m_pill->animateTo(index, Theme::reduceMotion() ? reducedSlide() : Theme::segmentSpring());
    else if (index >= 0)
        m_pill->setValue(index);
    // Choosing the current index again emits no signal and sends no accessibility event.
    if (index == m_current)
        return;
    m_current = index;
    // The description carries the chosen title; title(-1) is empty.
    setAccessibleDescription(title(index));
    update();
    // The selection event is only built when assistive technology is active.
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::SelectionWithin);
        QAccessible::updateAccessibility(&event);
    }
    Q_EMIT currentIndexChanged(index);
}

void SegmentedControl::choose(int index)
{
    setCurrentIndex(index, true);
    // activated follows currentIndexChanged and is emitted even when the index was already chosen.
    Q_EMIT activated(index);
}

int SegmentedControl::segmentAt(const QPointF &pos) const
{
    for (int i = 0; i < count(); ++i) {
        const QRectF segment = segmentRect(i);
        // Tabs hit-test the capsule, so the rounded ends' corners miss; pickers use the whole
        // rectangle.
        if (m_look == Look::Tabs ? Shapes::capsule(segment).contains(pos) : segment.contains(pos))
            return i;
    }
    return -1;
}

void SegmentedControl::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    // A press only marks a segment (dimmed in paint); the choice waits for a release over the same
    // segment, so sliding off before releasing cancels it.
    m_pressed = segmentAt(event->position());
    update();
}

void SegmentedControl::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    // The press is cleared before choose(), so the repaint no longer shows the dimmed title.
    const int pressed = std::exchange(m_pressed, -1);
    update();
    if (pressed >= 0 && segmentAt(event->position()) == pressed)
        choose(pressed);
}

void SegmentedControl::keyPressEvent(QKeyEvent *event)
{
    int step = 0;
    // Left and Right swap in right-to-left layouts, so the arrows follow the visual order.
    if (event->key() == Qt::Key_Left)
        step = layoutDirection() == Qt::RightToLeft ? 1 : -1;
    else if (event->key() == Qt::Key_Right)
        step = layoutDirection() == Qt::RightToLeft ? -1 : 1;
    if (step == 0 || count() == 0)
        return QWidget::keyPressEvent(event);
    // Moves stop at the ends instead of wrapping, and the key is consumed there. From no choice
    // (-1) either arrow picks segment 0.
    const int next = std::clamp(m_current + step, 0, count() - 1);
    if (next != m_current)
        choose(next);
}

void SegmentedControl::focusInEvent(QFocusEvent *event)
{
    // The focus ring is drawn only when focus arrived by keyboard.
    m_keyboardFocus = FocusRing::byKeyboard(event);
    QWidget::focusInEvent(event);
}

void SegmentedControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // A disabled control draws everything at half opacity.
    if (!isEnabled())
        painter.setOpacity(0.5);
    const Metrics m = metrics();

    QRectF track = QRectF(rect());
    // For tabs the track covers only the centred hint-sized area, not the whole widget.
    if (m_look == Look::Tabs)
        track = QRectF((width() - sizeHint().width()) / 2.0, 0, sizeHint().width(), sizeHint().height());
    const qreal trackRadius = m.trackRadius < 0 ? track.height() / 2 : m.trackRadius;
    painter.fillPath(
        Shapes::roundedRect(track, trackRadius), Theme::primary().withOpacity(kTrackOpacity).resolve(this));

    // Hairlines between neighbouring segments that the pill does not touch.
    if (m_look == Look::Picker) {
        const QColor line = Theme::primary().withOpacity(0.12).resolve(this);
        for (int i = 1; i < count(); ++i) {
            // A hairline is skipped while the pill is within one segment of either neighbour, so
            // none shows under or beside the sliding pill. Example, three segments, pill at 0: the
            // line after segment 0 is skipped, the one after segment 1 is drawn (distances 2 and
            // 1).
            if (std::abs(pillPosition() - i) < 1.0 || std::abs(pillPosition() - (i - 1)) < 1.0)
                continue;
            const QRectF left = segmentRect(i - 1);
            // A 1-point line centred on the left segment's right edge, shortened by 4 at the top
            // and bottom.
            painter.fillRect(QRectF(left.right() - 0.5, left.top() + 4, 1, left.height() - 8), line);
        }
    }

    if (m_current >= 0) {
        const QRectF pill = pillRect();
        // The picker pill's radius is the track radius less the inset, 7 - 2 = 5, so its corners
        // run parallel to the track's.
        const qreal pillRadius = m.trackRadius < 0 ? pill.height() / 2 : std::max(0.0, m.trackRadius - m.inset);
        const QPainterPath pillShape = Shapes::roundedRect(pill, pillRadius);
        SoftShadow::paint(painter,
            {pillShape, QColor::fromRgbF(0, 0, 0, float(kPillShadowOpacity)), kPillShadowRadius,
                QPointF(0, kPillShadowDrop)});
        // The box colour is faint in the dark appearance; lift the pill a little more there.
        const QColor fill = Theme::colorScheme(this) == ColorScheme::Dark ? QColor::fromRgbF(1, 1, 1, 0.16f)
                                                                          : Theme::box().resolve(this);
        // The brighter dark-appearance fill applies only to pickers; tab pills always use the box
        // colour.
        painter.fillPath(pillShape, m_look == Look::Tabs ? Theme::box().resolve(this) : fill);
    }

    for (int i = 0; i < count(); ++i) {
        const bool chosen = i == m_current;
        painter.setFont(titleFont(chosen));
        // Every picker title uses the primary colour; unchosen tab titles use the secondary text
        // colour.
        QColor color = (chosen || m_look == Look::Picker) ? Theme::primary().resolve(this)
                                                          : Theme::text(Theme::TextRole::Secondary).resolve(this);
        // A pressed but unchosen title is drawn at 60% of its alpha.
        if (i == m_pressed && !chosen)
            color.setAlphaF(color.alphaF() * 0.6f);
        painter.setPen(color);
        const QRectF segment = segmentRect(i);
        const QString shown
            = QFontMetricsF(painter.font())
                  .elidedText(m_titles[i], Qt::ElideRight, segment.width() - 2 * std::min(m.padding, 4.0));
        painter.drawText(segment, Qt::AlignCenter | Qt::TextSingleLine, shown);
    }

    // The ring follows the track's shape and radius rather than the whole widget.
    if (hasFocus() && m_keyboardFocus)
        FocusRing::paint(painter, this, track, trackRadius);
}

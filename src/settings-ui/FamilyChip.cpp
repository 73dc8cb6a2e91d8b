// FamilyChip.cpp: the chip's label, its capsule hit area and its selected state for assistive technology.
#include "settings-ui/FamilyChip.h"

#include "theme/FocusRing.h"
#include "theme/Shapes.h"
#include "theme/Theme.h"

#include <QAccessibleWidget>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

// The title is drawn at 12 points, in a weight that depends on whether the chip is chosen.
constexpr qreal kTitleSize = 12;

// A chip is a button; the one on show is selected.
class AccessibleFamilyChip : public QAccessibleWidget
{
public:
    // Assistive tools see the chip as a button.
    explicit AccessibleFamilyChip(FamilyChip *chip)
        : QAccessibleWidget(chip, QAccessible::Button)
    {
    }
    QString text(QAccessible::Text t) const override
    {
        // The accessible name is the chip's title text.
        return t == QAccessible::Name ? chip()->text() : QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.selectable = true;
        // The chip can always be selected; it counts as selected only while its family is on show.
        s.selected = chip()->isChosen();
        return s;
    }
    // Press is listed first among the inherited actions.
    QStringList actionNames() const override { return QStringList(pressAction()) + QAccessibleWidget::actionNames(); }
    void doAction(const QString &name) override
    {
        // Press clicks the chip, so it emits clicked just as a pointer click does.
        if (name == pressAction())
            chip()->click();
        else
            QAccessibleWidget::doAction(name);
    }

private:
    // The interface is created only by chipFactory from a FamilyChip, so the widget is always one.
    FamilyChip *chip() const { return static_cast<FamilyChip *>(widget()); }
};

QAccessibleInterface *chipFactory(const QString &className, QObject *object)
{
    // Returning null for other classes leaves them to Qt's other factories.
    if (className == QLatin1String("FamilyChip") && object && object->isWidgetType())
        return new AccessibleFamilyChip(static_cast<FamilyChip *>(object));
    return nullptr;
}

} // namespace

FamilyChip::FamilyChip(const QString &familyID, const QString &title, QWidget *parent)
    : QAbstractButton(parent)
    , m_familyID(familyID)
{
    // The static installs the accessibility factory once per process, on the first chip built.
    static const bool factoryInstalled = (QAccessible::installFactory(chipFactory), true);
    Q_UNUSED(factoryInstalled);
    setText(title);
    // The chip takes focus from Tab only, not from clicks.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QFont FamilyChip::titleFont() const
{
    // The weight changes with the chosen state, which changes the text's width, so setChosen has
    // to ask for new geometry.
    return Theme::font(kTitleSize, m_chosen ? QFont::DemiBold : QFont::Medium);
}

void FamilyChip::setChosen(bool chosen)
{
    if (chosen == m_chosen)
        return;
    m_chosen = chosen;
    // The chosen state changes the title's weight and so the chip's width.
    updateGeometry();
    update();
    if (QAccessible::isActive()) {
        // The set flag marks which state changed, not its new value; tools read the value back
        // through state().
        QAccessible::State changed;
        changed.selected = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
}

void FamilyChip::setDot(bool dot)
{
    if (dot == m_dot)
        return;
    m_dot = dot;
    updateGeometry();
    update();
}

QSize FamilyChip::sizeHint() const
{
    // The title's advance plus 11 on each side, plus 10 for the dot and its gap: a 40-wide title
    // gives 62, or 72 with the dot, all 26 high.
    qreal width = QFontMetricsF(titleFont()).horizontalAdvance(text()) + 2 * kPadding;
    if (m_dot)
        width += kDotGap + kDotSide;
    return QSize(int(std::ceil(width)), int(kHeight));
}

bool FamilyChip::hitButton(const QPoint &pos) const
{
    // Only the capsule takes clicks, so a press in a square corner outside the rounded end misses;
    // the half point tests the centre of the pixel.
    return Shapes::capsule(QRectF(rect())).contains(QPointF(pos) + QPointF(0.5, 0.5));
}

void FamilyChip::focusInEvent(QFocusEvent *event)
{
    // The focus ring is shown only when focus came from the keyboard, so a chip focused in another
    // way shows no ring.
    m_keyboardFocus = FocusRing::byKeyboard(event);
    QAbstractButton::focusInEvent(event);
}

void FamilyChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(titleFont());
    painter.setPen((m_chosen ? Theme::primary() : Theme::text(Theme::TextRole::Secondary)).resolve(this));
    const QRectF area = QRectF(rect()).adjusted(kPadding, 0, -kPadding, 0);
    const qreal textWidth = QFontMetricsF(titleFont()).horizontalAdvance(text());
    // The text rectangle is only as wide as the title, one point more, with the dot drawn just
    // past its right end.
    painter.drawText(QRectF(area.left(), area.top(), textWidth + 1, area.height()),
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
    if (m_dot) {
        // The dot sits 5 past the title and is centred vertically.
        const QRectF dot(area.left() + textWidth + kDotGap, area.center().y() - kDotSide / 2, kDotSide, kDotSide);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::accent().resolve(this));
        painter.drawEllipse(dot);
    }
    // The ring is drawn only while the keyboard focus is still held.
    if (m_keyboardFocus && hasFocus())
        FocusRing::paint(painter, this, QRectF(rect()), height() / 2.0);
}

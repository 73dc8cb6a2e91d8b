// PopUpPicker.cpp: the button face and the menu, built afresh each time it opens.
#include "theme/PopUpPicker.h"

#include "theme/FocusRing.h"
#include "theme/Shapes.h"
#include "theme/SoftShadow.h"
#include "theme/Theme.h"

#include <QActionGroup>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

constexpr qreal kFontSize = 12;
constexpr qreal kSectionFontSize = 11;
constexpr qreal kCornerRadius = 6;
constexpr qreal kTextPadding = 9;
constexpr qreal kArrowBox = 16;
constexpr qreal kArrowInset = 3;

// Draws two open chevrons, one pointing up and one pointing down, each 5.2 wide and 1.7 × 1.6 =
// 2.72 tall, with their bases 1.5 above and 1.5 below the box centre.
void paintChevrons(QPainter &painter, const QRectF &box, const QColor &color)
{
    const QPointF c = box.center();
    const qreal w = 2.6;
    const qreal h = 1.7;
    const qreal gap = 1.5;
    QPainterPath up;
    up.moveTo(c.x() - w, c.y() - gap);
    up.lineTo(c.x(), c.y() - gap - h * 1.6);
    up.lineTo(c.x() + w, c.y() - gap);
    QPainterPath down;
    down.moveTo(c.x() - w, c.y() + gap);
    down.lineTo(c.x(), c.y() + gap + h * 1.6);
    down.lineTo(c.x() + w, c.y() + gap);
    QPen pen(color, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.strokePath(up, pen);
    painter.strokePath(down, pen);
}

} // namespace

PopUpPicker::PopUpPicker(QWidget *parent)
    : QWidget(parent)
{
    // Strong focus lets Tab reach the picker, so keyPressEvent can open the menu.
    setFocusPolicy(Qt::StrongFocus);
    // Fixed keeps the picker at its sizeHint, which is measured from the longest entry.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFont(Theme::font(kFontSize));
}

PopUpPicker::~PopUpPicker()
{
    // While this is still a picker: the menu's destroyed handler touches the picker.
    delete m_menu;
}

void PopUpPicker::addItem(const QString &text, const QVariant &value)
{
    // Fields in Item order: text, value, separator, enabled, section.
    m_items.append({text, value, false, true, false});
    // A new entry may be the widest, which changes sizeHint, so the layout has to ask again.
    updateGeometry();
}

void PopUpPicker::addSeparator()
{
    // A separator's empty text adds no width, so the size hint stays as it was.
    m_items.append({{}, {}, true, false, false});
}

void PopUpPicker::addSection(const QString &title)
{
    // Section titles are measured in sizeHint like items, so a long heading can widen the button.
    m_items.append({title, {}, false, false, true});
    updateGeometry();
}

bool PopUpPicker::isSection(int index) const
{
    return index >= 0 && index < count() && m_items[index].section;
}

void PopUpPicker::setItemEnabled(int index, bool enabled)
{
    // Separators and headers keep their fixed disabled state; a call for them, or for an index out
    // of range, does nothing.
    if (index >= 0 && index < count() && !m_items[index].separator && !m_items[index].section)
        m_items[index].enabled = enabled;
}

void PopUpPicker::clear()
{
    m_items.clear();
    // With the list empty this always resolves to -1, and it emits currentIndexChanged(-1) only if
    // something was chosen before.
    setCurrentIndex(-1);
    updateGeometry();
}

QString PopUpPicker::itemText(int index) const
{
    return index >= 0 && index < count() ? m_items[index].text : QString();
}

QVariant PopUpPicker::itemValue(int index) const
{
    return index >= 0 && index < count() ? m_items[index].value : QVariant();
}

int PopUpPicker::findValue(const QVariant &value) const
{
    for (int i = 0; i < count(); ++i)
        if (!m_items[i].separator && !m_items[i].section && m_items[i].value == value)
            return i;
    return -1;
}

void PopUpPicker::setCurrentIndex(int index)
{
    // Invalid targets become -1, so setCurrentIndex(5) on three items clears the choice instead of
    // being ignored.
    if (index < 0 || index >= count() || m_items[index].separator || m_items[index].section)
        index = -1;
    // Choosing the current index again neither repaints nor emits.
    if (index == m_current)
        return;
    m_current = index;
    // The accessible description follows the choice, so assistive tools can read the chosen text.
    setAccessibleDescription(currentText());
    update();
    Q_EMIT currentIndexChanged(index);
}

QMenu *PopUpPicker::menu() const
{
    return m_menu;
}

void PopUpPicker::showMenu()
{
    // While a menu is open, a second request does nothing, and an empty picker has nothing to
    // show.
    if (m_menu || count() == 0)
        return;
    m_menu = new QMenu(this);
    // Closing deletes the menu; its destroyed handler below clears m_menu, so the next open builds
    // a new menu from the current items and enabled flags.
    m_menu->setAttribute(Qt::WA_DeleteOnClose);
    m_menu->setFont(font());
    // The group is exclusive, so only one entry shows a check mark.
    auto *group = new QActionGroup(m_menu);
    QAction *current = nullptr;
    for (int i = 0; i < count(); ++i) {
        const Item &item = m_items[i];
        if (item.separator) {
            m_menu->addSeparator();
            continue;
        }
        if (item.section) {
            // A plain disabled entry in small bold type: every style shows it, where a menu section's text
            // is left out by some.
            QAction *heading = m_menu->addAction(item.text);
            heading->setFont(Theme::font(kSectionFontSize, QFont::DemiBold));
            heading->setEnabled(false);
            continue;
        }
        QAction *action = m_menu->addAction(item.text);
        action->setCheckable(true);
        action->setChecked(i == m_current);
        action->setEnabled(item.enabled);
        action->setActionGroup(group);
        // Choosing an item first sets the current index, which emits currentIndexChanged only on a
        // real change, then always emits activated, even when the same item is chosen again.
        connect(action, &QAction::triggered, this, [this, i] {
            setCurrentIndex(i);
            Q_EMIT activated(i);
        });
        if (i == m_current)
            current = action;
    }
    // Clearing the pointer allows the next open, and the repaint drops the darker open-menu fill.
    connect(m_menu, &QObject::destroyed, this, [this] {
        m_menu = nullptr;
        update();
    });
    m_menu->setMinimumWidth(width());
    // The menu pops up at the button's top-left corner, and passing the current action lets Qt
    // place that entry over the corner; with no choice, current is null and the menu simply opens
    // at the point.
    m_menu->popup(mapToGlobal(QPoint(0, 0)), current);
    // Repaints so that the face shows the darker fill while the menu is open.
    update();
}

QSize PopUpPicker::sizeHint() const
{
    const QFontMetricsF metrics(font());
    qreal widest = 0;
    for (const Item &item : m_items)
        widest = std::max(widest, metrics.horizontalAdvance(item.text));
    // The face is inset half a point each side; keep a point spare so the longest entry is never cut.
    const qreal width = kTextPadding + std::ceil(widest) + 8 + kArrowBox + kArrowInset + 2;
    return QSize(int(std::ceil(width)), kHeight);
}

void PopUpPicker::mousePressEvent(QMouseEvent *event)
{
    // Only a left press on an enabled picker opens the menu; any other press goes to QWidget's
    // default handling.
    if (event->button() == Qt::LeftButton && isEnabled())
        showMenu();
    else
        QWidget::mousePressEvent(event);
}

bool PopUpPicker::opensMenu(const QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down:
        return true;
    default:
        return false;
    }
}

void PopUpPicker::keyPressEvent(QKeyEvent *event)
{
    if (opensMenu(event))
        showMenu();
    else
        QWidget::keyPressEvent(event);
}

void PopUpPicker::focusInEvent(QFocusEvent *event)
{
    m_keyboardFocus = FocusRing::byKeyboard(event);
    QWidget::focusInEvent(event);
}

void PopUpPicker::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (!isEnabled())
        painter.setOpacity(0.5);

    const QRectF face = QRectF(rect()).adjusted(0.5, 0, -0.5, -1); // room for the drop below
    const QPainterPath shape = Shapes::roundedRect(face, kCornerRadius);
    SoftShadow::paint(painter, {shape, QColor::fromRgbF(0, 0, 0, 0.10f), 1, QPointF(0, 0.5)});
    // In the dark scheme the face is translucent white rather than the box colour.
    QColor fill
        = Theme::colorScheme(this) == ColorScheme::Dark ? QColor::fromRgbF(1, 1, 1, 0.12f) : Theme::box().resolve(this);
    if (m_menu)
        fill = fill.darker(106);
    painter.fillPath(shape, fill);
    painter.strokePath(Shapes::insetStroke(face, kCornerRadius, 1), QPen(Theme::boxStroke().resolve(this), 1));

    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // The arrow sits at the trailing edge, 3 inside the face: on the left in right-to-left
    // layouts, otherwise on the right.
    const qreal arrowX = rtl ? face.left() + kArrowInset : face.right() - kArrowInset - kArrowBox;
    const QRectF arrow(arrowX, face.center().y() - kArrowBox / 2, kArrowBox, kArrowBox);
    painter.fillPath(Shapes::roundedRect(arrow, 4), Theme::accent().resolve(this));
    paintChevrons(painter, arrow, Qt::white);

    // The text runs from the padding to 8 short of the arrow. At width 119 the face spans 0.5 to
    // 118.5, the arrow starts at 99.5, and the text spans 9.5 to 91.5, which is 82 wide and holds
    // the 81 measured above.
    const QRectF textArea = rtl
        ? QRectF(arrow.right() + 8, face.top(), face.right() - kTextPadding - arrow.right() - 8, face.height())
        : QRectF(face.left() + kTextPadding, face.top(), arrow.left() - 8 - face.left() - kTextPadding, face.height());
    painter.setFont(font());
    painter.setPen(Theme::primary().resolve(this));
    // If the layout gives less than sizeHint, the choice is cut with an ellipsis.
    const QString shown = QFontMetricsF(font()).elidedText(currentText(), Qt::ElideRight, textArea.width());
    painter.drawText(textArea, Qt::AlignLeading | Qt::AlignVCenter | Qt::TextSingleLine, shown);

    if (hasFocus() && m_keyboardFocus)
        FocusRing::paint(painter, this, face, kCornerRadius);
}

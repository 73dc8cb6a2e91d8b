// MenuButton.cpp: the label, the chevron and the menu.
#include "settings-ui/MenuButton.h"

#include "theme/FocusRing.h"
#include "theme/Icons.h"
#include "theme/PopUpPicker.h"
#include "theme/Shapes.h"
#include "theme/Theme.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

constexpr qreal kSidePadding = 6;
constexpr qreal kChevronSpacing = 5;
constexpr qreal kChevronWidth = 7;
constexpr int kHeight = 22;
constexpr qreal kCornerRadius = 5;
constexpr qreal kSymbolSpacing = 4;

qreal symbolWidth(const QString &symbol)
{
    return symbol.isEmpty() ? 0 : Icons::sideForFontSize(MenuButton::kFontSize) + kSymbolSpacing;
}

} // namespace

MenuButton::MenuButton(const QString &text, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
{
    // StrongFocus lets both Tab and a click give the button focus, so keyPressEvent can open the
    // menu from the keyboard.
    setFocusPolicy(Qt::StrongFocus);
    // Fixed both ways: the button is always exactly its sizeHint, which grows and shrinks with the
    // text and symbol.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFont(Theme::font(kFontSize));
    setAccessibleDescription(text);
}

void MenuButton::setText(const QString &text)
{
    // Setting the same text again returns early, so no relayout or repaint happens.
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleDescription(text);
    // sizeHint depends on the text's width, so the layout has to ask again.
    updateGeometry();
    update();
}

void MenuButton::setSymbol(const QString &symbol)
{
    if (symbol == m_symbol)
        return;
    m_symbol = symbol;
    updateGeometry();
    update();
}

void MenuButton::setOpacity(qreal opacity)
{
    if (opacity == m_opacity)
        return;
    m_opacity = opacity;
    update();
}

QIcon MenuButton::checkmark(const QWidget *widget)
{
    return Icons::icon(QStringLiteral("checkmark"), Theme::primary().resolve(widget));
}

MenuButton::~MenuButton()
{
    // While this is still a menu button: the menu's destroyed handler touches the button.
    delete m_menu;
}

void MenuButton::showMenu()
{
    // A second request while a menu is open is ignored, so at most one menu exists at a time.
    if (m_menu)
        return;
    m_menu = new QMenu(this);
    // The menu deletes itself once it closes; the destroyed handler below then clears m_menu, so
    // every opening builds a new menu and onPopulate fills it from scratch.
    m_menu->setAttribute(Qt::WA_DeleteOnClose);
    m_menu->setFont(font());
    if (onPopulate)
        onPopulate(*m_menu);
    // The handler clears m_menu and repaints, which drops the faint open-state face.
    connect(m_menu, &QObject::destroyed, this, [this] {
        m_menu = nullptr;
        update();
    });
    // popup does not block: the menu opens at the button's bottom-left corner in screen
    // coordinates, and this call returns at once.
    m_menu->popup(mapToGlobal(QPoint(0, height())));
    update();
}

QSize MenuButton::sizeHint() const
{
    // Example: a 60-point-wide label with no symbol gives ceil(12 + 0 + 60 + 5 + 7) = 84 points
    // wide and 22 high. A symbol adds the icon's side plus 4.
    const qreal textWidth = QFontMetricsF(font()).horizontalAdvance(m_text);
    return QSize(
        int(std::ceil(kSidePadding * 2 + symbolWidth(m_symbol) + textWidth + kChevronSpacing + kChevronWidth)), kHeight);
}

void MenuButton::mousePressEvent(QMouseEvent *event)
{
    // Only a left press on an enabled button opens the menu. Any other press goes on to QWidget.
    if (event->button() == Qt::LeftButton && isEnabled())
        showMenu();
    else
        QWidget::mousePressEvent(event);
}

void MenuButton::keyPressEvent(QKeyEvent *event)
{
    // PopUpPicker decides which keys open the menu; every other key goes on to QWidget.
    if (PopUpPicker::opensMenu(event))
        showMenu();
    else
        QWidget::keyPressEvent(event);
}

void MenuButton::focusInEvent(QFocusEvent *event)
{
    // This records whether the focus came from the keyboard. The ring in paintEvent is drawn only
    // in that case, so a mouse click never shows it.
    m_keyboardFocus = FocusRing::byKeyboard(event);
    QWidget::focusInEvent(event);
}

void MenuButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void MenuButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

void MenuButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // A disabled button halves whatever opacity setOpacity gave, so 0.6 becomes 0.3.
    painter.setOpacity(isEnabled() ? m_opacity : m_opacity * 0.5);

    const QRectF face(rect());
    // No face at rest; a faint one while hovered or open, so the button shows where it takes a click.
    if (m_hovered || m_menu)
        painter.fillPath(Shapes::roundedRect(face, kCornerRadius), Theme::primary().withOpacity(0.06).resolve(this));

    const QColor color = Theme::primary().resolve(this);
    const qreal chevronX = face.right() - kSidePadding - kChevronWidth;
    const qreal textLeft = face.left() + kSidePadding + symbolWidth(m_symbol);
    if (!m_symbol.isEmpty()) {
        const qreal side = Icons::sideForFontSize(kFontSize);
        Icons::paint(painter, QRectF(face.left() + kSidePadding, face.center().y() - side / 2, side, side), m_symbol,
            color);
    }
    // The text runs from after the symbol to kChevronSpacing before the chevron. At the sizeHint
    // width, this is exactly the measured text width.
    const QRectF textArea(textLeft, face.top(), chevronX - kChevronSpacing - textLeft, face.height());
    painter.setFont(font());
    painter.setPen(color);
    // Text wider than the area plus one point of slack is cut with an ellipsis on the right.
    painter.drawText(textArea, Qt::AlignLeading | Qt::AlignVCenter | Qt::TextSingleLine,
        QFontMetricsF(font()).elidedText(m_text, Qt::ElideRight, textArea.width() + 1));

    // The chevron is a V, 7 wide and 3.5 high. It is stroked from the left and right ends down to
    // the middle, and its centre sits half a point below the button's centre.
    const qreal midY = face.center().y() + 0.5;
    QPainterPath chevron;
    chevron.moveTo(chevronX, midY - 1.75);
    chevron.lineTo(chevronX + kChevronWidth / 2, midY + 1.75);
    chevron.lineTo(chevronX + kChevronWidth, midY - 1.75);
    painter.strokePath(chevron,
        QPen(Theme::text(Theme::TextRole::Secondary).resolve(this), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));

    // The ring is drawn only while the button is focused and that focus came from the keyboard.
    if (hasFocus() && m_keyboardFocus)
        FocusRing::paint(painter, this, face, kCornerRadius);
}

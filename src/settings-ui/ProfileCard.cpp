// ProfileCard.cpp: the card's face, its three animated looks (pressed, hovered, selected), the left button's
// press and release, and what assistive technology is told.
#include "settings-ui/ProfileCard.h"

#include "settings-ui/WaveformGlyph.h"
#include "theme/AnimatedValue.h"
#include "theme/FocusRing.h"
#include "theme/Icons.h"
#include "theme/Shapes.h"
#include "theme/Theme.h"

#include <QAccessibleWidget>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal kPadX = 12;
constexpr qreal kPadY = 11;
constexpr qreal kRowGap = 7;
constexpr qreal kTopGap = 6;
// The colour swatch is an 8-point dot at the leading end of the title row.
constexpr qreal kSwatchSide = 8;
constexpr qreal kTitleSize = 13.5;
constexpr qreal kBlurbSize = 11;
constexpr qreal kCheckSize = 12;
// The check mark grows from 40 percent of its size while the card becomes selected.
constexpr qreal kCheckSmallest = 0.4;

const Motion &reducedSelection()
{
    // Function-static, so one ease-out curve is shared by every card whenever Reduce Motion is on.
    static const Motion m = Motion::easeOut(0.15);
    return m;
}

QFont titleFont()
{
    return Theme::font(kTitleSize, QFont::DemiBold);
}

QFont blurbFont()
{
    return Theme::font(kBlurbSize);
}

// The card as one element: "<title> sound", its blurb as the hint, a button that may be selected, whose
// press runs the card's press and release.
class AccessibleProfileCard : public QAccessibleWidget
{
public:
    // The whole card is reported as one button.
    explicit AccessibleProfileCard(ProfileCard *card)
        : QAccessibleWidget(card, QAccessible::Button)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        // The name and hint are read from the card each time, so a later setBlurb is reflected.
        if (t == QAccessible::Name)
            return card()->title() + QStringLiteral(" sound");
        if (t == QAccessible::Description)
            return card()->blurb().value_or(QString());
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // A card is always reported as selectable; its selected and pressed flags mirror the card
        // as it is now.
        s.selectable = true;
        s.selected = card()->isSelected();
        s.pressed = card()->isPressed();
        return s;
    }
    // No children are reported, so the hidden glyph widget never appears as its own element.
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    QStringList actionNames() const override { return QStringList(pressAction()) + QAccessibleWidget::actionNames(); }
    void doAction(const QString &name) override
    {
        // The press action runs only on an enabled card, through activate(), so both onPress and
        // onRelease fire.
        if (name == pressAction() && card()->isEnabled())
            card()->activate();
        else
            QAccessibleWidget::doAction(name);
    }

private:
    ProfileCard *card() const { return static_cast<ProfileCard *>(widget()); }
};

// Returns an interface only for ProfileCard widgets; any other class gets null.
QAccessibleInterface *cardFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("ProfileCard") && object && object->isWidgetType())
        return new AccessibleProfileCard(static_cast<ProfileCard *>(object));
    return nullptr;
}

} // namespace

// The selection value starts at its final value, so a card built already selected does not animate
// in.
ProfileCard::ProfileCard(const QString &title, const std::optional<QString> &blurb, const std::optional<QColor> &swatch,
    const std::vector<float> &peaks, bool selected, QWidget *parent)
    : QWidget(parent)
    , m_title(title)
    , m_blurb(blurb)
    , m_swatch(swatch)
    , m_selected(selected)
    , m_glyph(new WaveformGlyph(peaks, selected, kGlyphSize, this))
    , m_press(new AnimatedValue(0, this))
    , m_hover(new AnimatedValue(0, this))
    , m_selection(new AnimatedValue(selected ? 1 : 0, this))
{
    // The comma expression installs the accessibility factory once per process.
    static const bool factoryInstalled = (QAccessible::installFactory(cardFactory), true);
    Q_UNUSED(factoryInstalled);
    // The card paints the glyph on its own face, so that it shrinks with the pressed card.
    m_glyph->hide();
    // The card repaints whenever the glyph emits changed.
    connect(m_glyph, &WaveformGlyph::changed, this, qOverload<>(&QWidget::update));
    for (AnimatedValue *value : {m_press, m_hover, m_selection})
        value->onChange = [this] { update(); };
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(title + QStringLiteral(" sound"));
    setAccessibleDescription(blurb.value_or(QString()));
}

double ProfileCard::currentScale() const
{
    if (Theme::reduceMotion())
        return 1.0;
    // Shrinks linearly from full size at press value 0 to kPressedScale at 1; under Reduce Motion
    // it stays at full size.
    return 1.0 - (1.0 - kPressedScale) * m_press->value();
}

double ProfileCard::selectionProgress() const
{
    return m_selection->value();
}

qreal ProfileCard::blurbHeight() const
{
    // Always two lines, so cards of one row keep one height whatever their texts.
    return std::ceil(2 * QFontMetricsF(blurbFont()).lineSpacing());
}

QSize ProfileCard::sizeHint() const
{
    // The top row is as tall as the taller of the title text and the glyph.
    const qreal row = std::max<qreal>(std::ceil(QFontMetricsF(titleFont()).height()), kGlyphSize.height());
    // Never less than kMinHeight.
    const qreal height = std::max(kMinHeight, kPadY + row + kRowGap + blurbHeight() + kPadY);
    // The preferred width is a fixed 190; only the height depends on the fonts.
    return QSize(190, int(std::ceil(height)));
}

QSize ProfileCard::minimumSizeHint() const
{
    // Just enough for the side padding, the glyph and one gap: 24 plus the glyph width plus 6.
    return QSize(int(2 * kPadX + kGlyphSize.width() + kTopGap), sizeHint().height());
}

void ProfileCard::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    // The glyph's active look changes together with the selection.
    m_selection->animateTo(selected ? 1 : 0, Theme::reduceMotion() ? reducedSelection() : Theme::selectSpring());
    m_glyph->setActive(selected);
    // Sends the state change only while accessibility is active, flagging only "selected" as
    // changed.
    if (QAccessible::isActive()) {
        QAccessible::State changed;
        changed.selected = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
    update();
}

void ProfileCard::setBlurb(const std::optional<QString> &blurb)
{
    // An equal blurb returns early, with no repaint.
    if (blurb == m_blurb)
        return;
    m_blurb = blurb;
    setAccessibleDescription(blurb.value_or(QString()));
    update();
}

void ProfileCard::setPeaks(const std::vector<float> &peaks)
{
    // The card repaints through the glyph's changed signal, which was connected in the
    // constructor.
    m_glyph->setPeaks(peaks);
}

void ProfileCard::activate()
{
    // While a mouse press is held, press() does nothing and release() ends that press, so onPress
    // does not fire twice.
    press();
    release();
}

void ProfileCard::press()
{
    // These guards pair each onPress with one onRelease: a second press, or a release without a
    // press, does nothing.
    if (m_pressed)
        return;
    setPressed(true);
    if (onPress)
        onPress();
}

void ProfileCard::release()
{
    if (!m_pressed)
        return;
    setPressed(false);
    if (onRelease)
        onRelease();
}

void ProfileCard::setPressed(bool pressed)
{
    // setPressed has no guard of its own; press() and release() provide it.
    m_pressed = pressed;
    m_press->animateTo(pressed ? 1 : 0, Theme::press());
}

void ProfileCard::setHovering(bool hovering)
{
    if (hovering == m_hovering)
        return;
    m_hovering = hovering;
    m_hover->animateTo(hovering ? 1 : 0, Theme::hover());
}

void ProfileCard::mousePressEvent(QMouseEvent *event)
{
    // Only the left button: the right one has its own sound and does not choose.
    if (event->button() != Qt::LeftButton) {
        // Ignoring the event passes it on to the parent.
        event->ignore();
        return;
    }
    press();
}

void ProfileCard::mouseReleaseEvent(QMouseEvent *event)
{
    // The button's implicit grab brings the release here even when the pointer has left the card.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    release();
}

// Moves are accepted and otherwise ignored: leaving the card while holding does not cancel the
// press.
void ProfileCard::mouseMoveEvent(QMouseEvent *event)
{
    // Moving while holding adds nothing.
    event->accept();
}

void ProfileCard::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Auto-repeat is skipped, so holding the key plays once. Each key press runs a full press
        // and release at once, and the key's release does nothing.
        if (!event->isAutoRepeat())
            activate();
        // These keys are consumed here and never reach the base class.
        return;
    default:
        // Every other key goes to QWidget as usual.
        QWidget::keyPressEvent(event);
    }
}

void ProfileCard::enterEvent(QEnterEvent *event)
{
    setHovering(true);
    QWidget::enterEvent(event);
}

void ProfileCard::leaveEvent(QEvent *event)
{
    setHovering(false);
    QWidget::leaveEvent(event);
}

void ProfileCard::focusInEvent(QFocusEvent *event)
{
    // The ring is drawn only when focus came from the keyboard, as FocusRing::byKeyboard judges
    // it.
    m_keyboardFocus = FocusRing::byKeyboard(event);
    update();
    QWidget::focusInEvent(event);
}

void ProfileCard::focusOutEvent(QFocusEvent *event)
{
    // Losing focus clears the flag, so the ring is not shown again on a later focus by mouse.
    m_keyboardFocus = false;
    update();
    QWidget::focusOutEvent(event);
}

QString ProfileCard::shownBlurb(const QFontMetricsF &metrics, qreal width) const
{
    // At most two lines; a longer text ends the second line with an ellipsis.
    const QString text = m_blurb.value_or(QString());
    QTextLayout layout(text, blurbFont());
    layout.beginLayout();
    // The lines are joined with a newline so that one drawText call shows both.
    QStringList lines;
    for (int i = 0; i < 2; ++i) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width must be set before the line's text start and length are known.
        line.setLineWidth(width);
        if (i == 1)
            lines.append(metrics.elidedText(text.mid(line.textStart()).simplified(), Qt::ElideRight, width));
        else
            lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines.join(QLatin1Char('\n'));
}

void ProfileCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF bounds = QRectF(rect());
    const double scale = currentScale();
    // Scales about the card's centre, so every part of the face shrinks together toward the
    // middle.
    if (scale != 1.0) {
        painter.translate(bounds.center());
        painter.scale(scale, scale);
        painter.translate(-bounds.center());
    }

    // The clamp keeps a spring overshoot out of the fill and edge colour mixes.
    const double selection = std::clamp(m_selection->value(), 0.0, 1.0);
    painter.fillPath(Shapes::roundedRect(bounds, kRadius),
        Theme::mix(Theme::box().resolve(this), Theme::accentSoft().resolve(this), selection));
    const QColor accent = Theme::accent().resolve(this);
    const QColor restingEdge
        = Theme::mix(Theme::boxStroke().resolve(this), Theme::accent().withOpacity(0.4).resolve(this), m_hover->value());
    // The edge thickens from 1 to 1.5 as the card becomes selected.
    const qreal edgeWidth = 1.0 + 0.5 * selection;
    painter.strokePath(
        Shapes::insetStroke(bounds, kRadius, edgeWidth), QPen(Theme::mix(restingEdge, accent, selection), edgeWidth));

    const QFontMetricsF titleMetrics(titleFont());
    const qreal row = std::max<qreal>(std::ceil(titleMetrics.height()), kGlyphSize.height());
    const qreal rowMid = kPadY + row / 2;
    // The glyph sits at the right end of the top row, centred on the row's vertical middle.
    const QRectF glyphArea(bounds.width() - kPadX - kGlyphSize.width(), rowMid - kGlyphSize.height() / 2.0,
        kGlyphSize.width(), kGlyphSize.height());
    m_glyph->paintBars(painter, glyphArea, this);

    qreal x = kPadX;
    // A swatch moves the title right by 8 + 6 = 14 points.
    if (m_swatch) {
        const QRectF dot(x, rowMid - kSwatchSide / 2, kSwatchSide, kSwatchSide);
        painter.setBrush(*m_swatch);
        // The swatch gets a thin, faint dark outline.
        painter.setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.15f), 0.5));
        painter.drawEllipse(dot.adjusted(0.25, 0.25, -0.25, -0.25));
        x += kSwatchSide + kTopGap;
    }
    const qreal checkSide = Icons::sideForFontSize(kCheckSize);
    // The check stays drawn while a deselection is still fading out, not just while the card is
    // selected.
    const bool showCheck = m_selected || m_selection->value() > 0.001;
    // The title's room runs from x to one gap before the glyph, minus a gap and the check's side
    // when the check is shown. For a 190-wide card with a swatch, that is 190 − 12 − glyph width −
    // 6 − 26, less the check's room.
    const qreal titleRoom = glyphArea.left() - kTopGap - x - (showCheck ? kTopGap + checkSide : 0);
    // A negative room is clamped to 0 before eliding.
    const QString title = titleMetrics.elidedText(m_title, Qt::ElideRight, std::max<qreal>(titleRoom, 0));
    painter.setFont(titleFont());
    painter.setPen(Theme::primary().resolve(this));
    const qreal titleWidth = titleMetrics.horizontalAdvance(title);
    // The extra pixel keeps a fractional text width from clipping the title's last glyph.
    painter.drawText(QRectF(x, rowMid - titleMetrics.height() / 2, titleWidth + 1, titleMetrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title);
    if (showCheck) {
        // Fades while it grows from 0.4 (only fades under Reduce Motion).
        const double shown = std::clamp(m_selection->value(), 0.0, 1.0);
        const double checkScale
            = Theme::reduceMotion() ? 1.0 : kCheckSmallest + (1 - kCheckSmallest) * m_selection->value();
        // The check follows the title's drawn width, so it sits right after a short title rather
        // than at the end of the room.
        const QPointF centre(x + titleWidth + kTopGap + checkSide / 2, rowMid);
        // The max guards against a spring undershoot giving a negative size.
        const qreal side = checkSide * std::max(checkScale, 0.0);
        painter.save();
        painter.setOpacity(painter.opacity() * shown);
        Icons::paint(painter, QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side),
            QStringLiteral("checkmark.circle.fill"), accent);
        painter.restore();
    }

    const QFontMetricsF blurbMetrics(blurbFont());
    // The blurb starts one row gap below the top row and spans the content width.
    const QRectF blurbArea(kPadX, kPadY + row + kRowGap, bounds.width() - 2 * kPadX, blurbHeight());
    painter.setFont(blurbFont());
    painter.setPen(Theme::text(Theme::TextRole::Secondary).resolve(this));
    painter.drawText(blurbArea, Qt::AlignLeft | Qt::AlignTop, shownBlurb(blurbMetrics, blurbArea.width()));

    // The ring needs both a keyboard focus-in and focus that is still held.
    if (m_keyboardFocus && hasFocus())
        FocusRing::paint(painter, this, bounds, kRadius);
}

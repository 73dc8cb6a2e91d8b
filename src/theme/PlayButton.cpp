// PlayButton.cpp: the disc, the symbol and the hover fade.
#include "theme/PlayButton.h"

#include "theme/AnimatedValue.h"
#include "theme/FocusRing.h"
#include "theme/Icons.h"
#include "theme/Theme.h"

#include <QFocusEvent>
#include <QPainter>

// Each step of the hover animation repaints, so paintEvent picks up the eased value frame by frame
// rather than only on the next unrelated repaint.
PlayButton::PlayButton(const QString &label, QWidget *parent)
    : QAbstractButton(parent)
    , m_hover(new AnimatedValue(0, this))
{
    setToolTip(label);
    setAccessibleName(label);
    setFixedSize(kSide, kSide);
    setFocusPolicy(Qt::StrongFocus);
    m_hover->onChange = [this] { update(); };
}

double PlayButton::hoverAmount() const
{
    return m_hover->value();
}

void PlayButton::enterEvent(QEnterEvent *event)
{
    m_hover->animateTo(1, Theme::hover());
    QAbstractButton::enterEvent(event);
}

void PlayButton::leaveEvent(QEvent *event)
{
    m_hover->animateTo(0, Theme::hover());
    QAbstractButton::leaveEvent(event);
}

void PlayButton::focusInEvent(QFocusEvent *event)
{
    // Whether focus came by keyboard is kept so that paintEvent draws the ring for Tab focus but
    // not after a mouse click.
    m_keyboardFocus = FocusRing::byKeyboard(event);
    QAbstractButton::focusInEvent(event);
}

bool PlayButton::hitButton(const QPoint &pos) const
{
    // Presses count only inside the inscribed circle: a point is in when its squared distance from
    // the centre (11, 11) is at most 22²/4 = 121, so a click at the corner (0, 0) lies 11² + 11² =
    // 242 away and misses.
    const QPointF d = QPointF(pos) - QRectF(rect()).center();
    return d.x() * d.x() + d.y() * d.y() <= kSide * kSide / 4.0;
}

void PlayButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Clamped so that mix never goes past either colour.
    const double t = std::clamp(hoverAmount(), 0.0, 1.0);
    const QRectF disc(0, 0, kSide, kSide);
    QColor fill = Theme::mix(Theme::primary().withOpacity(0.06).resolve(this), Theme::accentSoft().resolve(this), t);
    // Held down, the disc grows more opaque by a factor of 1.6, capped at 1: an alpha of 0.5
    // becomes 0.8, while 0.7 caps at 1.
    if (isDown())
        fill.setAlphaF(std::min(1.0f, fill.alphaF() * 1.6f));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(disc);
    const QColor symbol = Theme::mix(Theme::text(Theme::TextRole::Secondary).resolve(this), Theme::accent().resolve(this), t);
    const qreal side = Icons::sideForFontSize(kSymbolSize);
    // The triangle's weight sits left of its box; a nudge right centres it to the eye.
    const QRectF box(disc.center() - QPointF(side / 2 - 0.5, side / 2), QSizeF(side, side));
    Icons::paint(painter, box, QStringLiteral("play.fill"), symbol);
    // A radius of half the side makes the ring a circle that follows the disc.
    if (hasFocus() && m_keyboardFocus)
        FocusRing::paint(painter, this, disc, kSide / 2.0, 1.5);
}

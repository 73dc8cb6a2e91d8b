// PreviewMuteButton.cpp: the disc, its rim and the symbol.
#include "recordings/PreviewMuteButton.h"

#include "theme/Icons.h"

#include <QPainter>

PreviewMuteButton::PreviewMuteButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // The button is a fixed square, so the disc drawn from rect() is a circle.
    setFixedSize(kSide, kSide);
    // The tooltip and accessible name are set from the start, not only after the first change.
    updateTexts();
}

void PreviewMuteButton::setMuted(bool muted)
{
    // An unchanged value skips the texts and the repaint.
    if (muted == m_muted)
        return;
    m_muted = muted;
    updateTexts();
}

void PreviewMuteButton::setUnavailable(const std::optional<QString> &problem)
{
    // Compares the optionals, so clearing a problem that is already clear changes nothing.
    if (problem == m_problem)
        return;
    m_problem = problem;
    updateTexts();
}

void PreviewMuteButton::updateTexts()
{
    // A problem takes precedence over the mute state for both texts. m_muted is kept and shows
    // again once the problem clears.
    if (m_problem) {
        setToolTip(QStringLiteral("The sound can't play: %1").arg(*m_problem));
        setAccessibleName(QStringLiteral("Sound unavailable"));
    } else {
        setToolTip(m_muted ? QStringLiteral("Turn the sound on") : QStringLiteral("Mute"));
        setAccessibleName(m_muted ? QStringLiteral("Sound off") : QStringLiteral("Sound on"));
    }
    update();
}

QString PreviewMuteButton::symbol() const
{
    // The symbol follows the same precedence as the texts: a problem first, then muted or not.
    if (m_problem)
        return QStringLiteral("speaker.slash");
    return m_muted ? QStringLiteral("speaker.slash.fill") : QStringLiteral("speaker.wave.2.fill");
}

bool PreviewMuteButton::hitButton(const QPoint &pos) const
{
    const QPointF centre = QRectF(rect()).center();
    const QPointF d = QPointF(pos) - centre;
    // Only presses within the circle of radius kSide / 2 count, so the square's corners don't
    // click. Squared distances avoid a square root.
    return d.x() * d.x() + d.y() * d.y() <= (kSide / 2.0) * (kSide / 2.0);
}

void PreviewMuteButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF disc(rect());
    painter.setPen(Qt::NoPen);
    // A translucent black disc, then a faint white rim inset half a pixel so its 1-pixel pen stays
    // inside the widget.
    painter.setBrush(QColor::fromRgbF(0, 0, 0, 0.55f));
    painter.drawEllipse(disc);
    painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.18f), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(disc.adjusted(0.5, 0.5, -0.5, -0.5));
    // The symbol is sized as for 11-point text and centred on the disc.
    const qreal side = Icons::sideForFontSize(11);
    // Unavailable, the symbol is faded as a disabled control's is.
    const QColor ink = m_problem ? QColor::fromRgbF(1, 1, 1, 0.45f) : QColor(Qt::white);
    Icons::paint(painter, QRectF(disc.center().x() - side / 2, disc.center().y() - side / 2, side, side), symbol(), ink);
}

// CheckTile.cpp: the tile's painting over its heard state.
#include "tour/CheckTile.h"

#include "theme/AccessibleRole.h"
#include "theme/HeardPop.h"
#include "theme/Icons.h"
#include "theme/Theme.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// These are the face's corner radius, its inner side padding and the gap after the symbol.
constexpr qreal kCorner = 12;
constexpr qreal kSidePadding = 12;
constexpr qreal kSpacing = 8;
// The symbol gets an 18-px slot and is centred inside it; the state indicator is a 16-px square.
constexpr qreal kSymbolFrame = 18;
constexpr qreal kIndicator = 16;

} // namespace

CheckTile::CheckTile(const QString &symbol, const QString &label, Scheduler &scheduler, QWidget *parent)
    : QWidget(parent)
    , m_symbol(symbol)
    , m_label(label)
    , m_state(new HeardPop(scheduler, kBumpScale, kBumpSeconds, [this] { update(); }, this))
{
    // This function-local static is set up once, so the merged accessible role is registered on
    // the first construction only; the comma expression yields true to initialise it.
    static const bool registered = (AccessibleRole::setMerged("CheckTile", QAccessible::StaticText), true);
    Q_UNUSED(registered);
    // The tile only shows a state and takes no clicks.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The size is fixed once, from the size hint.
    setFixedSize(sizeHint());
    // Until a count is set, the tile reads as not yet heard.
    setAccessibleName(label + QStringLiteral(": not yet"));
}

void CheckTile::setCount(int count, bool animated)
{
    m_state->setCount(count, animated);
    // The accessible name follows the heard state after each new count.
    setAccessibleName(m_label + (m_state->isHeard() ? QStringLiteral(": heard") : QStringLiteral(": not yet")));
}

QRectF CheckTile::face() const
{
    return QRectF(QPointF(kMargin.width(), kMargin.height()), QSizeF(kSize));
}

void CheckTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The progress is clamped to 0 through 1 so that the colour mixes, the opacity and the growth
    // below stay in range.
    const qreal h = std::clamp(m_state->heardProgress(), 0.0, 1.0);
    const QRectF face = this->face();
    // The face is scaled about its centre: move the origin there, scale, then move it back.
    painter.translate(face.center());
    painter.scale(m_state->scale(), m_state->scale());
    painter.translate(-face.center());

    const QColor accent = Theme::accent().resolve(this);
    const QColor secondary = Theme::text(Theme::TextRole::Secondary).resolve(this);
    QColor rim = accent;
    rim.setAlphaF(0.4f);
    QPainterPath shape;
    shape.addRoundedRect(face, kCorner, kCorner);
    painter.fillPath(shape, Theme::mix(Theme::box().resolve(this), Theme::accentSoft().resolve(this), h));
    painter.setPen(QPen(Theme::mix(Theme::boxStroke().resolve(this), rim, h), 1));
    painter.setBrush(Qt::NoBrush);
    // The outline is inset half a pixel, with the corner radius reduced to match, so the 1-px line
    // stays inside the filled shape.
    painter.drawRoundedRect(face.adjusted(0.5, 0.5, -0.5, -0.5), kCorner - 0.5, kCorner - 0.5);

    const QColor ink = Theme::mix(secondary, accent, h);
    qreal x = face.left() + kSidePadding;
    const qreal symbolSide = Icons::sideForFontSize(14);
    // The symbol is centred horizontally in its 18-px slot and vertically on the face.
    Icons::paint(painter, QRectF(x + (kSymbolFrame - symbolSide) / 2, face.center().y() - symbolSide / 2, symbolSide,
                              symbolSide),
        m_symbol, ink);
    x += kSymbolFrame + kSpacing;
    const QRectF indicator(face.right() - kSidePadding - kIndicator, face.center().y() - kIndicator / 2, kIndicator,
        kIndicator);
    painter.setFont(Theme::font(12, QFont::DemiBold));
    painter.setPen(ink);
    // The label runs from after the symbol's slot to 2 px before the indicator, and is elided if
    // it is longer.
    const QRectF text(x, face.top(), indicator.left() - 2 - x, face.height());
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
        painter.fontMetrics().elidedText(m_label, Qt::ElideRight, int(text.width())));

    // The empty ring fades as the tile is heard: at h = 0.5 its alpha is 0.35 × 0.5 = 0.175 of the
    // secondary ink's, and at 1 it isn't drawn.
    if (h < 1) {
        QColor ring = secondary;
        ring.setAlphaF(float(ring.alphaF() * 0.35 * (1 - h)));
        painter.setPen(QPen(ring, 1.5));
        painter.drawEllipse(indicator.adjusted(0.75, 0.75, -0.75, -0.75));
    }
    if (h > 0) {
        painter.save();
        painter.setOpacity(h);
        // The check grows from 0.4 to full size as it fades in (at h = 0.5, 0.7 × 16 = 11.2 px);
        // under Reduce Motion it stays full size and only fades.
        const qreal grow = Theme::reduceMotion() ? 1 : 0.4 + 0.6 * h;
        const qreal side = kIndicator * grow;
        Icons::paint(painter,
            QRectF(indicator.center().x() - side / 2, indicator.center().y() - side / 2, side, side),
            QStringLiteral("checkmark.circle.fill"), accent);
        painter.restore();
    }
}

// HeardChips.cpp: the chips' states, their pop, and their painting.
#include "settings-ui/HeardChips.h"

#include "theme/AccessibleRole.h"
#include "theme/HeardPop.h"
#include "theme/Icons.h"
#include "theme/Theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// Chip i shows the count of kKinds[i], so this order must match label() and the m_chips order:
// Left, Right, Scroll.
constexpr AppModel::Heard kKinds[] = {AppModel::Heard::Left, AppModel::Heard::Right, AppModel::Heard::Scroll};
constexpr qreal kMarkerWidth = 10;
constexpr qreal kMarkerSpacing = 4;
constexpr qreal kSidePadding = 9;
constexpr qreal kVerticalPadding = 4;
// kCheckSize is a font size for the check icon, turned into a side length by
// Icons::sideForFontSize.
constexpr qreal kCheckSize = 8.5;
constexpr qreal kCircle = 7;
// Room around the row for a chip popped to 1.1.
constexpr qreal kMargin = 4;

QFont labelFont()
{
    // Measuring and painting share this font, so the computed chip sizes fit the text that is
    // drawn.
    return Theme::font(11, QFont::Medium);
}

QColor withAlpha(QColor colour, qreal alpha)
{
    // This scales the colour's existing alpha rather than replacing it: a colour at alpha 0.8
    // passed with 0.35 ends at 0.28.
    colour.setAlphaF(float(colour.alphaF() * alpha));
    return colour;
}

} // namespace

HeardChips::HeardChips(AppModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    // The static initialiser registers the merged accessible role once per process, on the first
    // construction; the comma expression only yields a value to store.
    static const bool registered = (AccessibleRole::setMerged("HeardChips", QAccessible::Grouping), true);
    Q_UNUSED(registered);
    // Clicks pass through to whatever lies beneath, so the chips only display.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(QStringLiteral("Inputs Zinnet has heard"));
    for (HeardPop *&chip : m_chips)
        chip = new HeardPop(model.scheduler(), kPopScale, kPopSeconds, [this] { update(); }, this);
    // Model changes animate, while the first refresh below sets the counts without a pop.
    connect(&m_model, &AppModel::changed, this, [this] { refresh(true); });
    refresh(false);
}

QString HeardChips::label(int chip)
{
    static const QString labels[] = {QStringLiteral("Left"), QStringLiteral("Right"), QStringLiteral("Scroll")};
    // chip must be 0, 1 or 2.
    return labels[chip];
}

bool HeardChips::isHeard(int chip) const
{
    return m_chips[chip]->isHeard();
}

bool HeardChips::isPopped(int chip) const
{
    return m_chips[chip]->isPopped();
}

double HeardChips::scale(int chip) const
{
    return m_chips[chip]->scale();
}

double HeardChips::targetScale(int chip) const
{
    return m_chips[chip]->targetScale();
}

double HeardChips::heardProgress(int chip) const
{
    return m_chips[chip]->heardProgress();
}

void HeardChips::refresh(bool animated)
{
    for (int i = 0; i < 3; ++i)
        m_chips[i]->setCount(m_model.count(kKinds[i]), animated);
}

qreal HeardChips::chipHeight() const
{
    // The chip is as tall as the taller of the label line and the marker, rounded up, plus 4 above
    // and below: a 13.2 pt line gives 14 + 8 = 22.
    return std::ceil(std::max<qreal>(QFontMetricsF(labelFont()).height(), kMarkerWidth)) + 2 * kVerticalPadding;
}

qreal HeardChips::chipWidth(int chip) const
{
    // Padding on both sides, the marker and its gap make 32, plus the label's advance, rounded up:
    // an advance of 21.3 gives ceil(53.3) = 54.
    return std::ceil(kSidePadding * 2 + kMarkerWidth + kMarkerSpacing
        + QFontMetricsF(labelFont()).horizontalAdvance(label(chip)));
}

QSize HeardChips::sizeHint() const
{
    // Three chips and two 6 pt gaps, with kMargin on every side so that a chip scaled to 1.1 still
    // fits inside the widget.
    const qreal row = chipWidth(0) + chipWidth(1) + chipWidth(2) + 2 * kSpacing;
    return QSize(int(std::ceil(row + 2 * kMargin)), int(std::ceil(chipHeight() + 2 * kMargin)));
}

QRectF HeardChips::chipRect(int chip) const
{
    const qreal row = chipWidth(0) + chipWidth(1) + chipWidth(2) + 2 * kSpacing;
    // The row is centred in the widget; each chip's x adds the widths and gaps of the chips before
    // it.
    qreal x = (width() - row) / 2;
    for (int i = 0; i < chip; ++i)
        x += chipWidth(i) + kSpacing;
    const qreal h = chipHeight();
    return QRectF(x, (height() - h) / 2, chipWidth(chip), h);
}

void HeardChips::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(labelFont());
    const QColor accent = Theme::accent().resolve(this);
    const QColor secondary = Theme::text(Theme::TextRole::Secondary).resolve(this);
    const QColor accentSoft = Theme::accentSoft().resolve(this);
    const QColor box = Theme::box().resolve(this);
    const QColor boxStroke = Theme::boxStroke().resolve(this);
    for (int i = 0; i < 3; ++i) {
        const HeardPop &chip = *m_chips[i];
        const QRectF r = chipRect(i);
        // The clamp keeps the colour mix factors, the circle's alpha and the check's opacity
        // within 0 to 1.
        const qreal h = std::clamp(chip.heardProgress(), 0.0, 1.0);
        painter.save();
        // Translating to the centre, scaling, and translating back grows the chip evenly about its
        // centre, while chipRect keeps reporting the unscaled outline.
        painter.translate(r.center());
        painter.scale(chip.scale(), chip.scale());
        painter.translate(-r.center());

        QPainterPath capsule;
        capsule.addRoundedRect(r, r.height() / 2, r.height() / 2);
        painter.fillPath(capsule, Theme::mix(box, accentSoft, h));
        painter.setPen(QPen(Theme::mix(boxStroke, withAlpha(accent, 0.35), h), 1));
        painter.setBrush(Qt::NoBrush);
        // A half-point inset keeps the 1 pt stroke inside the filled capsule.
        const QRectF edge = r.adjusted(0.5, 0.5, -0.5, -0.5);
        painter.drawRoundedRect(edge, edge.height() / 2, edge.height() / 2);

        const QColor ink = Theme::mix(secondary, accent, h);
        const QRectF marker(r.left() + kSidePadding, r.top(), kMarkerWidth, r.height());
        // The empty circle fades as the chip turns heard: its alpha is 0.6 × (1 − h), so 0.3 at h
        // = 0.5, and it is not drawn at all once h reaches 1.
        if (h < 1) {
            painter.setPen(QPen(withAlpha(secondary, 0.6 * (1 - h)), 1));
            const qreal inset = 0.5;
            painter.drawEllipse(QRectF(marker.center().x() - kCircle / 2 + inset,
                marker.center().y() - kCircle / 2 + inset, kCircle - 2 * inset, kCircle - 2 * inset));
        }
        if (h > 0) {
            painter.save();
            painter.setOpacity(h);
            // The check grows from 30% to full size as it fades in: at h = 0.5, grow is 0.65.
            // Under Reduce Motion it only fades.
            const qreal grow = Theme::reduceMotion() ? 1 : 0.3 + 0.7 * h;
            const qreal side = Icons::sideForFontSize(kCheckSize) * grow;
            Icons::paint(painter, QRectF(marker.center().x() - side / 2, marker.center().y() - side / 2, side, side),
                QStringLiteral("checkmark"), accent);
            painter.restore();
        }
        painter.setPen(ink);
        painter.drawText(QRectF(marker.right() + kMarkerSpacing, r.top(), r.right() - marker.right(), r.height()),
            Qt::AlignLeft | Qt::AlignVCenter, label(i));
        // Restoring undoes this chip's scale so the next chip starts unscaled.
        painter.restore();
    }
}

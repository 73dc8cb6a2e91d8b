// ButtonSplit.cpp: the bar's segments and the legend, painted.
#include "stats-ui/ButtonSplit.h"

#include "model/Settings.h"
#include "stats-ui/RoomShare.h"
#include "stats/StatsFormat.h"
#include "theme/Shapes.h"
#include "theme/Theme.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <cmath>

namespace {

// Shows today's clicks split by button: a capsule bar of segments in the ripple colours from the
// settings, and below it a legend of dot, label and count for each button. A right-aligned
// double-click count is added when there are any. setCounts stores the counts, rebuilds the spoken
// summary and repaints, while a settings change only repaints so that the colours follow the
// settings. segments turns the counts into widths that fill the bar. legendWidths shares the room
// left after the labels and gaps among the numbers. The double-click text's rect is also the
// tooltip's hit area.
constexpr qreal kRowSpacing = 10;
constexpr qreal kLegendSpacing = 14;
constexpr qreal kItemSpacing = 5;
constexpr qreal kDot = 8;
constexpr qreal kCountShrink = 0.8; // as a tile's caption, before it is cut

struct Entry
{
    Button button;
    const char *label;
    // A member pointer, so the one table drives the spoken text, the segments and the legend for
    // all three buttons.
    qint64 StatsCounts::*count;
};
constexpr Entry kEntries[] = {
    {Button::Left, "Left", &StatsCounts::left},
    {Button::Right, "Right", &StatsCounts::right},
    {Button::Other, "Other", &StatsCounts::other},
};

QFont legendFont(bool bold)
{
    return Theme::font(11.5, bold ? QFont::DemiBold : QFont::Normal);
}

qreal lineHeight()
{
    return std::ceil(std::max(QFontMetricsF(legendFont(true)).height(), QFontMetricsF(Theme::font(11)).height()));
}

} // namespace

ButtonSplit::ButtonSplit(Settings &settings, QWidget *parent)
    : QWidget(parent)
    , m_settings(settings)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(&settings, &Settings::changed, this, qOverload<>(&QWidget::update));
}

void ButtonSplit::setCounts(const StatsCounts &counts)
{
    if (counts == m_counts)
        return;
    m_counts = counts;
    QStringList spoken;
    for (const Entry &entry : kEntries)
        spoken.append(QString::fromLatin1(entry.label) + QLatin1Char(' ') + StatsFormat::number(counts.*entry.count));
    if (counts.doubles > 0)
        spoken.append(doublesText(counts));
    setAccessibleName(spoken.join(QStringLiteral(", ")));
    update();
}

QList<ButtonSplit::Segment> ButtonSplit::segments(const StatsCounts &counts, qreal width)
{
    QList<Segment> parts;
    for (const Entry &entry : kEntries) {
        // A button with no clicks gets no segment and no gap; when all three are zero the bar is
        // drawn empty.
        if (counts.*entry.count >= 1)
            parts.append({entry.button, double(counts.*entry.count)});
    }
    // A share too thin to see is drawn at the minimum width, and what it takes comes out of the other
    // segments' room, so the segments and gaps always fill the bar and never run past it. Raising one may
    // push another under the minimum, hence the rounds. Each share is a fraction of the counts summed
    // afresh, never above 1, so no segment outgrows its room by a rounding.
    qreal room = width - kGap * qreal(std::max<qsizetype>(parts.size() - 1, 0));
    // For example, counts of 1000, 1000 and 1 in a room of 300 give the third a share of 300 /
    // 2001, about 0.15. If that is under the minimum, it is raised, the room loses one minimum,
    // and the next round splits the rest evenly between the other two.
    QList<bool> raised(parts.size(), false);
    const auto unraised = [&] {
        double sum = 0;
        for (qsizetype i = 0; i < parts.size(); ++i)
            sum += raised[i] ? 0 : parts[i].width; // still the count
        return sum;
    };
    for (bool again = true; again;) {
        again = false;
        const double whole = unraised();
        for (qsizetype i = 0; i < parts.size() && !again; ++i) {
            // Only one part is raised per round before starting over, because each raise shrinks
            // the room and so every remaining share.
            if (!raised[i] && room * (parts[i].width / whole) < kMinimumSegment) {
                raised[i] = true;
                room -= kMinimumSegment;
                again = true;
            }
        }
    }
    // whole is 0 only when every part was raised, and then the ternary below never reaches the
    // division.
    const double whole = unraised();
    for (qsizetype i = 0; i < parts.size(); ++i)
        parts[i].width = raised[i] ? kMinimumSegment : room * (parts[i].width / whole);
    return parts;
}

QColor ButtonSplit::colour(Button button) const
{
    const HexColor::Rgb rgb = m_settings.rippleColor(button);
    // fromRgbF reads the channels as fractions from 0 to 1; alpha is always opaque.
    return QColor::fromRgbF(float(rgb.red), float(rgb.green), float(rgb.blue), 1.0f);
}

QString ButtonSplit::doublesText(const StatsCounts &counts)
{
    // Empty for zero or negative counts; every caller checks doubles > 0 before it shows this
    // text.
    if (counts.doubles <= 0)
        return {};
    return StatsFormat::number(counts.doubles) + QStringLiteral(" double");
}

QSize ButtonSplit::sizeHint() const
{
    return QSize(200, int(std::ceil(2 * kPadding + kBarHeight + kRowSpacing + lineHeight())));
}

QSize ButtonSplit::minimumSizeHint() const
{
    return QSize(100, sizeHint().height());
}

QList<qreal> ButtonSplit::legendWidths() const
{
    qreal labels = 0;
    QList<qreal> wanted;
    for (const Entry &entry : kEntries) {
        labels += kDot + kItemSpacing + QFontMetricsF(legendFont(false)).horizontalAdvance(QLatin1String(entry.label))
            + kItemSpacing;
        wanted.append(QFontMetricsF(legendFont(true)).horizontalAdvance(StatsFormat::number(m_counts.*entry.count)));
    }
    // These are the gaps between the three items, plus one before the doubles text when it is
    // shown.
    qreal gaps = (std::size(kEntries) - 1) * kLegendSpacing;
    if (m_counts.doubles > 0) {
        wanted.append(QFontMetricsF(Theme::font(11)).horizontalAdvance(doublesText(m_counts)));
        gaps += kLegendSpacing;
    }
    // Whatever is left after the padding, dots, labels, spacing and gaps is shared among the
    // wanted number widths by RoomShare::split.
    return RoomShare::split(wanted, width() - 2 * kPadding - labels - gaps);
}

QRectF ButtonSplit::doublesRect() const
{
    // The doubles text takes the last width; with no doubles the rect is 0 wide.
    const qreal w = m_counts.doubles > 0 ? legendWidths().constLast() : 0;
    return QRectF(width() - kPadding - w, kPadding + kBarHeight + kRowSpacing, w, lineHeight());
}

bool ButtonSplit::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        if (m_counts.doubles > 0 && doublesRect().contains(help->pos()))
            QToolTip::showText(help->globalPos(), QStringLiteral("Double-clicks today"), this);
        else
            QToolTip::hideText();
        // Every tooltip event is taken here, so the base class never shows a tooltip of its own,
        // and hovering anywhere else hides it.
        return true;
    }
    return QWidget::event(event);
}

void ButtonSplit::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bar(kPadding, kPadding, width() - 2 * kPadding, kBarHeight);
    const QPainterPath capsule = Shapes::capsule(bar);
    const QList<Segment> parts = segments(m_counts, bar.width());
    if (parts.isEmpty()) {
        painter.fillPath(capsule, Theme::primary().withOpacity(0.06).resolve(this));
    } else {
        painter.save();
        // The segments are plain rectangles clipped to the capsule, so only the bar's two outer
        // ends are rounded.
        painter.setClipPath(capsule);
        qreal x = bar.left();
        for (const Segment &part : parts) {
            painter.fillRect(QRectF(x, bar.top(), part.width, bar.height()), colour(part.button));
            x += part.width + kGap;
        }
        painter.restore();
        // Subtracting a capsule inset by 0.5 leaves a half-point ring, drawn as a faint dark
        // outline over the segments.
        painter.fillPath(capsule - Shapes::capsule(bar.adjusted(0.5, 0.5, -0.5, -0.5)), QColor(0, 0, 0, 20));
    }

    const qreal top = bar.bottom() + kRowSpacing;
    const qreal line = lineHeight();
    const QList<qreal> widths = legendWidths();
    qreal x = kPadding;
    for (qsizetype i = 0; i < qsizetype(std::size(kEntries)); ++i) {
        const Entry &entry = kEntries[i];
        const QRectF dot(x, top + (line - kDot) / 2, kDot, kDot);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour(entry.button));
        painter.drawEllipse(dot);
        painter.setPen(QPen(QColor(0, 0, 0, 38), 0.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(dot.adjusted(0.25, 0.25, -0.25, -0.25));
        x = dot.right() + kItemSpacing;
        const QString label = QString::fromLatin1(entry.label);
        painter.setFont(legendFont(false));
        painter.setPen(Theme::text(Theme::TextRole::Secondary).resolve(this));
        painter.drawText(QRectF(x, top, width(), line), Qt::AlignLeft | Qt::AlignVCenter, label);
        x += QFontMetricsF(legendFont(false)).horizontalAdvance(label) + kItemSpacing;
        painter.setPen(Theme::primary().resolve(this));
        Theme::drawFittedText(painter, QRectF(x, top, widths.at(i), line), Qt::AlignLeft | Qt::AlignVCenter,
            StatsFormat::number(m_counts.*entry.count), legendFont(true), kCountShrink);
        // Each item moves on by its shared width, so a count narrowed by a tight widget pulls the
        // next item left.
        x += widths.at(i) + kLegendSpacing;
    }
    if (m_counts.doubles > 0) {
        painter.setPen(Theme::text(Theme::TextRole::Tertiary).resolve(this));
        Theme::drawFittedText(painter, doublesRect(), Qt::AlignRight | Qt::AlignVCenter, doublesText(m_counts),
            Theme::font(11), kCountShrink);
    }
}

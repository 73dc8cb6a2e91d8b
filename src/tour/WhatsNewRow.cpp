// WhatsNewRow.cpp: a note's layout, painting and entrance.
#include "tour/WhatsNewRow.h"

#include "base/Scheduler.h"
#include "theme/AnimatedValue.h"
#include "theme/Icons.h"
#include "theme/Theme.h"
#include "tour/StepBody.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <cmath>

namespace {

// Gaps and sizes in pixels; the body starts kTagHeight + kTitleSpacing = 20 px below the top, both
// when sizing and when painting.
constexpr qreal kTitleSpacing = 3;
constexpr qreal kTagSpacing = 7;
constexpr qreal kTagHeight = 17;
constexpr qreal kTagPadding = 7;
constexpr qreal kBodyExtraSpacing = 1.5;
// Horizontal offset at progress 0: paint shifts by 18 × (1 − progress), so at progress 0.5 the row
// sits 9 px right.
constexpr qreal kSlide = 18;
// Control points of the entrance curve, used only when motion is not reduced.
constexpr CubicBezier kEntrance {0.22, 1.0, 0.36, 1.0};

QFont titleFont()
{
    return Theme::font(13, QFont::DemiBold);
}

QFont bodyFont()
{
    return Theme::font(12);
}

QFont tagFont()
{
    return Theme::font(10.5, QFont::DemiBold);
}

// Lays the body out in `width` with the extra line spacing; returns its height.
qreal layOutBody(const QString &text, qreal width, QTextLayout *layout)
{
    // The body is laid out twice, once for sizing in bodyHeight and once for drawing in
    // paintEvent. Both use this one helper, so the measured height matches what is drawn.
    return StepBody::layOutLines(text, bodyFont(), width, kBodyExtraSpacing, Qt::AlignLeft, layout);
}

} // namespace

// The Reduce Motion setting is read once here, so a later change of it does not alter a row that
// already exists.
WhatsNewRow::WhatsNewRow(const WhatsNewNotes::Item &item, int order, QWidget *parent)
    : QWidget(parent)
    , m_item(item)
    , m_order(order)
    , m_reduceMotion(Theme::reduceMotion())
    , m_progress(new AnimatedValue(0, this))
    , m_opacity(new QGraphicsOpacityEffect(this))
{
    // Height-for-width lets the layout ask heightForWidth. With a Minimum vertical policy the row
    // is never squeezed below that height.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Reads, for example, "Fixed: <title>. <body>", so assistive tools get the tag that is
    // otherwise only painted.
    setAccessibleName(tagFor(item.kind) + QStringLiteral(": ") + item.title + QStringLiteral(". ") + item.body);
    // The row starts fully transparent and stays so until its entrance runs.
    m_opacity->setOpacity(0);
    setGraphicsEffect(m_opacity);
    // Each animation step sets the opacity, clamped to 0..1, and repaints, because the slide and
    // the tile's growth are read from m_progress in paintEvent.
    m_progress->onChange = [this] {
        m_opacity->setOpacity(std::clamp(m_progress->value(), 0.0, 1.0));
        update();
    };
}

QString WhatsNewRow::symbolFor(const WhatsNewNotes::Item &item)
{
    // A note's own symbol is used only when it names an icon the set has; otherwise the kind
    // decides.
    if (item.symbol && Icons::exists(*item.symbol))
        return *item.symbol;
    switch (item.kind) {
    case WhatsNewNotes::Kind::New:
        return QStringLiteral("sparkles");
    case WhatsNewNotes::Kind::Improved:
        return QStringLiteral("arrow.up.circle");
    case WhatsNewNotes::Kind::Fixed:
        // Fixed breaks out of the switch so that the single return after it covers Fixed and any
        // other value.
        break;
    }
    return QStringLiteral("checkmark.seal");
}

QColor WhatsNewRow::tintFor(WhatsNewNotes::Kind kind, const QWidget *widget)
{
    switch (kind) {
    case WhatsNewNotes::Kind::New:
        return Theme::accent().resolve(widget);
    case WhatsNewNotes::Kind::Improved:
        // Improved uses a fixed colour rather than a theme colour resolved for the widget.
        return QColor(0x16, 0xA3, 0x83);
    case WhatsNewNotes::Kind::Fixed:
        break;
    }
    return Theme::orange().resolve(widget);
}

QString WhatsNewRow::tagFor(WhatsNewNotes::Kind kind)
{
    switch (kind) {
    case WhatsNewNotes::Kind::New:
        return QStringLiteral("New");
    case WhatsNewNotes::Kind::Improved:
        return QStringLiteral("Improved");
    case WhatsNewNotes::Kind::Fixed:
        break;
    }
    return QStringLiteral("Fixed");
}

double WhatsNewRow::progress() const
{
    return m_progress->value();
}

qreal WhatsNewRow::bodyHeight(qreal width) const
{
    // A throwaway layout; only the returned height is kept.
    QTextLayout layout;
    return layOutBody(m_item.body, width, &layout);
}

int WhatsNewRow::heightForWidth(int width) const
{
    // The text column is what remains after the tile and the gap: at 432 px, 432 − 34 − 13 = 385.
    const qreal text = width - kTile - kSpacing;
    // The width is kept at 1 or more so a very narrow row still lays out. The column is the tag
    // line (17), the gap (3) and the body.
    const qreal column = kTagHeight + kTitleSpacing + bodyHeight(std::max<qreal>(text, 1));
    // The taller of the tile and the text column, rounded up. A 32 px body gives 17 + 3 + 32 = 52,
    // above the 34 px tile, so 52.
    return int(std::ceil(std::max<qreal>(kTile, column)));
}

QSize WhatsNewRow::sizeHint() const
{
    return QSize(400, heightForWidth(400));
}

void WhatsNewRow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The entrance runs only on the first show. Later shows keep the progress already reached.
    if (m_started)
        return;
    m_started = true;
    // Rows stagger by order: row 0 starts after 0.34 s and row 2 after 0.62 s. Under Reduce Motion
    // every row starts after 0.1 s.
    const double delay = m_reduceMotion ? 0.1 : 0.34 + 0.14 * m_order;
    const Motion motion = m_reduceMotion ? Motion::easeOut(0.2) : Motion::curve(kEntrance, 0.46);
    AnimatedValue::scheduler().after(delay, this, [this, motion] { m_progress->animateTo(1, motion); });
}

void WhatsNewRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The slide applies only under full motion; under Reduce Motion the opacity effect alone
    // brings the row in.
    if (!m_reduceMotion)
        painter.translate(kSlide * (1 - m_progress->value()), 0);
    const QColor tint = tintFor(m_item.kind, this);

    // The tile, grown from 0.55.
    painter.save();
    const QRectF tile(0, 0, kTile, kTile);
    // The tile scales about its own centre, through the translate, scale and translate below, from
    // 0.55 at progress 0 to 1 at progress 1.
    const qreal grow = m_reduceMotion ? 1 : 0.55 + 0.45 * m_progress->value();
    painter.translate(tile.center());
    painter.scale(grow, grow);
    painter.translate(-tile.center());
    QColor fill = tint;
    fill.setAlphaF(0.14f);
    QColor rim = tint;
    rim.setAlphaF(0.18f);
    QPainterPath shape;
    shape.addRoundedRect(tile, 9, 9);
    painter.fillPath(shape, fill);
    painter.setPen(QPen(rim, 1));
    // The rim is inset by half a pixel, with a radius of 8.5, so the 1 px pen lies on the filled
    // shape of radius 9.
    painter.drawRoundedRect(tile.adjusted(0.5, 0.5, -0.5, -0.5), 8.5, 8.5);
    const qreal side = Icons::sideForFontSize(15);
    Icons::paint(painter, QRectF(tile.center().x() - side / 2, tile.center().y() - side / 2, side, side),
        symbolFor(m_item), tint);
    // Restoring drops the tile's scaling, so the tag, title and body are only slid, never scaled.
    painter.restore();

    // The tag and the title on one line.
    const qreal x = kTile + kSpacing;
    const qreal textWidth = width() - x;
    const QString tag = tagFor(m_item.kind);
    const QFontMetricsF tagMetrics(tagFont());
    // The tag is its text's advance plus 7 px on each side. Its height is 17 and its radius is
    // half that, so its ends are round.
    const QRectF tagRect(x, 0, tagMetrics.horizontalAdvance(tag) + 2 * kTagPadding, kTagHeight);
    QColor tagFill = tint;
    tagFill.setAlphaF(0.13f);
    QPainterPath capsule;
    capsule.addRoundedRect(tagRect, kTagHeight / 2, kTagHeight / 2);
    painter.fillPath(capsule, tagFill);
    painter.setFont(tagFont());
    painter.setPen(tint);
    painter.drawText(tagRect, Qt::AlignCenter, tag);
    painter.setFont(titleFont());
    painter.setPen(Theme::primary().resolve(this));
    // The title gets the width left after the tag and a 7 px gap, and is elided to that width so
    // it stays on one line.
    const QRectF titleRect(tagRect.right() + kTagSpacing, 0, textWidth - tagRect.width() - kTagSpacing, kTagHeight);
    painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetricsF(titleFont()).elidedText(m_item.title, Qt::ElideRight, titleRect.width()));

    // The body, wrapped.
    QTextLayout layout;
    layOutBody(m_item.body, textWidth, &layout);
    painter.setPen(Theme::text(Theme::TextRole::Secondary).resolve(this));
    // The body is drawn at the same 20 px offset that heightForWidth counts.
    layout.draw(&painter, QPointF(x, kTagHeight + kTitleSpacing));
}
